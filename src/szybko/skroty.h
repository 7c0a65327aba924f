// szybko/skroty: the keyed hashes and compares of the command set, a word,
// sixteen or 32 bytes at a time; their plain twin is the compare of two
// names byte for byte, which the tests check them against. Keyed anew for each set, so that no list
// made in advance piles its names into one bucket or one place.
//
// Names are read a word, or sixteen bytes, at a time: a name given as
// padded may have Wyscielony::kZapas (wyscielony.h) bytes past its end read.

#ifndef NPC_CHECK_SZYBKO_SKROTY_H_
#define NPC_CHECK_SZYBKO_SKROTY_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "cechy.h"
#include "szybko/szukanie.h"

namespace skroty {

// Names of up to this many bytes fit a Slot.
inline constexpr std::size_t kKrotka = 32;

struct Klucze {
  std::uint64_t k0, k1, k2;
};

// The product's two halves folded together: every bit of each input moves
// every bit of the result, which no plain multiply does (its low half hangs
// on the inputs' low bits only).
inline std::uint64_t mum(std::uint64_t a, std::uint64_t b) {
  std::uint64_t wysokie;
  const std::uint64_t niskie = cechy::iloczyn128(a, b, wysokie);
  return niskie ^ wysokie;
}

// A name of up to sixteen bytes, as most are: its two words, the second 0
// for up to eight, in one multiply whose halves are folded, with the
// length. Longer: eight bytes at a time, each word taken into the state by
// such a multiply; the last word, masked, with the length. `n` is 1 or
// more.
inline std::uint64_t skrot(const Klucze& k, const char* p, std::size_t n, bool wyscielony) {
  if (n <= 16) {
    std::uint64_t w[2] = {0, 0};
#ifdef NPC_CHECK_SLOWAMI
    if (wyscielony) {
      // Without a branch on n: its first n bytes, the rest cleared.
      const char* m = reinterpret_cast<const char*>(szybko::kMaskaDlugosci) + 32 - n;
      w[0] = szybko::slowo(p) & szybko::slowo(m);
      w[1] = szybko::slowo(p + 8) & szybko::slowo(m + 8);
    } else {
      std::memcpy(w, p, n);
    }
#else
    std::memcpy(w, p, n);
#endif
    return mum(w[0] ^ k.k1, w[1] ^ k.k2 ^ n);
  }
  std::uint64_t h = k.k0;
  std::size_t i = 0;
  for (; n - i > 8; i += 8) h = mum(szybko::slowo(p + i) ^ k.k1, h ^ k.k2);
  const std::size_t reszta = n - i;  // 1 to 8
  std::uint64_t t = 0;
#ifdef NPC_CHECK_SLOWAMI
  if (wyscielony) {
    t = szybko::slowo(p + i) & (~std::uint64_t{0} >> (8 * (8 - reszta)));
  } else {
    std::memcpy(&t, p + i, reszta);
  }
#else
  (void)wyscielony;
  std::memcpy(&t, p + i, reszta);
#endif
  return mum(t ^ k.k2, h ^ n ^ k.k1);
}

// Whether the n bytes at a and b are the same; both padded.
inline bool rowne_wyscielone(const char* a, const char* b, std::size_t n) {
#ifdef NPC_CHECK_SLOWAMI
  std::size_t i = 0;
  for (; n - i > 8; i += 8) {
    if (szybko::slowo(a + i) != szybko::slowo(b + i)) return false;
  }
  const std::uint64_t roznica = szybko::slowo(a + i) ^ szybko::slowo(b + i);
  return (roznica & (~std::uint64_t{0} >> (8 * (8 - (n - i))))) == 0;
#else
  return std::memcmp(a, b, n) == 0;
#endif
}

// Whether the n bytes at a and b are the same, neither padded: a word at a
// time, the last word overlapping the one before it, as a name is a few words at most.
inline bool rowne_bajty(const char* a, const char* b, std::size_t n) {
  const auto slowo = [](const char* p, std::size_t ile) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, ile);
    return w;
  };
  if (n < 4) {
    for (std::size_t i = 0; i < n; ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }
  if (n < 8) return slowo(a, 4) == slowo(b, 4) && slowo(a + n - 4, 4) == slowo(b + n - 4, 4);
  if (n <= 16) return slowo(a, 8) == slowo(b, 8) && slowo(a + n - 8, 8) == slowo(b + n - 8, 8);
  for (std::size_t i = 0; i + 8 < n; i += 8) {
    if (slowo(a + i, 8) != slowo(b + i, 8)) return false;
  }
  return slowo(a + n - 8, 8) == slowo(b + n - 8, 8);
}

// A short name as the short names' table holds it: its bytes, then zero
// bytes. As no name holds a NUL byte, equal slots are equal names. With
// SSE2, two registers of sixteen bytes, which are masked, hashed and
// compared without going through the general registers.
//
// nh is the NH hash of the slot's eight 32-bit words: each pair with its
// keys added, multiplied, and the products summed. Two names that differ
// have the same sum for at most one in 2^32 of the keys.
#ifdef NPC_CHECK_SSE2
struct Slot {
  __m128i a, b;
};
struct KluczeNh {
  __m128i a, b;
};
inline void jako_slot(const char* p, std::size_t n, Slot& s) {
  const unsigned char* m = szybko::kMaskaDlugosci + kKrotka - n;
  s.a = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(m)));
  s.b = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)),
                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + 16)));
}
inline bool rowne(const Slot& x, const Slot& y) {
  return _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x.a, y.a), _mm_cmpeq_epi8(x.b, y.b))) ==
         0xFFFF;
}
// A free place: no name starts with a NUL byte.
inline bool pusta(const Slot& x) {
  return (_mm_movemask_epi8(_mm_cmpeq_epi8(x.a, _mm_setzero_si128())) & 1) != 0;
}
inline KluczeNh klucze_nh(const std::uint32_t (&k)[8]) {
  return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(k)),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(k + 4))};
}
// NH's two products of sixteen bytes with their keys, one to each half of
// a register, and the sum of a register's halves.
inline __m128i iloczyny_nh(__m128i s, __m128i k) {
  const __m128i a = _mm_add_epi32(s, k);
  return _mm_mul_epu32(a, _mm_shuffle_epi32(a, _MM_SHUFFLE(3, 3, 1, 1)));
}
inline std::uint64_t suma_polowek(__m128i x) {
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_add_epi64(x, _mm_unpackhi_epi64(x, x))));
}
inline std::uint64_t nh(const Slot& s, const KluczeNh& k) {
  return suma_polowek(_mm_add_epi64(iloczyny_nh(s.a, k.a), iloczyny_nh(s.b, k.b)));
}

// A name of 1 to 16 bytes as the table of such names holds it, inline: its
// bytes, then zero bytes; all zero for a free place. nh16 is nh over its
// four 32-bit words.
struct Szesnastka {
  __m128i v;
};
inline Szesnastka jako_szesnastke(const char* p, std::size_t n) {
  return {_mm_and_si128(
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(szybko::kMaskaDlugosci + kKrotka - n)))};
}
inline bool rowne(const Szesnastka& x, const Szesnastka& y) {
  return _mm_movemask_epi8(_mm_cmpeq_epi8(x.v, y.v)) == 0xFFFF;
}
inline bool pusta(const Szesnastka& x) {
  return _mm_movemask_epi8(_mm_cmpeq_epi8(x.v, _mm_setzero_si128())) == 0xFFFF;
}
inline std::uint64_t nh16(const Szesnastka& s, const KluczeNh& k) {
  return suma_polowek(iloczyny_nh(s.v, k.a));
}

#if defined(NPC_CHECK_AVX2)
// A Slot, its nh and its compare, as above, in one register of 32 bytes.
// Run only where cechy::avx2() says so.
namespace avx2 {
struct Slot {
  __m256i v;
};
NPC_CHECK_CEL_AVX2 inline Slot jako_slot(const char* p, std::size_t n) {
  return {_mm256_and_si256(
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(szybko::kMaskaDlugosci + kKrotka - n)))};
}
NPC_CHECK_CEL_AVX2 inline std::uint64_t nh(const Slot& s, const KluczeNh& k) {
  const __m256i a = _mm256_add_epi32(s.v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&k)));
  const __m256i x = _mm256_mul_epu32(a, _mm256_shuffle_epi32(a, _MM_SHUFFLE(3, 3, 1, 1)));
  return suma_polowek(_mm_add_epi64(_mm256_castsi256_si128(x), _mm256_extracti128_si256(x, 1)));
}
NPC_CHECK_CEL_AVX2 inline bool rowne(const skroty::Slot& x, const Slot& y) {
  const __m256i e = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&x));
  return _mm256_movemask_epi8(_mm256_cmpeq_epi8(e, y.v)) == -1;
}
}  // namespace avx2
#endif
#else
struct Slot {
  std::uint64_t w[4];
};
struct KluczeNh {
  std::uint32_t k[8];
};
inline void jako_slot(const char* p, std::size_t n, Slot& s) {
  szybko::wypelnione(p, n, s.w);
}
inline bool rowne(const Slot& x, const Slot& y) {
  return ((x.w[0] ^ y.w[0]) | (x.w[1] ^ y.w[1]) | (x.w[2] ^ y.w[2]) | (x.w[3] ^ y.w[3])) == 0;
}
inline bool pusta(const Slot& x) {
  return x.w[0] == 0;
}
inline KluczeNh klucze_nh(const std::uint32_t (&k)[8]) {
  KluczeNh w;
  std::memcpy(w.k, k, sizeof(w.k));
  return w;
}
// NH over the first `slow` words of w.
inline std::uint64_t nh_slow(const std::uint64_t* w, int slow, const KluczeNh& k) {
  std::uint64_t h = 0;
  for (int i = 0; i < slow; ++i) {
    const std::uint32_t lo = static_cast<std::uint32_t>(w[i]) + k.k[2 * i];
    const std::uint32_t hi = static_cast<std::uint32_t>(w[i] >> 32) + k.k[2 * i + 1];
    h += static_cast<std::uint64_t>(lo) * hi;
  }
  return h;
}
inline std::uint64_t nh(const Slot& s, const KluczeNh& k) {
  return nh_slow(s.w, 4, k);
}

struct Szesnastka {
  std::uint64_t w[2];
};
inline Szesnastka jako_szesnastke(const char* p, std::size_t n) {
  std::uint64_t w[4];
  szybko::wypelnione(p, n, w);
  return {{w[0], w[1]}};
}
inline bool rowne(const Szesnastka& x, const Szesnastka& y) {
  return ((x.w[0] ^ y.w[0]) | (x.w[1] ^ y.w[1])) == 0;
}
inline bool pusta(const Szesnastka& x) {
  return (x.w[0] | x.w[1]) == 0;
}
inline std::uint64_t nh16(const Szesnastka& s, const KluczeNh& k) {
  return nh_slow(s.w, 2, k);
}
#endif

// The Slot's spelling for functions built for AVX2 (NPC_CHECK_CEL_AVX2):
// one register of 32 bytes where the build has AVX2, the Slot above where
// it has not.
#if defined(NPC_CHECK_AVX2)
namespace najszerzej = avx2;
#else
namespace najszerzej {
using Slot = skroty::Slot;
inline Slot jako_slot(const char* p, std::size_t n) {
  Slot s;
  skroty::jako_slot(p, n, s);
  return s;
}
using skroty::nh;
using skroty::rowne;
}  // namespace najszerzej
#endif

// A name of n bytes (padded) as the place of either table holds it.
inline void jako(const char* p, std::size_t n, Szesnastka& s) {
  s = jako_szesnastke(p, n);
}
inline void jako(const char* p, std::size_t n, Slot& s) {
  jako_slot(p, n, s);
}

}  // namespace skroty

#endif  // NPC_CHECK_SZYBKO_SKROTY_H_
