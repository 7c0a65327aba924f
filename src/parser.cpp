#include "parser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "slowa.h"

namespace {

using slowa::nastepny;
using slowa::slowo;
using slowa::spakuj;

// The hash of a text of n bytes whose word (for up to eight bytes) or
// folded words is w. The multiply spreads w into the top bits, which pick
// the slot.
std::uint64_t skrot_slowa(std::uint64_t w, std::size_t n) {
  return (w ^ n) * 0x9e3779b97f4a7c15ull;
}

std::uint64_t skrot(std::string_view s) {
  const char* p = s.data();
  const std::size_t n = s.size();
  if (n <= 8) return skrot_slowa(spakuj(p, n), n);
  std::uint64_t w = 0;
  for (std::size_t i = 0; i + 8 < n; i += 8) {
    w = (w ^ slowo(p + i)) * 0xbf58476d1ce4e5b9ull;
    w ^= w >> 31;
  }
  return skrot_slowa(w ^ slowo(p + n - 8), n);  // the last eight, overlapping
}

}  // namespace

Parser::Parser() : separator(" ") {}

Parser::~Parser() = default;

void Parser::ustaw_tekst(std::string_view t) {
  tekst.clear();  // keeps the capacity: no allocation for a line no longer than the last
  tekst.append(t.data(), t.size());
  licz_el();
}

void Parser::przejmij_tekst(std::string&& t) {
  tekst = std::move(t);
  licz_el();
}

Parser& Parser::operator=(std::string_view t) {
  ustaw_tekst(t);
  return *this;
}

std::string_view Parser::nastepny_el(std::string_view t, char sep, std::size_t& j) {
  return nastepny(t, sep, sep, j);
}

void Parser::licz_el() {
  pozycje.clear();
  indeks_gotowy = false;
  krotkie_gotowe = false;
  // Counted first, so that a long list takes no more room than it needs.
  std::size_t j = 0;
  std::size_t ile = 0;
  while (!nastepny_el(tekst, separator[0], j).empty()) ++ile;
  pozycje.reserve(2 * ile);
  j = 0;
  for (;;) {
    const std::string_view el = nastepny_el(tekst, separator[0], j);
    if (el.empty()) break;
    const auto start = static_cast<std::int64_t>(el.data() - tekst.data());
    pozycje.push_back(start);
    pozycje.push_back(start + static_cast<std::int64_t>(el.size()));
  }
}

std::string_view Parser::widok_el(int i) const {
  const std::int64_t start = pozycje[2 * static_cast<std::size_t>(i)];
  const std::int64_t end = pozycje[2 * static_cast<std::size_t>(i) + 1];
  return std::string_view(tekst.data() + start, static_cast<std::size_t>(end - start));
}

std::string Parser::pokaz_el(int i) {
  const std::string_view el = widok_el(i);
  wynik.assign(el.data(), el.size());
  return wynik;
}

namespace {

// The size of a table for n entries, at most half full, and the shift that
// takes the top bits of a hash to a slot of it.
std::size_t rozmiar_tablicy(std::size_t n, int& przesuniecie) {
  std::size_t rozmiar = 16;
  przesuniecie = 60;
  while (rozmiar < 2 * n) {
    rozmiar *= 2;
    --przesuniecie;
  }
  return rozmiar;
}

}  // namespace

bool Parser::zbuduj_krotkie(std::size_t rozmiar) {
  krotkie.assign(rozmiar + 1, 0);
  numery_krotkich.assign(rozmiar + 1, -1);
  maska_krotkich = rozmiar - 1;
  bool blisko = true;
  // Of several equal elements only the first is entered.
  for (int k = 0; k < ilosc_el(); ++k) {
    const std::string_view el = widok_el(k);
    if (el.size() > 8) continue;
    const std::uint64_t w = spakuj(el.data(), el.size());
    const std::size_t dom = (w * kMnoznik) >> przesuniecie_krotkich;
    std::size_t slot = dom;
    while (krotkie[slot] != 0 && krotkie[slot] != w) slot = (slot + 1) & maska_krotkich;
    if (krotkie[slot] != 0) continue;
    krotkie[slot] = w;
    numery_krotkich[slot] = k;
    if (slot == 0) {
      krotkie[rozmiar] = w;
      numery_krotkich[rozmiar] = k;
    }
    if (((slot - dom) & maska_krotkich) > 1) blisko = false;
  }
  return blisko;
}

void Parser::zbuduj_indeks() {
  const std::size_t ile = static_cast<std::size_t>(ilosc_el());
  const bool z_krotkimi = ile <= kNajwiecejKrotkich;
  std::size_t dlugich = 0;
  for (std::size_t k = 0; k < ile; ++k) {
    if (!z_krotkimi || widok_el(static_cast<int>(k)).size() > 8) ++dlugich;
  }
  indeks.assign(rozmiar_tablicy(dlugich, przesuniecie), -1);
  krotkie_pewne = false;
  if (z_krotkimi) {
    const std::size_t najmniejszy = rozmiar_tablicy(ile - dlugich, przesuniecie_krotkich);
    std::size_t rozmiar = najmniejszy;
    // Larger, while it stays small, until every element is in one of its
    // first two slots, which is all a lookup reads: at the smallest size,
    // one name in twenty-five of a list of 300 is further on, and each
    // lookup of it took the slow path.
    while (!(krotkie_pewne = zbuduj_krotkie(rozmiar)) && rozmiar < kNajwiecejSlotow &&
           rozmiar < 8 * najmniejszy) {
      rozmiar *= 2;
      --przesuniecie_krotkich;
    }
  } else {
    krotkie = std::vector<std::uint64_t>();
    numery_krotkich = std::vector<std::int32_t>();
  }
  const std::size_t maska = indeks.size() - 1;
  for (std::size_t k = 0; k < ile; ++k) {
    const std::string_view el = widok_el(static_cast<int>(k));
    if (z_krotkimi && el.size() <= 8) continue;
    std::size_t slot = skrot(el) >> przesuniecie;
    while (indeks[slot] != -1 && widok_el(indeks[slot]) != el) slot = (slot + 1) & maska;
    if (indeks[slot] == -1) indeks[slot] = static_cast<std::int32_t>(k);
  }
  krotkie_gotowe = z_krotkimi;
  indeks_gotowy = true;
}

int Parser::szukaj(std::string_view s) const {
  if (krotkie_gotowe && s.size() <= 8) {
    const std::uint64_t w = spakuj(s.data(), s.size());
    if (w == 0) return -1;  // no element is empty
    for (std::size_t slot = (w * kMnoznik) >> przesuniecie_krotkich;;
         slot = (slot + 1) & maska_krotkich) {
      if (krotkie[slot] == w) return numery_krotkich[slot];
      if (krotkie[slot] == 0) return -1;
    }
  }
  const std::size_t maska = indeks.size() - 1;
  if (s.size() <= 8) {  // compared as one word each
    const std::uint64_t w = spakuj(s.data(), s.size());
    for (std::size_t slot = skrot_slowa(w, s.size()) >> przesuniecie; indeks[slot] != -1;
         slot = (slot + 1) & maska) {
      const std::string_view el = widok_el(indeks[slot]);
      if (el.size() == s.size() && spakuj(el.data(), el.size()) == w) return indeks[slot];
    }
    return -1;
  }
  for (std::size_t slot = skrot(s) >> przesuniecie; indeks[slot] != -1; slot = (slot + 1) & maska) {
    if (widok_el(indeks[slot]) == s) return indeks[slot];
  }
  return -1;
}

int Parser::znajdz_el(std::string_view s) {
  if (pozycje.empty()) return -1;
  if (!indeks_gotowy) zbuduj_indeks();
  const int k = szukaj(s);
  if (k != -1) return k;
  // s counts up to its first NUL byte. No element holds a NUL, so only a
  // miss needs to look for one.
  const std::size_t nul = s.find('\0');
  return nul == std::string_view::npos ? -1 : szukaj(s.substr(0, nul));
}
