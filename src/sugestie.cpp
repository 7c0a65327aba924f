// Sugestie: what unknown names were probably meant to be, found in one walk of the list.

#include "sugestie.h"

#include <algorithm>

#include "komendy.h"

namespace {

// Which bytes a name holds, as bits of a word: a byte's bit is set when
// the byte is in the name. Bytes share bits, as a word has 64.
std::uint64_t znaki_nazwy(std::string_view nazwa) {
  std::uint64_t w = 0;
  for (const char z : nazwa) {
    const unsigned c = static_cast<unsigned char>(z);
    w |= std::uint64_t{1} << ((c + (c >> 6) * 23) & 63);
  }
  return w;
}

// How many bits of w are set.
int jedynki(std::uint64_t w) {
  w -= (w >> 1) & 0x5555555555555555ull;
  w = (w & 0x3333333333333333ull) + ((w >> 2) & 0x3333333333333333ull);
  w = (w + (w >> 4)) & 0x0f0f0f0f0f0f0f0full;
  return static_cast<int>((w * 0x0101010101010101ull) >> 56);
}

// A key's hash (FNV-1a over its code points).
std::uint64_t skrot_klucza(const char32_t* k, std::size_t n) {
  std::uint64_t h = 14695981039346656037ull;
  for (std::size_t i = 0; i < n; ++i) {
    h ^= k[i];
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

void Sugestie::dodaj(std::string_view nazwa, std::uint64_t dlugosc) {
  najblizsze_.emplace_back();
  Najblizszy& n = najblizsze_.back();
  n.szuka = dlugosc <= kNajdluzsza;
  if (!n.szuka) return;
  ++szukajacych_;
  n.widoczna = znaki::bez_niewidocznych(nazwa);
  if (n.widoczna.size() == nazwa.size()) n.widoczna.clear();
  n.szukana = nazwa;
  n.prog = edycje::prog(nazwa.size());
  if (!n.widoczna.empty()) n.bez_niewidocznych = n.widoczna.size();
  n.znaki = znaki_nazwy(n.szukana);
  // A command: one unit, and at most 2 * prog + 1 cells a row of the
  // table of edits.
  const std::uint64_t najwiecej = 1 + n.szukana.size() * (2 * n.prog + 1);
  n.po_znakach = znane_.ile() < kPraca / najwiecej;
}

void Sugestie::szukaj() {
  czytane_tak_samo();
  // A name that reads as a known command needs no edits.
  for (Najblizszy& n : najblizsze_) {
    if (n.szuka && n.ile_wielkosc > 0) {
      n.szuka = false;
      --szukajacych_;
    }
  }
  po_rozmiarach();
  w_kolejnosci_listy();
}

Sugestie::Wynik Sugestie::wynik(std::size_t i) const {
  const Najblizszy& n = najblizsze_[i];
  Wynik w;
  w.praca = n.praca;
  // What reads as it does was looked for in the whole list: found once,
  // it is the suggestion, however the edits went; found twice, none is.
  if (n.ile_wielkosc > 0) {
    if (n.ile_wielkosc == 1) {
      w.propozycja = n.nazwa_wielkosc;
      w.roznica = znaki::roznica(n.szukana, w.propozycja);
    }
  } else if (n.ucieta) {
    w.ucieta = true;
  } else if (n.ile == 1) {
    w.propozycja = n.nazwa;
  }
  return w;
}

void Sugestie::porownaj(Najblizszy& n, std::string_view z, std::uint64_t& znaki_z) {
  // Most known commands are too much longer or shorter to be close:
  // told by their sizes alone, as the checks below would tell them, none
  // of which fills a cell of the table of edits for them.
  const std::size_t limit = std::min(n.prog, n.odleglosc);
  const std::size_t dl = n.szukana.size();
  if ((z.size() > dl ? z.size() - dl : dl - z.size()) > limit && z.size() != n.bez_niewidocznych) {
    return;
  }
  // An edit adds or takes away at most two of the bytes a name holds:
  // names whose bytes differ in more than twice the limit are farther
  // apart than it.
  if (n.po_znakach && znaki_z == 0) znaki_z = znaki_nazwy(z);
  std::size_t d = n.po_znakach && jedynki(n.znaki ^ znaki_z) > static_cast<int>(2 * limit)
                      ? limit + 1
                      : edycje::odleglosc(n.szukana, z, limit, &n.praca);
  // Only invisible characters between it and a known name: one edit.
  if (d > 1 && !n.widoczna.empty() && n.widoczna.size() == z.size()) {
    n.praca += z.size();
    if (n.widoczna == z) d = 1;
  }
  if (d > limit) return;
  if (d < n.odleglosc) {
    n.odleglosc = d;
    n.ile = 0;
    n.nazwa = z;
  }
  ++n.ile;
}

// Known commands that read as a name does, but for case, invisible
// characters, encoding or composed letters: one walk of the list whatever
// the number of names, each command's key hashed once, and compared whole
// only with a name whose key hashes the same.
void Sugestie::czytane_tak_samo() {
  bool dlugosci[kNajdluzsza + 1] = {};  // of the names' keys
  std::size_t najkrotszy = kNajdluzsza + 1;
  for (Najblizszy& n : najblizsze_) {
    if (!n.szuka) continue;
    n.klucz = znaki::klucz(n.szukana);
    n.skrot_klucza = skrot_klucza(n.klucz.data(), n.klucz.size());
    if (n.klucz.empty()) continue;
    dlugosci[n.klucz.size()] = true;
    najkrotszy = std::min(najkrotszy, n.klucz.size());
  }
  std::u32string bufor;
  if (najkrotszy <= kNajdluzsza) {
    znane_.dla_kazdej([&](std::string_view z) {
      // A key is never longer than its name's bytes.
      ++kroki_;
      if (z.size() < najkrotszy) return true;
      kroki_ += z.size();
      bool ascii = true;
      for (const char c : z) {
        if (static_cast<unsigned char>(c) >= 0x80) {
          ascii = false;
          break;
        }
      }
      // An ASCII name's key is its bytes in small letters.
      if (ascii) {
        if (z.size() > kNajdluzsza || !dlugosci[z.size()]) return true;
        bufor.resize(z.size());
        for (std::size_t i = 0; i < z.size(); ++i) {
          const char32_t c = static_cast<unsigned char>(z[i]);
          bufor[i] = c >= 'A' && c <= 'Z' ? c + 0x20 : c;
        }
      } else {
        bufor = znaki::klucz(z);
        kroki_ += bufor.size();
        if (bufor.empty() || bufor.size() > kNajdluzsza || !dlugosci[bufor.size()]) return true;
      }
      const std::uint64_t h = skrot_klucza(bufor.data(), bufor.size());
      for (Najblizszy& n : najblizsze_) {
        if (n.skrot_klucza != h || !n.szuka || n.klucz != bufor) continue;
        kroki_ += bufor.size();
        ++n.ile_wielkosc;
        n.nazwa_wielkosc = z;
      }
      return true;
    });
  }
}

void Sugestie::po_rozmiarach() {
  // Names sure not to run out (po_znakach) find the same closest whatever
  // the order they meet the list in, and only commands of the sizes they
  // may be near are asked: those come from the list once, by size, with
  // their bytes, and each such name goes through its own sizes. Every
  // command still counts as a unit of its work.
  std::size_t ile = 0;
  constexpr std::size_t kRozmiary = kNajdluzsza + 3 + 1;  // the sizes a name may be near
  bool chciane[kRozmiary] = {};
  for (Najblizszy& n : najblizsze_) {
    if (!n.szuka || !n.po_znakach) continue;
    ++ile;
    const std::size_t dl = n.szukana.size();
    for (std::size_t r = dl > n.prog ? dl - n.prog : 0; r <= dl + n.prog; ++r) chciane[r] = true;
    if (n.bez_niewidocznych < kRozmiary) chciane[n.bez_niewidocznych] = true;
  }
  if (ile > 0) {
    // Where each size's commands start in `kandydaci`.
    std::size_t od[kRozmiary + 1] = {};
    znane_.dla_kazdej([&](std::string_view z) {
      if (z.size() < kRozmiary && chciane[z.size()]) ++od[z.size() + 1];
    });
    for (std::size_t r = 1; r <= kRozmiary; ++r) od[r] += od[r - 1];
    struct Kandydat {
      std::string_view nazwa;
      std::uint64_t znaki;  // znaki_nazwy, 0 until asked
    };
    std::vector<Kandydat> kandydaci(od[kRozmiary]);
    std::size_t wolne[kRozmiary];
    std::copy(od, od + kRozmiary, wolne);
    znane_.dla_kazdej([&](std::string_view z) {
      if (z.size() < kRozmiary && chciane[z.size()]) kandydaci[wolne[z.size()]++] = Kandydat{z, 0};
    });
    const auto rozmiar = [&](Najblizszy& n, std::size_t r) {
      for (std::size_t i = od[r]; i < od[r + 1]; ++i) {
        porownaj(n, kandydaci[i].nazwa, kandydaci[i].znaki);
      }
    };
    for (Najblizszy& n : najblizsze_) {
      if (!n.szuka || !n.po_znakach) continue;
      n.praca += znane_.ile();
      // Its own size first, then one byte more or less, and so on, while
      // the difference is within the closest found so far.
      const std::size_t dl = n.szukana.size();
      std::size_t o = 0;
      for (; o <= std::min(n.prog, n.odleglosc); ++o) {
        if (o <= dl) rozmiar(n, dl - o);
        if (o > 0) rozmiar(n, dl + o);
      }
      // Then its size without its invisible characters, whatever the
      // difference, unless that was among those.
      const std::size_t b = n.bez_niewidocznych;
      if (b < kRozmiary && (b > dl ? b - dl : dl - b) >= o) rozmiar(n, b);
      n.szuka = false;
      --szukajacych_;
    }
  }
}

void Sugestie::w_kolejnosci_listy() {
  // The others, whose work may run out, in the list's own order.
  if (szukajacych_ > 0) {
    znane_.dla_kazdej([&](std::string_view z) {
      std::uint64_t znaki_z = 0;
      for (Najblizszy& n : najblizsze_) {
        if (!n.szuka) continue;
        if (n.praca >= kPraca) {
          // Out of work before the end of the list: what it found may not
          // be the closest.
          n.szuka = false;
          n.ucieta = true;
          --szukajacych_;
          continue;
        }
        ++n.praca;
        porownaj(n, z, znaki_z);
      }
      return szukajacych_ > 0;
    });
  }
}
