#include "reguly.h"

#include <cstddef>

#include "slowa.h"

namespace reguly {

std::string_view nazwa_npc(std::string_view wiersz) {
  std::size_t j = 0;
  if (slowa::nastepny(wiersz, '=', '=', j).empty()) return std::string_view();
  return slowa::nastepny(wiersz, '=', '=', j);
}

bool naglowek_dialogu(std::string_view wiersz) {
  return wiersz == "[dialog]";
}

bool prawie_naglowek(std::string_view wiersz) {
  if (naglowek_dialogu(wiersz)) return false;
  constexpr std::string_view kWzor = "[dialog]";
  std::size_t i = 0;
  for (const char znak : wiersz) {
    unsigned char c = static_cast<unsigned char>(znak);
    if (c <= ' ' || c == 0x7F) continue;  // blanks and control bytes
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    if (c != static_cast<unsigned char>(kWzor[i])) return false;
    if (++i == kWzor.size()) return true;
  }
  return false;
}

PolaKlucza pola(std::string_view klucz) {
  std::size_t j = 0;
  PolaKlucza p;
  p.b = slowa::nastepny(klucz, ' ', ' ', j);
  p.fl = slowa::nastepny(klucz, ' ', ' ', j);
  if (p.fl.empty()) p.fl = "0";
  return p;
}

}  // namespace reguly
