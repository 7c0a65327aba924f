#include "reguly.h"

#include <cstddef>

#include "slowa.h"

namespace reguly {

std::string_view nazwa_npc(Parser& linia, std::string_view wiersz) {
  linia = wiersz;
  if (linia.ilosc_el() < 2) return std::string_view();
  return linia.widok_el(1);
}

bool naglowek_dialogu(std::string_view wiersz) {
  return wiersz == "[dialog]";
}

bool prawie_naglowek(std::string_view wiersz) {
  if (naglowek_dialogu(wiersz)) return false;
  const auto pusty = [](char c) { return c == ' ' || c == '\t'; };
  while (!wiersz.empty() && pusty(wiersz.front())) wiersz.remove_prefix(1);
  while (!wiersz.empty() && pusty(wiersz.back())) wiersz.remove_suffix(1);
  constexpr std::string_view kWzor = "[dialog]";
  if (wiersz.size() != kWzor.size()) return false;
  for (std::size_t i = 0; i < kWzor.size(); ++i) {
    char c = wiersz[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kWzor[i]) return false;
  }
  return true;
}

bool rozbierz(std::string_view wiersz, LiniaDialogu& wynik) {
  // Every dialogue line comes through here, so it is split in one pass
  // over its front, the same way as Parser splits: spaces (and NULs) before
  // an element are skipped, its first byte joins it whatever it is, and it
  // ends at "=" or a NUL (the key) or also at a space (the command, the
  // value's first word). The ends are found a word at a time: a loop of a
  // byte at a time mispredicts its exit on nearly every line.
  const char* p = wiersz.data();
  const std::size_t n = wiersz.size();
  std::size_t i = 0;
  while (i < n && (p[i] == ' ' || p[i] == '\0')) ++i;
  if (i == n) return false;
  std::size_t koniec = slowa::koniec_elementu(p, i + 1, n, '=', '=');
  wynik.klucz = std::string_view(p + i, koniec - i);
  i = koniec + 1;
  while (i < n && (p[i] == ' ' || p[i] == '\0')) ++i;
  if (i >= n) return false;
  koniec = slowa::koniec_elementu(p, i + 1, n, '=', ' ');
  wynik.komenda = std::string_view(p + i, koniec - i);
  return true;
}

PolaKlucza pola(std::string_view klucz) {
  std::size_t j = 0;
  PolaKlucza p;
  p.b = Parser::nastepny_el(klucz, ' ', j);
  p.fl = Parser::nastepny_el(klucz, ' ', j);
  if (p.fl.empty()) p.fl = "0";
  return p;
}

}  // namespace reguly
