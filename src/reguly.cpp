#include "reguly.h"

#include <cstddef>

#include "cechy.h"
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

PolaKlucza pola(slowa::Wyscielony klucz) {
  const std::size_t n = klucz.size();
#ifdef NPC_CHECK_SSE2
  if (n <= 16) {
    // A key of a few bytes, as most are: its spaces and NULs, and every
    // place past its end, as bits of one mask, read in one go (the padding
    // after it may be read).
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(klucz.data()));
    // A space or a NUL is a byte with no bit set but 0x20's.
    const unsigned odstepy = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
                                 _mm_and_si128(v, _mm_set1_epi8(~0x20)), _mm_setzero_si128()))) |
                             (~0u << n);
    if (~odstepy == 0) return {klucz.czesc(n, 0), klucz.czesc(n, 0)};  // only spaces
    PolaKlucza p;
    const std::size_t b = cechy::najnizszy_bit(~odstepy);
    const std::size_t b_koniec = b + 1 + cechy::najnizszy_bit(odstepy >> (b + 1));
    p.b = klucz.czesc(b, b_koniec - b);
    const unsigned dalej = ~odstepy & (~0u << b_koniec);
    if (dalej == 0) {
      p.fl = klucz.czesc(n, 0);
      return p;
    }
    const std::size_t fl = cechy::najnizszy_bit(dalej);
    p.fl = klucz.czesc(fl, fl + 1 + cechy::najnizszy_bit(odstepy >> (fl + 1)) - fl);
    return p;
  }
#endif
  // A longer key (any key without SSE2): its words as Parser splits at
  // spaces, as parts of it.
  std::size_t j = 0;
  const auto slowo = [&] {
    const std::string_view w = slowa::nastepny(klucz, ' ', ' ', j);
    return w.empty() ? klucz.czesc(n, 0) : klucz.czesc(w.data(), w.size());
  };
  PolaKlucza p;
  p.b = slowo();
  p.fl = slowo();
  return p;
}

}  // namespace reguly
