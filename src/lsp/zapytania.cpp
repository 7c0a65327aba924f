// Gra's requests: hover, definition, references, completion and quick
// fixes, each answered for the game's files alone, from the buffer where
// the file is open, else from the disk.

#include <algorithm>
#include <set>

#include "edycje.h"
#include "komunikaty.h"
#include "lsp/gra.h"
#include "lsp/uri.h"

namespace lsp {

namespace {

// At most this many lines of a file are looked at for one request's range.
constexpr std::int64_t kNajwiecejLinii = 1000;
// At most this many names are offered to complete a command.
constexpr std::size_t kNajwiecejNazw = 200;

// A plain cast would turn -1 into a huge index.
std::size_t nieujemna(std::int64_t x) {
  return x < 0 ? 0 : static_cast<std::size_t>(x);
}

}  // namespace

// Gives the line under an editor's position and the byte in it, `b`. The line's text is UTF-8
// whichever way the file is saved, so code that compares it with names in the files must turn it
// back with `Slownik::w_pliku`.
bool Gra::linia_pod(const Plik& f, const Pozycja& poz, Linia& l, std::size_t& b) {
  if (f.rola == Rola::kObcy || poz.nr < 0 || poz.znak < 0) return false;
  if (const Otwarty* o = otwarty(f.klucz)) {
    const Bufor& bf = o->bufor;
    std::size_t i = 0, bajt_w = 0;
    if (nieujemna(poz.nr) >= bf.linii_edytora()) return false;
    bf.z_edytora(nieujemna(poz.nr), nieujemna(poz.znak), jednostki_, i, bajt_w);
    l.i = i;
    l.tekst = std::string(bf.linia(i));
    l.cp1250 = o->cp1250;
    // A dialogue line is one after line naglowek(), and that line has to exist in the buffer.
    l.w_dialogu = i > bf.naglowek() && bf.naglowek() < bf.linii();
    // `z_edytora` counts bytes from the buffer's start, and callers want them from the line's: 47
    // in a line that starts at 40 gives 7. The sizes are unsigned, so a place before the line's
    // start must become 0 and not wrap.
    b = bajt_w < bf.poczatek(i) ? 0 : bajt_w - bf.poczatek(i);
    return true;
  }
  // Empty when the file cannot be opened or ends before this line.
  std::vector<Linia> w = linie(f, poz.nr, poz.nr);
  if (w.empty()) return false;
  l = std::move(w[0]);
  b = bajt(l.tekst, nieujemna(poz.znak), jednostki_);
  return true;
}

// Both ends, `od` and `do_`, are included. The lines are copies, so they outlive a change of the
// buffer or the next use of the reader.
std::vector<Gra::Linia> Gra::linie(const Plik& f, std::int64_t od, std::int64_t do_) {
  std::vector<Linia> w;
  if (f.rola == Rola::kObcy || od < 0 || do_ < od) return w;
  // A range that is too long is cut and not refused: its first lines are still served.
  do_ = std::min(do_, od + kNajwiecejLinii);
  if (const Otwarty* o = otwarty(f.klucz)) {
    const Bufor& bf = o->bufor;
    std::size_t i_od = 0, i_do = 0, b = 0;
    bf.z_edytora(nieujemna(od), 0, jednostki_, i_od, b);
    bf.z_edytora(nieujemna(do_), 0, jednostki_, i_do, b);
    for (std::size_t i = i_od; i <= i_do && i < bf.linii(); ++i) {
      Linia l;
      l.i = i;
      l.tekst = std::string(bf.linia(i));
      l.cp1250 = o->cp1250;
      l.w_dialogu = i > bf.naglowek() && bf.naglowek() < bf.linii();
      w.push_back(std::move(l));
    }
    return w;
  }
  Blad b;
  // czytnik_ is one reader shared by Gra's methods, so it is closed again before returning.
  if (!dysk_.otworz(f.sciezka, czytnik_, b)) return w;
  Wyscielony wiersz;
  reguly::Dialog dialog;
  // Reading starts at the file's first line even when `od` is far down: the Dialog must see the
  // lines in order to tell where the dialogue is. Hence the lines before `od` are skipped only
  // after it has had them.
  for (std::int64_t i = 0; i <= do_ && czytnik_.czytaj(wiersz); ++i) {
    // Lines count from 0 here and from 1 for the Dialog.
    const bool w_dialogu = dialog.linia(wiersz, i + 1) == reguly::Dialog::Linia::kDialog;
    if (i < od) continue;
    Linia l;
    l.i = static_cast<std::size_t>(i);
    l.cp1250 = czytnik_.odczyt_tekstu() == dysk::Odczyt::kAnsi;
    l.tekst = l.cp1250 ? z_cp1250(wiersz) : std::string(wiersz);
    l.w_dialogu = w_dialogu;
    w.push_back(std::move(l));
  }
  czytnik_.zamknij();
  return w;
}

// The way back from `linia_pod`: a byte in a line to the editor's line and column. For an open
// file only the line's index and `b` count; for one on disk the column is measured in l.tekst,
// which must then reach at least to `b`.
Pozycja Gra::pozycja(const Plik& f, const Linia& l, std::size_t b) const {
  if (const Otwarty* o = otwarty(f.klucz)) {
    std::size_t nr = 0, kol = 0;
    o->bufor.do_edytora(l.i, o->bufor.poczatek(l.i) + b, jednostki_, nr, kol);
    return {static_cast<std::int64_t>(nr), static_cast<std::int64_t>(kol)};
  }
  return {static_cast<std::int64_t>(l.i),
          static_cast<std::int64_t>(kolumna(l.tekst, b, false, jednostki_))};
}

// What hover and definition share: it succeeds only on a command in an NPC file's dialogue, and
// fills the file, the line and its parts for the caller.
bool Gra::komenda_pod(const PozycjaWDokumencie& p, Plik& f, Linia& l, reguly::LiniaDialogu& d) {
  dokoncz();
  // Without a list a name can be called neither known nor unknown.
  if (!slownik_.jest()) return false;
  f = plik(p.uri);
  std::size_t b = 0;
  if (f.rola != Rola::kNpc || !linia_pod(f, p.pozycja, l, b) || !l.w_dialogu) return false;
  d = reguly::linia_dialogu(l.tekst);
  // Both ends count, so a cursor just behind the last letter still hits: a command at byte 6 of
  // length 4 takes 6 to 10.
  return d.ma_komende && b >= d.komenda.od && b <= d.komenda.od + d.komenda.dl;
}

// Also sets `f` to the list's file, whatever it held before. An open list is taken from its
// buffer, so that places fit what the editor shows.
Gra::Linia Gra::pierwsza_linia_komend(Plik& f) {
  f = plik_ze_sciezki(sciezka_w_grze(reguly::kListaKomend));
  Linia l;
  std::size_t b = 0;
  if (otwarty(f.klucz) != nullptr) {
    linia_pod(f, Pozycja{0, 0}, l, b);
  } else {
    // The list as it was read, once.
    l.tekst = slownik_.jako_tekst(slownik_.pierwsza());
  }
  return l;
}

bool Gra::najechanie(const PozycjaWDokumencie& p, Najechanie& w) {
  Plik f;
  Linia l;
  reguly::LiniaDialogu d;
  if (!komenda_pod(p, f, l, d)) return false;
  const std::string_view komenda = d.komenda.w(l.tekst);
  if (znana(komenda, l.cp1250)) {
    w.tekst = komunikat::w_edytorze_znana(komenda);
  } else {
    // Slownik keeps its names as bytes in the file, so the UTF-8 text is turned back first.
    w.tekst = slownik_.komunikat(Slownik::w_pliku(komenda, l.cp1250, miejsce_), l.cp1250).tekst;
  }
  w.zakres = {pozycja(f, l, d.komenda.od), pozycja(f, l, d.komenda.od + d.komenda.dl)};
  return true;
}

bool Gra::definicja(const PozycjaWDokumencie& p, Miejsce& w) {
  Plik f;
  Linia l;
  reguly::LiniaDialogu d;
  if (!komenda_pod(p, f, l, d)) return false;
  // The name's first place on the command list's first line, as bytes.
  const std::string szukana(Slownik::w_pliku(d.komenda.w(l.tekst), l.cp1250, miejsce_));
  const std::string& pierwsza = slownik_.pierwsza();
  std::size_t j = 0;
  // Each `n` is a view into `pierwsza`, and `j` moves on behind it. The subtraction of pointers
  // below relies on that; an empty name ends the list.
  for (std::string_view n; !(n = reguly::nastepna_komenda(pierwsza, j)).empty();) {
    if (n != szukana) continue;
    Plik lista;
    const Linia t = pierwsza_linia_komend(lista);
    // Its place in the line as the editor holds it: the bytes before it,
    // read as the list reads.
    const std::size_t od = slownik_
                               .jako_tekst(std::string_view(pierwsza).substr(
                                   0, static_cast<std::size_t>(n.data() - pierwsza.data())))
                               .size();
    // Lengths are taken after conversion, as the editor's text is UTF-8: "ż" is one byte in CP1250
    // and two in UTF-8, so "żar" grows from 3 to 4.
    const std::size_t dl = slownik_.jako_tekst(n).size();
    const Otwarty* o = otwarty(lista.klucz);
    // An open list is named by the URI the client itself used, so that it finds its own document.
    w.uri = o != nullptr ? o->uri : uri::z_sciezki(lista.sciezka);
    w.zakres = {pozycja(lista, t, od), pozycja(lista, t, od + dl)};
    return true;
  }
  return false;
}

std::vector<Miejsce> Gra::uzycia(const PozycjaWDokumencie& p) {
  dokoncz();
  std::vector<Miejsce> miejsca;
  Plik f = plik(p.uri);
  Linia l;
  std::size_t b = 0;
  if (!linia_pod(f, p.pozycja, l, b)) return miejsca;
  // The name, as bytes: a dialogue line's command, or a word of the list's
  // first line.
  std::string szukana;
  if (f.rola == Rola::kNpc && l.w_dialogu) {
    const reguly::LiniaDialogu d = reguly::linia_dialogu(l.tekst);
    if (d.ma_komende && b >= d.komenda.od && b <= d.komenda.od + d.komenda.dl) {
      // Copied, because miejsce_ is overwritten at the next conversion and the search makes many.
      szukana = std::string(Slownik::w_pliku(d.komenda.w(l.tekst), l.cp1250, miejsce_));
    }
  } else if (f.rola == Rola::kListaKomend && p.pozycja.nr == 0) {
    std::size_t j = 0;
    for (std::string_view w; !(w = reguly::nastepna_komenda(l.tekst, j)).empty();) {
      const std::size_t od = static_cast<std::size_t>(w.data() - l.tekst.data());
      if (b >= od && b <= od + w.size()) {
        szukana = std::string(Slownik::w_pliku(w, l.cp1250 || slownik_.cp1250(), miejsce_));
      }
    }
  }
  // The cursor was on no command, or in a file of another role.
  if (szukana.empty()) return miejsca;
  // Every dialogue line of the listed files, and of the NPC files open,
  // that uses it, as each stands in the editor.
  std::set<std::string> klucze(wymienione_.begin(), wymienione_.end());
  // The set joins the two sources, so a file both listed and open is searched once.
  for (const auto& o : otwarte_) {
    if (plik_ze_sciezki(o.second.sciezka).rola == Rola::kNpc) klucze.insert(o.first);
  }
  for (const Wpis& w : lista_) {
    // Listed files come in the list's order. Erasing the key marks the file as done, so one listed
    // twice gives its places once.
    if (klucze.erase(w.klucz) == 0) continue;
    szukaj_w(Plik{w.sciezka, w.klucz, Rola::kNpc}, szukana, miejsca);
  }
  for (const std::string& k : klucze) {
    const Otwarty* o = otwarty(k);
    // What remains was not met in lista_. Only an open file has a path to use here; other keys are
    // passed over.
    if (o != nullptr) szukaj_w(Plik{o->sciezka, k, Rola::kNpc}, szukana, miejsca);
  }
  return miejsca;
}

// Adds to `miejsca` the places in one file; `szukana` must be bytes as files hold them. The buffer
// and the disk need separate loops, since one holds UTF-8 and the other the raw bytes.
void Gra::szukaj_w(const Plik& f, const std::string& szukana, std::vector<Miejsce>& miejsca) {
  if (const Otwarty* o = otwarty(f.klucz)) {
    const Bufor& bf = o->bufor;
    for (std::size_t i = bf.naglowek() + 1; i < bf.linii(); ++i) {
      const std::string_view wiersz = bf.linia(i);
      const reguly::LiniaDialogu d = reguly::linia_dialogu(wiersz);
      // The buffer's command is converted before comparing, while the loop over the disk below
      // compares the bytes as they were read.
      if (!d.ma_komende || Slownik::w_pliku(d.komenda.w(wiersz), o->cp1250, miejsce_) != szukana) {
        continue;
      }
      Linia l;
      l.i = i;
      l.tekst = std::string(wiersz.substr(0, d.komenda.od + d.komenda.dl));
      miejsca.push_back(
          {o->uri, {pozycja(f, l, d.komenda.od), pozycja(f, l, d.komenda.od + d.komenda.dl)}});
    }
    return;
  }
  Blad b;
  // A file that cannot be opened adds nothing, and the search goes on with the others.
  if (!dysk_.otworz(f.sciezka, czytnik_, b)) return;
  const std::string u = uri::z_sciezki(f.sciezka);
  Wyscielony wiersz;
  reguly::Dialog dialog;
  for (std::int64_t i = 0; czytnik_.czytaj(wiersz); ++i) {
    if (dialog.linia(wiersz, i + 1) != reguly::Dialog::Linia::kDialog) continue;
    const reguly::LiniaDialogu d = reguly::linia_dialogu(wiersz);
    if (!d.ma_komende || d.komenda.w(wiersz) != szukana) continue;
    const bool ansi = czytnik_.odczyt_tekstu() == dysk::Odczyt::kAnsi;
    // Text behind the command does not move its columns, so converting up to its end is enough,
    // and t.size() is then that end.
    const std::string_view przed = std::string_view(wiersz).substr(0, d.komenda.od + d.komenda.dl);
    const std::string t = ansi ? z_cp1250(przed) : std::string(przed);
    // The command's start in UTF-8 is the length of the converted part before it. With one "ż"
    // ahead, byte 5 in the file becomes 6.
    const std::size_t k_od = ansi ? z_cp1250(przed.substr(0, d.komenda.od)).size() : d.komenda.od;
    miejsca.push_back({u,
                       {{i, static_cast<std::int64_t>(kolumna(t, k_od, false, jednostki_))},
                        {i, static_cast<std::int64_t>(kolumna(t, t.size(), false, jednostki_))}}});
  }
  czytnik_.zamknij();
}

// Each early return gives `u` as it was made, which offers nothing; `miejsce` is set once there is
// a place to complete at.
Uzupelnienia Gra::uzupelnianie(const PozycjaWDokumencie& p) {
  dokoncz();
  Uzupelnienia u;
  const Plik f = plik(p.uri);
  Linia l;
  std::size_t b = 0;
  if (f.rola != Rola::kNpc || !linia_pod(f, p.pozycja, l, b) || !l.w_dialogu || !slownik_.jest()) {
    return u;
  }
  const std::string& t = l.tekst;
  // After the key's "=": the command typed so far, up to the cursor.
  std::size_t j = 0;
  // No key on the line, or the cursor is still inside it.
  if (reguly::nastepny(t, reguly::kRozdzielacz, j).empty() || j > b) return u;
  std::size_t od = j;
  while (od < b && reguly::odstep(static_cast<unsigned char>(t[od]))) ++od;
  for (std::size_t i = od; i < b; ++i) {
    // A blank between the word's start and the cursor means the command is already finished.
    if (reguly::odstep(static_cast<unsigned char>(t[i]))) return u;
  }
  // The whole word is replaced, also what stands behind the cursor: with "pom|oc" the names are
  // matched against "pom", but all of "pomoc" gives way to the one chosen.
  std::size_t koniec = b;
  while (koniec < t.size() && !reguly::odstep(static_cast<unsigned char>(t[koniec])) &&
         t[koniec] != reguly::kRozdzielacz) {
    ++koniec;
  }
  const std::string wpisane(
      Slownik::w_pliku(std::string_view(t).substr(od, b - od), l.cp1250, miejsce_));
  u.miejsce = true;
  u.gdzie = {pozycja(f, l, od), pozycja(f, l, koniec)};
  // Those that begin with what is typed first, then those a few edits from
  // it; at most kNajwiecejNazw of them.
  std::vector<std::string_view> poczatek, blisko;
  // The number of edits allowed depends on how much was typed.
  const std::size_t prog = edycje::prog(wpisane.size());
  slownik_.komendy().dla_kazdej([&](std::string_view n) {
    // With nothing typed yet this holds for every name, so the whole list is on offer.
    if (n.substr(0, wpisane.size()) == wpisane) {
      poczatek.push_back(n);
    } else if (!wpisane.empty() &&
               edycje::odleglosc(wpisane, n.substr(0, wpisane.size() + prog), prog) <= prog) {
      // Only the name's beginning was compared, as long as the typed text plus the edits allowed.
      // A long name can thus be close to a word that is only half typed.
      blisko.push_back(n);
    }
    // The walk stops once more than 800 names are found, four times what is offered. The names
    // kept are then the first met and not the first in order, which `niepelne` tells the editor.
    if (poczatek.size() + blisko.size() > 4 * kNajwiecejNazw) {
      u.niepelne = true;
      return false;
    }
    return true;
  });
  std::sort(poczatek.begin(), poczatek.end());
  std::sort(blisko.begin(), blisko.end());
  const auto dodaj = [&](const std::vector<std::string_view>& nazwy, char grupa) {
    for (const std::string_view n : nazwy) {
      // The near names get only the room left: after 150 that begin with the typed text, 50 of 80
      // near ones go in and the list is marked incomplete. Exactly 200 in all leaves the mark
      // unset.
      if (u.nazwy.size() >= kNajwiecejNazw) {
        u.niepelne = true;
        return;
      }
      u.nazwy.push_back({slownik_.jako_tekst(n), grupa});
    }
  };
  dodaj(poczatek, '0');
  dodaj(blisko, '1');
  return u;
}

// Up to two fixes for each unknown command in the range: change it to the suggestion, if there is
// one, and add it to the list.
std::vector<Akcja> Gra::akcje(const ZakresWDokumencie& z) {
  dokoncz();
  std::vector<Akcja> akcje;
  const Plik f = plik(z.uri);
  if (f.rola != Rola::kNpc || !slownik_.jest()) return akcje;
  const std::vector<Linia> w = linie(f, z.zakres.od.nr, z.zakres.do_.nr);
  if (w.empty()) return akcje;
  Plik lista;
  // Found once before the loop, as every fix that adds a command edits this same line.
  const Linia pierwsza = pierwsza_linia_komend(lista);
  const Otwarty* ol = otwarty(lista.klucz);
  const std::string lista_uri = ol != nullptr ? ol->uri : uri::z_sciezki(lista.sciezka);
  const Otwarty* o = otwarty(f.klucz);
  const std::string u = o != nullptr ? o->uri : uri::z_sciezki(f.sciezka);
  for (const Linia& l : w) {
    if (!l.w_dialogu) continue;
    const reguly::LiniaDialogu d = reguly::linia_dialogu(l.tekst);
    if (!d.ma_komende) continue;
    const std::string komenda(d.komenda.w(l.tekst));
    if (znana(komenda, l.cp1250)) continue;
    const Zakres gdzie = {pozycja(f, l, d.komenda.od), pozycja(f, l, d.komenda.od + d.komenda.dl)};
    // The reference points into Slownik's store, so nothing may clear that store before the fix is
    // built.
    const Slownik::Propozycja& p =
        slownik_.propozycja(Slownik::w_pliku(komenda, l.cp1250, miejsce_));
    if (!p.nazwa.empty()) {
      const std::string nowa = slownik_.jako_tekst(p.nazwa);
      akcje.push_back({komunikat::w_edytorze_zmien_na(nowa), true, {u, gdzie, nowa}});
    }
    // Added at the end of the list's first line, after a space.
    const Pozycja k = pozycja(lista, pierwsza, pierwsza.tekst.size());
    // The range from `k` to `k` is empty, so the edit inserts and replaces nothing. An empty first
    // line gets no space before the name.
    akcje.push_back({komunikat::w_edytorze_dodaj(komenda, reguly::kListaKomend),
                     false,
                     {lista_uri, {k, k}, (pierwsza.tekst.empty() ? "" : " ") + komenda}});
  }
  return akcje;
}

}  // namespace lsp
