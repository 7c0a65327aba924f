#include "komunikaty.h"

#include "dysk.h"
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

std::string_view zla_komenda(std::string& w, const reguly::PolaKlucza& pola,
                             slowa::Wyscielony komenda) {
  // The storage only grows, so that a run that reports every other line
  // does not make it again and again.
  const std::size_t n = dlugosc_zlej(pola, komenda);
  if (w.size() < n + kZapasZlej) w.resize(n + kZapasZlej);
  zla_komenda(&w[0], pola, komenda);
  return std::string_view(w.data(), n);
}

std::string ilosc_bledow(std::int64_t bledy) {
  return "\nIlosc bledow: " + std::to_string(bledy);
}

namespace {

constexpr std::string_view kPrzedrostek = "npc-check: ";

// What happened, for a reason.
std::string co(const Blad& b) {
  const std::string systemu = dysk::opis(b);
  const auto z_opisem = [&](const char* tekst) {
    return systemu.empty() ? std::string(tekst) : std::string(tekst) + " (" + systemu + ")";
  };
  switch (b.powod) {
    case Powod::kBrakPliku:
      return "no such file";
    case Powod::kFolder:
      return "it is a folder";
    case Powod::kNieZwykly:
      return "it is not a regular file (a FIFO, device or socket)";
    case Powod::kNazwaUrzadzenia:
      return "Windows keeps this name for a device";
    case Powod::kDowiazanie:
      return "it is a symbolic link";
    case Powod::kInneNazwy:
      return "it is a hard link: the same file has another name too";
    case Powod::kBrakDostepu:
      return "permission denied";
    case Powod::kUtf16:
      return "it is UTF-16 text; save it as ANSI or UTF-8";
    case Powod::kOdczyt:
      return z_opisem("read error");
    case Powod::kZapis:
      return z_opisem("write error");
    case Powod::kBrakMiejsca:
      return "no space left on the disk";
    case Powod::kLimitRozmiaru:
      return "the file size limit was reached";
    case Powod::kZerwanyPotok:
      return "its reader has gone";
    case Powod::kBrakPamieci:
      return "out of memory";
    case Powod::kZmieniony:
      return "it changed while it was read";
    case Powod::kDlugaNazwa:
      return "the name is longer than any system allows";
    case Powod::kPrzerwany:
      return "the run was interrupted";
    case Powod::kZajety:
      return "another run (or another program) is writing it";
    case Powod::kToListaKomend:
      return "it is komendy.txt too, which the run reads";
    case Powod::kToListaNpc:
      return "it is npc/lista.ini too, which the run reads";
    case Powod::kToBledy:
      return "it is where standard error goes too";
    case Powod::kToWyjscie:
      return "it is where standard output goes too";
    case Powod::kToRaport:
      return "it is the report file, output.txt, which the run writes";
    case Powod::kInny:
      break;
  }
  return systemu.empty() ? std::string("unknown error") : systemu;
}

std::string o_pliku(std::string_view plik, std::string_view reszta) {
  std::string w(kPrzedrostek);
  w.append(sciezka(plik));
  w.append(": ");
  w.append(reszta);
  return w;
}

}  // namespace

std::string nie_przeczytany(std::string_view plik, const Blad& b) {
  return o_pliku(plik, "cannot be read: " + co(b));
}

std::string przerwany(std::string_view plik, const Blad& b) {
  return o_pliku(plik, "reading stopped part-way: " + co(b) + "; the rest of it was not read");
}

std::string raport_nieutworzony(const Blad& b, bool zostal) {
  std::string w =
      "cannot be created or emptied: " + co(b) + "; the report is on standard output only";
  if (zostal) w += "; it is left as it was";
  return o_pliku("output.txt", w);
}

std::string raport_przerwany(const Blad& b) {
  return o_pliku("output.txt",
                 "writing failed: " + co(b) + "; it holds only the start of the report");
}

std::string wyjscie_przerwane(const Blad& b) {
  return o_pliku("standard output",
                 "writing failed: " + co(b) + "; the rest of the report is in output.txt only");
}

std::string prawie_naglowek(std::string_view plik, std::int64_t nr, std::string_view wiersz,
                            bool uciety) {
  std::string w = "line " + std::to_string(nr) + " is " + cytat(wiersz, uciety);
  w.append(", not \"[dialog]\"; its dialogue was not checked");
  return o_pliku(plik, w);
}

std::string zly_folder(std::string_view folder, std::string_view npc) {
  std::string w(kPrzedrostek);
  if (!folder.empty()) {
    // A Windows path's backslashes as they are: it is a folder to find.
    w += "this run was in ";
    w += widoczne(folder.substr(0, kNajdluzszaSciezka), true);
    w += "; run npc-check";
  } else {
    w += "run npc-check";
  }
  w += " in the game's data folder, the one holding komendy.txt and ";
  w.append(npc);
  return w;
}

std::string argumenty() {
  return std::string(kPrzedrostek) +
         "npc-check " NPC_CHECK_WERSJA
         " takes no arguments and ignores them; run it in the game's data folder, "
         "as its README says";
}

namespace {

std::string ile(std::uint64_t n, const char* jedno, const char* wiele) {
  return std::to_string(n) + " " + (n == 1 ? jedno : wiele);
}

}  // namespace

std::string nieznana(const Nieznana& n) {
  const char* const co_najmniej = n.co_najmniej ? "at least " : "";
  std::string l = sciezka(n.sciezka) + ":" + std::to_string(n.nr) + ": unknown command " +
                  cytat(n.nazwa, n.ucieta) + " (" + co_najmniej + ile(n.linie, "line", "lines") +
                  " in " + co_najmniej + ile(n.pliki, "file", "files") + ")";
  if (!n.propozycja.empty()) l += "; did you mean " + cytat(n.propozycja) + "?";
  return l;
}

std::string bez_propozycji(std::uint64_t ile_nazw) {
  return "no suggestion for " + ile(ile_nazw, "unknown command", "unknown commands") +
         ": the command list is too large to compare with all of it";
}

std::string wiecej_nieznanych(std::uint64_t reszta, std::uint64_t linii, bool niepoliczone) {
  std::string l = niepoliczone ? "at least " : "";
  l += ile(reszta, "more unknown command", "more unknown commands");
  l += " on " + ile(linii, "line", "lines");
  if (niepoliczone) l += " (too many to count one by one)";
  l += "; the report lists every one";
  return l;
}

std::string podpowiedz(std::string_view linia) {
  std::string w(kPrzedrostek);
  w.append(linia);
  return w;
}

namespace {

// A fixed line laid out as linia lays out a diagnostic, from the line with
// a line break on both sides, without allocating.
std::string_view stala_linia(std::string_view z_obu_stron, bool w_linii_raportu) {
  return w_linii_raportu ? z_obu_stron.substr(0, z_obu_stron.size() - 1) : z_obu_stron.substr(1);
}

}  // namespace

std::string_view zamknij_okno(bool w_linii_raportu) {
  return stala_linia("\nPress Enter to close this window; the report is also in output.txt.\n",
                     w_linii_raportu);
}

std::string_view bez_podpowiedzi(bool w_linii_raportu) {
  return stala_linia("\nnpc-check: the hints were dropped: out of memory\n", w_linii_raportu);
}

std::string widoczne(std::string_view t, bool folder) {
  static constexpr char kCyfry[] = "0123456789abcdef";
  std::string w;
  w.reserve(t.size());
  for (std::size_t i = 0; i < t.size();) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (c >= 0x20 && c < 0x7F) {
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
      w += "\\x";
      w += kCyfry[c >> 4];
      w += kCyfry[c & 15];
    }
    ++i;
  }
  return w;
}

std::string sciezka(std::string_view t) {
  if (t.size() <= kNajdluzszaSciezka) return widoczne(dysk::tekst_utf8(t));
  return widoczne(dysk::tekst_utf8(t.substr(0, kNajdluzszaSciezka))) + "...";
}

std::string cytat(std::string_view t, bool uciety) {
  std::string w = "\"" + widoczne(dysk::tekst_utf8(t));
  if (uciety) w += "...";
  return w + "\"";
}

std::string linia(std::string_view diagnostyka, bool w_linii_raportu) {
  std::string w;
  if (w_linii_raportu) w += '\n';
  w.append(diagnostyka);
  if (!w_linii_raportu) w += '\n';
  return w;
}

}  // namespace komunikat
