// szybko/pola: the key's two words (reguly::pola) of a key of up to
// sixteen bytes, as most are, read in one go where the compiler offers
// SSE2: the fast twin of reguly::pola, which any other key goes through.

#ifndef NPC_CHECK_SZYBKO_POLA_H_
#define NPC_CHECK_SZYBKO_POLA_H_

#include <cstddef>

#include "cechy.h"
#include "reguly.h"
#include "wyscielony.h"

namespace szybko {

// reguly::pola(klucz), reading up to sixteen bytes from its start.
inline reguly::PolaKlucza pola(Wyscielony klucz) {
#ifdef NPC_CHECK_SSE2
  const std::size_t n = klucz.size();
  if (n <= 16) {
    // Its spaces and NULs, and every place past its end, as bits of one
    // mask (the padding after it may be read). A space or a NUL is a byte
    // with no bit set but 0x20's.
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(klucz.data()));
    const unsigned odstepy = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
                                 _mm_and_si128(v, _mm_set1_epi8(~0x20)), _mm_setzero_si128()))) |
                             (~0u << n);
    if (~odstepy == 0) return {{n, 0}, {n, 0}};  // only spaces
    reguly::PolaKlucza p;
    const std::size_t b = cechy::najnizszy_bit(~odstepy);
    const std::size_t b_koniec = b + 1 + cechy::najnizszy_bit(odstepy >> (b + 1));
    p.b = {b, b_koniec - b};
    const unsigned dalej = ~odstepy & (~0u << b_koniec);
    if (dalej == 0) {
      p.fl = {n, 0};
      return p;
    }
    const std::size_t fl = cechy::najnizszy_bit(dalej);
    p.fl = {fl, 1 + cechy::najnizszy_bit(odstepy >> (fl + 1))};
    return p;
  }
#endif
  return reguly::pola(klucz);
}

}  // namespace szybko

#endif  // NPC_CHECK_SZYBKO_POLA_H_
