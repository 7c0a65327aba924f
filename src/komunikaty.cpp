// komunikaty: every line the tool writes, put together from its words.

#include "komunikaty.h"

#include <cstring>
#include <initializer_list>

#include "dysk.h"
#include "teksty.h"
#include "znaki.h"

#ifndef NPC_CHECK_WERSJA
#error "NPC_CHECK_WERSJA must be the version, set by the build"
#endif

namespace komunikat {

std::string nieotwarty(std::string_view sciezka) {
  std::string w(kNieotwarty);
  w.append(sciezka);
  return w;
}

std::string naglowek_pliku(std::string_view sciezka) {
  std::string w = "\n> ";
  w.append(sciezka);
  return w;
}

std::string_view zla_komenda(std::string& w, Wyscielony b, Wyscielony fl, Wyscielony komenda) {
  // The storage only grows, so that a run that reports every other line
  // does not make it again and again.
  const std::size_t n = dlugosc_zlej(b, fl, komenda);
  // Size, not capacity, is what counts: the moves of sixteen write past the message, and those
  // bytes must lie inside the string. So w.size() is no guide to the message's length afterwards;
  // the returned view carries it.
  if (w.size() < n + kZapasZlej) w.resize(n + kZapasZlej);
  // The overload that takes a char* does the writing. &w[0] is taken after the resize, which may
  // move the storage.
  zla_komenda(&w[0], b, fl, komenda);
  return std::string_view(w.data(), n);
}

std::string ilosc_bledow(std::int64_t bledy) {
  return "\nIlosc bledow: " + std::to_string(bledy);
}

namespace {

constexpr std::string_view kPrzedrostek = "npc-check: ";

// Plain shared state, with no lock: every text below is laid out in this language. The starting
// value agrees with the English words the two buffers below start with.
Jezyk jezyk_ = Jezyk::kAngielski;

// The two lines said without allocating (bez_podpowiedzi, zamknij_okno),
// each with a line break on both sides, made when the language is set.
char bez_podpowiedzi_[160] = "\nnpc-check: the hints were dropped: out of memory\n";
char zamknij_okno_[160] = "\nPress Enter to close this window; the report is also in output.txt.\n";

// Lays the text out in the current language and keeps it with its terminating zero, so text and
// both line breaks may take 159 bytes at most. A longer one leaves the buffer's earlier words in
// place rather than cutting them. This allocates, which is why it is done when the language is set
// and not when the line is needed.
void ustaw_stala(char (&cel)[160], teksty::Tekst t) {
  const std::string w = "\n" + teksty::wyloz(jezyk_, t) + "\n";
  if (w.size() < sizeof(cel)) std::memcpy(cel, w.c_str(), w.size() + 1);
}

// The values are views, often of temporaries made in the call itself, such as std::to_string(nr).
// Those live until the full expression ends, and by then the result is a string of its own.
std::string tekst(teksty::Tekst t, std::initializer_list<std::string_view> wartosci = {}) {
  return teksty::wyloz(jezyk_, t, wartosci);
}

// What happened, for a reason.
std::string co(const Blad& b) {
  using teksty::Tekst;
  // Asked for before the switch, because both the reasons that quote the system's description and
  // the fallback at the end use it. An empty one means there is nothing to quote.
  const std::string systemu = dysk::opis(b, jezyk_ == Jezyk::kAngielski);
  // For failures whose cause varies: the reason's own words, with the system's description joined
  // to them when there is one.
  const auto z_opisem = [&](Tekst t) {
    if (systemu.empty()) return tekst(t);
    return tekst(Tekst::kZOpisem, {tekst(t), systemu});
  };
  // There is no default, so a compiler that warns about unhandled enumerators points at a reason
  // added to Powod but not here. Such a value would end in the fallback below, as kInny does.
  switch (b.powod) {
    case Powod::kBrakPliku:
      return tekst(Tekst::kBrakPliku);
    case Powod::kFolder:
      return tekst(Tekst::kFolder);
    case Powod::kNieZwykly:
      return tekst(Tekst::kNieZwykly);
    case Powod::kNazwaUrzadzenia:
      return tekst(Tekst::kNazwaUrzadzenia);
    case Powod::kDowiazanie:
      return tekst(Tekst::kDowiazanie);
    case Powod::kInneNazwy:
      return tekst(Tekst::kInneNazwy);
    case Powod::kBrakDostepu:
      return tekst(Tekst::kBrakDostepu);
    case Powod::kUtf16:
      return tekst(Tekst::kUtf16);
    case Powod::kOdczyt:
      return z_opisem(Tekst::kOdczyt);
    case Powod::kZapis:
      return z_opisem(Tekst::kZapis);
    case Powod::kBrakMiejsca:
      return tekst(Tekst::kBrakMiejsca);
    case Powod::kLimitRozmiaru:
      return tekst(Tekst::kLimitRozmiaru);
    case Powod::kZerwanyPotok:
      return tekst(Tekst::kZerwanyPotok);
    case Powod::kBrakPamieci:
      return tekst(Tekst::kBrakPamieci);
    case Powod::kZmieniony:
      return tekst(Tekst::kZmieniony);
    case Powod::kDlugaNazwa:
      return tekst(Tekst::kDlugaNazwa);
    case Powod::kPrzerwany:
      return tekst(Tekst::kPrzerwany);
    case Powod::kZajety:
      return tekst(Tekst::kZajety);
    case Powod::kToListaKomend:
      return tekst(Tekst::kToListaKomend);
    case Powod::kToListaNpc:
      return tekst(Tekst::kToListaNpc);
    case Powod::kToBledy:
      return tekst(Tekst::kToBledy);
    case Powod::kMozeBledy:
      return tekst(Tekst::kMozeBledy);
    case Powod::kToWyjscie:
      return tekst(Tekst::kToWyjscie);
    case Powod::kToRaport:
      return tekst(Tekst::kToRaport);
    case Powod::kInny:
      break;
  }
  // From the most telling to the least: the system's own words, then the bare number for a Win32
  // code, then a general line for an unknown error.
  if (!systemu.empty()) return systemu;
  if (b.numeracja == blad::Numeracja::kWin32)
    return tekst(Tekst::kBladWindows, {std::to_string(b.kod)});
  return tekst(Tekst::kNieznanyBlad);
}

std::string diagnostyka(teksty::Tekst t, std::initializer_list<std::string_view> wartosci) {
  return std::string(kPrzedrostek) + tekst(t, wartosci);
}

}  // namespace

void ustaw_jezyk(Jezyk j) {
  // Must come first: ustaw_stala reads jezyk_, so the other order would lay both fixed lines out
  // in the previous language.
  jezyk_ = j;
  ustaw_stala(bez_podpowiedzi_, teksty::Tekst::kBezPodpowiedzi);
  ustaw_stala(zamknij_okno_, teksty::Tekst::kZamknijOkno);
}

Jezyk jezyk() {
  return jezyk_;
}

std::string nie_przeczytany(std::string_view plik, const Blad& b) {
  return diagnostyka(teksty::Tekst::kNiePrzeczytany, {sciezka(plik), co(b)});
}

std::string przerwany(std::string_view plik, const Blad& b, dysk::Odczyt nazwy) {
  return diagnostyka(teksty::Tekst::kCzytaniePrzerwane, {sciezka(plik, nazwy), co(b)});
}

std::string raport_nieutworzony(const Blad& b, bool zostal) {
  std::string w = diagnostyka(teksty::Tekst::kRaportNieutworzony, {co(b)});
  // Added with nothing between, so any space before this sentence has to be part of its text.
  if (zostal) w += tekst(teksty::Tekst::kRaportZostal);
  return w;
}

std::string raport_przerwany(const Blad& b) {
  return diagnostyka(teksty::Tekst::kRaportPrzerwany, {co(b)});
}

std::string wyjscie_przerwane(const Blad& b) {
  return diagnostyka(teksty::Tekst::kWyjsciePrzerwane, {co(b)});
}

std::string prawie_naglowek(std::string_view plik, std::int64_t nr, std::string_view wiersz,
                            bool uciety, dysk::Odczyt nazwy, dysk::Odczyt tekstu) {
  return diagnostyka(teksty::Tekst::kPrawieNaglowek,
                     {sciezka(plik, nazwy), std::to_string(nr), cytat(wiersz, uciety, tekstu)});
}

std::string zly_folder(std::string_view folder, std::string_view npc) {
  const std::string gdzie = tekst(teksty::Tekst::kGdzieUruchomic, {npc});
  // With the folder unknown, the advice on where to run the tool makes the whole message;
  // otherwise it is the second value of a longer one.
  if (folder.empty()) return std::string(kPrzedrostek) + gdzie;
  // A Windows path's backslashes as they are: it is a folder to find.
  return diagnostyka(teksty::Tekst::kZlyFolder,
                     {widoczne(folder.substr(0, kNajdluzszaSciezka), true), gdzie});
}

std::string argumenty() {
  return diagnostyka(teksty::Tekst::kArgumenty, {NPC_CHECK_WERSJA});
}

std::string pomoc(std::string_view npc) {
  return tekst(teksty::Tekst::kPomoc, {NPC_CHECK_WERSJA, npc});
}

std::string pomoc_nie_wypisana(const Blad& b) {
  return diagnostyka(teksty::Tekst::kPomocNieWypisana, {co(b)});
}

std::string_view wersja() {
  // Adjacent literals joined into one, so NPC_CHECK_WERSJA has to be a string literal. The view
  // stays valid for the whole run.
  return "npc-check " NPC_CHECK_WERSJA "\n";
}

std::string nieznana(const Nieznana& n) {
  using teksty::Odmiana;
  // A count with its noun in the form the language needs for that number, wrapped as "at least"
  // when the counts are lower bounds. Both counts of the message go through it, so they are
  // qualified alike.
  const auto liczba = [&](Odmiana o, std::uint64_t ile) {
    std::string w = teksty::ile(jezyk_, o, ile);
    return n.co_najmniej ? tekst(teksty::Tekst::kCoNajmniej, {w}) : w;
  };
  // Where it was first met is not known when its path was not kept.
  std::string l =
      n.sciezka.empty()
          ? diagnostyka(teksty::Tekst::kNieznanaGdzies,
                        {cytat(n.nazwa, n.ucieta, n.odczyt_nazwy), liczba(Odmiana::kLinie, n.linie),
                         liczba(Odmiana::kPliki, n.pliki)})
          : diagnostyka(teksty::Tekst::kNieznana,
                        {sciezka(n.sciezka, n.odczyt_sciezki), std::to_string(n.nr),
                         cytat(n.nazwa, n.ucieta, n.odczyt_nazwy), liczba(Odmiana::kLinie, n.linie),
                         liczba(Odmiana::kPliki, n.pliki)});
  // Two names may look the same on screen and differ in bytes alone. Quoting the suggestion would
  // then seem to repeat the name, so a difference in encoding or in composed letters gets a
  // wording of its own.
  if (!n.propozycja.empty()) {
    const teksty::Tekst t = n.roznica == znaki::Roznica::kKodowanie ? teksty::Tekst::kInneKodowanie
                            : n.roznica == znaki::Roznica::kSkladanie
                                ? teksty::Tekst::kInneSkladanie
                                : teksty::Tekst::kPropozycja;
    l += tekst(t, {cytat(n.propozycja)});
  }
  return l;
}

namespace {
// The suggestion after a name, as the hints say it.
std::string propozycja_po(std::string_view propozycja, znaki::Roznica roznica) {
  // An empty result lets the caller append it without asking whether there was a suggestion.
  if (propozycja.empty()) return std::string();
  const teksty::Tekst t = roznica == znaki::Roznica::kKodowanie   ? teksty::Tekst::kInneKodowanie
                          : roznica == znaki::Roznica::kSkladanie ? teksty::Tekst::kInneSkladanie
                                                                  : teksty::Tekst::kPropozycja;
  return tekst(t, {cytat(propozycja)});
}
}  // namespace

std::string w_edytorze_nieznana(std::string_view nazwa, std::string_view propozycja,
                                znaki::Roznica roznica, dysk::Odczyt odczyt) {
  // Taken from the whole name, before the cut below; cytat cannot tell by itself that more
  // followed, and would leave out the dots.
  const bool uciety = nazwa.size() > kNajdluzszaSciezka;
  return tekst(teksty::Tekst::kEdytorNieznana,
               {cytat(nazwa.substr(0, kNajdluzszaSciezka), uciety, odczyt)}) +
         propozycja_po(propozycja, roznica);
}

std::string w_edytorze_prawie_naglowek(std::string_view wiersz, bool uciety, dysk::Odczyt odczyt) {
  return tekst(teksty::Tekst::kEdytorPrawieNaglowek, {cytat(wiersz, uciety, odczyt)});
}

std::string w_edytorze_nie_na_liscie(std::string_view lista) {
  return tekst(teksty::Tekst::kEdytorNieNaLiscie, {lista});
}

std::string w_edytorze_nie_przeczytany(std::string_view plik, const Blad& b) {
  // The same text as nie_przeczytany, but through tekst, which adds no prefix.
  return tekst(teksty::Tekst::kNiePrzeczytany, {sciezka(plik), co(b)});
}

std::string w_edytorze_przerwany(std::string_view plik, const Blad& b) {
  return tekst(teksty::Tekst::kCzytaniePrzerwane, {sciezka(plik), co(b)});
}

std::string w_edytorze_znana(std::string_view nazwa) {
  return tekst(teksty::Tekst::kEdytorZnana, {cytat(nazwa)});
}

std::string w_edytorze_zmien_na(std::string_view nazwa) {
  return tekst(teksty::Tekst::kEdytorZmienNa, {cytat(nazwa)});
}

std::string w_edytorze_dodaj(std::string_view nazwa, std::string_view lista) {
  return tekst(teksty::Tekst::kEdytorDodaj, {cytat(nazwa), lista});
}

std::string w_edytorze_brak_pamieci() {
  return tekst(teksty::Tekst::kEdytorBrakPamieci, {});
}

std::string w_edytorze_za_duza(std::uint64_t bajtow, std::uint64_t mib) {
  return tekst(teksty::Tekst::kEdytorZaDuza, {std::to_string(bajtow), std::to_string(mib)});
}

std::string bez_propozycji(std::uint64_t ile_nazw) {
  return diagnostyka(teksty::Tekst::kBezPropozycji,
                     {teksty::ile(jezyk_, teksty::Odmiana::kBezPropozycji, ile_nazw)});
}

std::string wiecej_nieznanych(std::uint64_t reszta, std::uint64_t linii, bool niepoliczone) {
  std::string nazwy = teksty::ile(jezyk_, teksty::Odmiana::kWiecejNazw, reszta);
  std::string na = teksty::ile(jezyk_, teksty::Odmiana::kWiecejLinii, linii);
  // The two phrases are qualified differently: the names become "at least" so many, while the
  // lines get a wording of their own.
  if (niepoliczone) {
    nazwy = tekst(teksty::Tekst::kCoNajmniej, {nazwy});
    na = tekst(teksty::Tekst::kNiepoliczone, {na});
  }
  return diagnostyka(teksty::Tekst::kWiecejNieznanych, {nazwy, na});
}

namespace {

// A fixed line laid out as wiersz_diagnostyki lays out a diagnostic, from the line with
// a line break on both sides, without allocating.
std::string_view stala_linia(std::string_view z_obu_stron, bool w_linii_raportu) {
  // From "\nX\n" this gives "\nX" inside a report line and "X\n" otherwise. Both cuts need a text
  // that is not empty, which the two line breaks ensure. The result points into the buffer, so a
  // later ustaw_jezyk changes what it shows.
  return w_linii_raportu ? z_obu_stron.substr(0, z_obu_stron.size() - 1) : z_obu_stron.substr(1);
}

}  // namespace

std::string_view zamknij_okno(bool w_linii_raportu) {
  return stala_linia(zamknij_okno_, w_linii_raportu);
}

std::string_view bez_podpowiedzi(bool w_linii_raportu) {
  return stala_linia(bez_podpowiedzi_, w_linii_raportu);
}

std::string widoczne(std::string_view t, bool folder) {
  static constexpr char kCyfry[] = "0123456789abcdef";
  std::string w;
  // A first guess only: an escaped byte takes up to four characters, and the string grows as
  // needed.
  w.reserve(t.size());
  for (std::size_t i = 0; i < t.size();) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (c >= 0x20 && c < 0x7F) {
      // Doubling the backslash keeps escapes apart from text that looks like one: a name holding
      // the four characters \x41 is shown as \\x41. With `folder` that distinction is given up,
      // but a quote is still escaped.
      if ((c == '\\' && !folder) || c == '"') w += '\\';
      w += static_cast<char>(c);
      ++i;
      continue;
    }
    if (c >= 0x80) {
      // Valid UTF-8 stays as it is, but for C1 controls, shown as their
      // bytes, and invisible characters, shown as their code points.
      char32_t kod;
      const std::size_t n = znaki::utf8(t.substr(i), kod);
      // kod is read only when n says a character was decoded. A C1 control falls through and is
      // shown byte by byte: U+0085, the bytes C2 85, gives \xc2 first, and then 85, which starts
      // no valid character, gives \x85.
      if (n > 0 && kod >= 0xA0) {
        if (znaki::niewidoczny(kod)) {
          char liczba[16];
          int k = 0;
          for (char32_t x = kod; x != 0; x >>= 4) liczba[k++] = kCyfry[x & 15];
          w += "\\u{";
          while (k > 0) w += liczba[--k];
          w += '}';
        } else {
          w.append(t.substr(i, n));
        }
        i += n;
        continue;
      }
    }
    if (c == '\t') {
      w += "\\t";
    } else if (c == '\r') {
      w += "\\r";
    } else if (c == '\n') {
      w += "\\n";
    } else {
      // What is left is a control, DEL, or a byte of 0x80 and up not taken above.
      w += "\\x";
      w += kCyfry[c >> 4];
      w += kCyfry[c & 15];
    }
    // One byte, even after a failed decoding, so that a valid character right after a bad byte is
    // still recognised.
    ++i;
  }
  return w;
}

std::string sciezka(std::string_view t, dysk::Odczyt odczyt) {
  const bool dluga = t.size() > kNajdluzszaSciezka;
  const std::string_view poczatek = t.substr(0, kNajdluzszaSciezka);
  // The cut may fall inside a UTF-8 letter, whose first bytes would then show as \xNN; do_litery
  // drops them. ANSI bytes are not UTF-8, so they are left as cut.
  const std::string_view pokazana =
      dluga && odczyt != dysk::Odczyt::kAnsi ? znaki::do_litery(poczatek) : poczatek;
  const std::string w = widoczne(dysk::tekst_utf8(pokazana, odczyt));
  // widoczne writes a ":" only for a ":" of the name.
  std::string bez_dwukropkow;
  bez_dwukropkow.reserve(w.size() + 3);
  // Done after widoczne, which would double the backslash of an escape put in earlier. "a.ini:3"
  // becomes "a.ini\x3a3".
  for (const char c : w) {
    if (c == ':') {
      bez_dwukropkow += "\\x3a";
    } else {
      bez_dwukropkow += c;
    }
  }
  if (dluga) bez_dwukropkow += "...";
  return bez_dwukropkow;
}

// Does no cutting to a length itself: the caller cuts and says so with `uciety`, and only then is
// a broken last letter dropped. A quote inside the text is escaped by widoczne, so the closing one
// cannot be mistaken.
std::string cytat(std::string_view t, bool uciety, dysk::Odczyt odczyt) {
  const bool utf8 = odczyt != dysk::Odczyt::kAnsi;
  std::string w =
      "\"" + widoczne(dysk::tekst_utf8(uciety && utf8 ? znaki::do_litery(t) : t, odczyt));
  if (uciety) w += "...";
  return w + "\"";
}

// Exactly one line break is added, before or after. stala_linia gives the same layout for the
// fixed lines, and the two must stay in step.
std::string wiersz_diagnostyki(std::string_view diagnostyka, bool w_linii_raportu) {
  std::string w;
  if (w_linii_raportu) w += '\n';
  w.append(diagnostyka);
  if (!w_linii_raportu) w += '\n';
  return w;
}

}  // namespace komunikat
