#include "parser.h"

#include <cstring>
#include <limits>

namespace {

// FNV-1a over the bytes of an element.
std::uint64_t skrot(std::string_view s) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h ^ (h >> 29);
}

}  // namespace

Parser::Parser() : separator(" ") {}

Parser::~Parser() = default;

void Parser::ustaw_tekst(std::string_view t) {
  tekst.assign(t.data(), t.size());
  licz_el();
}

Parser& Parser::operator=(std::string_view t) {
  ustaw_tekst(t);
  return *this;
}

void Parser::licz_el() {
  pozycje.clear();
  indeks_gotowy = false;
  const unsigned char s = static_cast<unsigned char>(separator[0]);
  const unsigned char* t = reinterpret_cast<const unsigned char*>(tekst.data());
  // Positions are 32-bit; a text past that size is split up to the limit.
  std::size_t n = tekst.size();
  if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 1)) {
    n = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 1);
  }
  std::size_t j = 0;
  while (j < n) {
    const unsigned char c = t[j];
    if (c == ' ' || c == 0) {  // nothing open: skipped
      ++j;
      continue;
    }
    // Open an element here; its first byte may be the separator itself.
    const std::size_t start = j++;
    while (j < n && t[j] != s && t[j] != 0) ++j;
    pozycje.push_back(static_cast<std::int32_t>(start));
    pozycje.push_back(static_cast<std::int32_t>(j));
    ++j;  // the closing separator or NUL belongs to no element
  }
}

std::string_view Parser::widok_el(int i) const {
  const std::int32_t start = pozycje[2 * static_cast<std::size_t>(i)];
  const std::int32_t end = pozycje[2 * static_cast<std::size_t>(i) + 1];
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
  while (rozmiar < 2 * ile) rozmiar *= 2;
  indeks.assign(rozmiar, -1);
  const std::size_t maska = rozmiar - 1;
  for (std::size_t k = 0; k < ile; ++k) {
    const std::string_view el = widok_el(static_cast<int>(k));
    std::size_t slot = skrot(el) & maska;
    // Of several equal elements only the first is entered.
    while (indeks[slot] != -1 && widok_el(indeks[slot]) != el) slot = (slot + 1) & maska;
    if (indeks[slot] == -1) indeks[slot] = static_cast<std::int32_t>(k);
  }
  indeks_gotowy = true;
}

int Parser::znajdz_el(std::string_view s) {
  const std::size_t nul = s.find('\0');
  if (nul != std::string_view::npos) s = s.substr(0, nul);
  if (pozycje.empty()) return -1;
  if (!indeks_gotowy) zbuduj_indeks();
  const std::size_t maska = indeks.size() - 1;
  for (std::size_t slot = skrot(s) & maska; indeks[slot] != -1; slot = (slot + 1) & maska) {
    if (widok_el(indeks[slot]) == s) return indeks[slot];
  }
  return -1;
}
