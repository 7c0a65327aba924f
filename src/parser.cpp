// Parser: one text split into elements at a separator.

#include "parser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "reguly.h"

Parser::Parser() : separator(" ") {}

Parser::~Parser() = default;

void Parser::ustaw_tekst(std::string_view t) {
  tekst.clear();  // keeps the capacity: no allocation for a line no longer than the last
  tekst.append(t.data(), t.size());
  licz_el();
}

Parser& Parser::operator=(std::string_view t) {
  ustaw_tekst(t);
  return *this;
}

std::string_view Parser::nastepny_el(std::string_view t, char sep, std::size_t& j) {
  return reguly::nastepny(t, sep, j);
}

void Parser::licz_el() {
  pozycje.clear();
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

int Parser::znajdz_el(std::string_view s) {
  const std::size_t nul = s.find('\0');
  if (nul != std::string_view::npos) s = s.substr(0, nul);
  for (int i = 0; i < ilosc_el(); ++i) {
    if (widok_el(i) == s) return i;
  }
  return -1;
}
