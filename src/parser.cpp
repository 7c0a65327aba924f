#include "parser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "slowa.h"

namespace {

using slowa::koniec_elementu;
using slowa::slowo;

// The next element of t at or after j, cut also at `sep2`.
std::string_view nastepny(std::string_view t, char sep, char sep2, std::size_t& j) {
  const std::size_t n = t.size();
  while (j < n && (t[j] == ' ' || t[j] == '\0')) ++j;  // skipped while no element is open
  if (j >= n) return std::string_view();
  // The element opens here, and its first byte may be the separator itself.
  // It ends at the next separator or NUL, which belongs to no element.
  const std::size_t start = j;
  const std::size_t end = koniec_elementu(t.data(), j + 1, n, static_cast<unsigned char>(sep),
                                          static_cast<unsigned char>(sep2));
  j = end + 1;
  return std::string_view(t.data() + start, end - start);
}

std::uint64_t slowo32(const char* p) {
  std::uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

// Up to eight bytes packed into one word, without a loop: two overlapping
// four-byte loads, or the first, middle and last byte. Every byte position
// is in the word, so for texts of equal length equal words mean equal texts.
std::uint64_t spakuj(const char* p, std::size_t n) {
  if (n >= 4) return slowo32(p) | (slowo32(p + n - 4) << 32);
  if (n == 0) return 0;
  return static_cast<unsigned char>(p[0]) |
         static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
         static_cast<std::uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16;
}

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

std::string_view Parser::pierwsze_slowo_el(std::string_view t, char sep, std::size_t j) {
  return nastepny(t, sep, ' ', j);
}

void Parser::licz_el() {
  pozycje.clear();
  indeks_gotowy = false;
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

void Parser::zbuduj_indeks() {
  const std::size_t ile = static_cast<std::size_t>(ilosc_el());
  std::size_t rozmiar = 16;
  przesuniecie = 60;
  while (rozmiar < 2 * ile) {
    rozmiar *= 2;
    --przesuniecie;
  }
  indeks.assign(rozmiar, -1);
  const std::size_t maska = rozmiar - 1;
  for (std::size_t k = 0; k < ile; ++k) {
    const std::string_view el = widok_el(static_cast<int>(k));
    std::size_t slot = skrot(el) >> przesuniecie;
    // Of several equal elements only the first is entered.
    while (indeks[slot] != -1 && widok_el(indeks[slot]) != el) slot = (slot + 1) & maska;
    if (indeks[slot] == -1) indeks[slot] = static_cast<std::int32_t>(k);
  }
  indeks_gotowy = true;
}

int Parser::szukaj(std::string_view s) const {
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
