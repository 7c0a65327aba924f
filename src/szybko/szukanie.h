// szybko/szukanie: the searches that every dialogue line goes through,
// spelt a byte, a word (eight bytes) or sixteen bytes at a time, and the
// 32-byte window of masks where the processor has AVX2. Each is the fast
// twin of the byte classes of reguly.h, and the tests check each spelling
// against the plain one (bajtami), every byte value at every position of
// its window. Reads a padded text (wyscielony.h) past its end, never past
// its padding.

#ifndef NPC_CHECK_SZYBKO_SZUKANIE_H_
#define NPC_CHECK_SZYBKO_SZUKANIE_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "cechy.h"
#include "reguly.h"

namespace szybko {

inline std::uint64_t slowo(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// The number of the lowest set bit of w, which is not 0.
inline std::size_t najnizszy_bit(std::uint64_t w) {
  return cechy::najnizszy_bit(w);
}

#if defined(NPC_CHECK_MALOENDIANSKI)
#define NPC_CHECK_SLOWAMI 1
// Eight bytes at a time, for the scans that every line goes through.
inline constexpr std::uint64_t kJedynki = 0x0101010101010101ull;
inline constexpr std::uint64_t kGorne = 0x8080808080808080ull;

// A flag in the top bit of each byte of w that is zero. Flags above the
// first zero byte may be false; the lowest flag is always right.
inline std::uint64_t zera(std::uint64_t w) {
  return (w - kJedynki) & ~w & kGorne;
}

// The byte number of the lowest flag in z, which is not 0.
inline std::size_t najnizszy_bajt(std::uint64_t z) {
  return najnizszy_bit(z) / 8;
}
#endif

// The dialogue scan's three searches (szybko/rozbior.h). Each looks from
// position p of a padded text for the first byte of its kind and gives its
// position; a line feed must come at or right after the text's end, which
// stops every search there, so that none reads past the padding. Written
// a byte at a time, a word at a time where the byte order allows, and
// sixteen bytes at a time with SSE2; do_* is the fastest the build has.
//  - rownej_lub_lf: the separator or a line feed;
//  - lf: a line feed;
//  - granicy: a byte where a command may end (`granica`), which the
//    caller tells apart: the space, the separator, the line feed, the CR
//    before one, and the other control bytes.
// The plain spelling, from the bytes of reguly.h, is the one the others
// are checked against.

// Every byte up to the space, and the separator: a superset of the bytes
// that end a word or an element, or the line.
constexpr bool granica(unsigned char c) {
  return c <= ' ' || c == static_cast<unsigned char>(reguly::kRozdzielacz);
}

namespace bajtami {
inline std::size_t do_rownej_lub_lf(const char* t, std::size_t p) {
  while (t[p] != reguly::kRozdzielacz && t[p] != reguly::kKoniecLinii) ++p;
  return p;
}
inline std::size_t do_lf(const char* t, std::size_t p) {
  while (t[p] != reguly::kKoniecLinii) ++p;
  return p;
}
inline std::size_t do_granicy(const char* t, std::size_t p) {
  while (!granica(static_cast<unsigned char>(t[p]))) ++p;
  return p;
}
}  // namespace bajtami

#if defined(NPC_CHECK_SLOWAMI)
namespace slowami {
// A flag in the top bit of each byte of w below `b` (at most 0x80). As
// with zera, only the lowest flag is always right.
inline std::uint64_t ponizej(std::uint64_t w, unsigned char b) {
  return (w - kJedynki * b) & ~w & kGorne;
}
template <class Flagi>
inline std::size_t szukaj(const char* t, std::size_t p, Flagi flagi) {
  for (;; p += 8) {
    const std::uint64_t z = flagi(slowo(t + p));
    if (z != 0) return p + najnizszy_bajt(z);
  }
}
inline std::size_t do_rownej_lub_lf(const char* t, std::size_t p) {
  return szukaj(t, p, [](std::uint64_t w) {
    return zera(w ^ (kJedynki * '=')) | zera(w ^ (kJedynki * '\n'));
  });
}
inline std::size_t do_lf(const char* t, std::size_t p) {
  return szukaj(t, p, [](std::uint64_t w) { return zera(w ^ (kJedynki * '\n')); });
}
inline std::size_t do_granicy(const char* t, std::size_t p) {
  return szukaj(t, p,
                [](std::uint64_t w) { return ponizej(w, ' ' + 1) | zera(w ^ (kJedynki * '=')); });
}
}  // namespace slowami
#endif

#if defined(NPC_CHECK_SSE2)
namespace sse2 {
template <class Bajty>
inline std::size_t szukaj(const char* t, std::size_t p, Bajty bajty) {
  for (;; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + p));
    const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(bajty(v)));
    if (m != 0) return p + najnizszy_bit(m);
  }
}
inline std::size_t do_rownej_lub_lf(const char* t, std::size_t p) {
  return szukaj(t, p, [](__m128i v) {
    return _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('=')),
                        _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
  });
}
inline std::size_t do_lf(const char* t, std::size_t p) {
  return szukaj(t, p, [](__m128i v) { return _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')); });
}
inline std::size_t do_granicy(const char* t, std::size_t p) {
  return szukaj(t, p, [](__m128i v) {
    // Unsigned "at most a space": the byte is its minimum with the space.
    return _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(' ')), v),
                        _mm_cmpeq_epi8(v, _mm_set1_epi8('=')));
  });
}
}  // namespace sse2
#endif

#if defined(NPC_CHECK_AVX2)
// The masks of the 32 bytes from p, for the scan's common path: for each
// kind of byte it looks for, bit i is set when byte i is of that kind.
// Run only where cechy::avx2() says so.
struct Okno {
  std::uint32_t rowna_lub_lf;  // an "=" or a line feed
  std::uint32_t granice;       // an "=" or a byte up to the space
  std::uint32_t lf;            // a line feed
};
namespace avx2 {
NPC_CHECK_CEL_AVX2 inline Okno okno(const char* p) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i rowna = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('='));
  const __m256i lf = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n'));
  // Unsigned "at most a space": the byte is its minimum with the space.
  const __m256i do_spacji = _mm256_cmpeq_epi8(_mm256_min_epu8(v, _mm256_set1_epi8(' ')), v);
  return {static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(rowna, lf))),
          static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(do_spacji, rowna))),
          static_cast<std::uint32_t>(_mm256_movemask_epi8(lf))};
}
// The NUL bytes of the 32 bytes from p.
NPC_CHECK_CEL_AVX2 inline std::uint32_t nul(const char* p) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  return static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_setzero_si256())));
}
// Whether a NUL byte is among the first n bytes from p: n below 32, and
// below 64.
NPC_CHECK_CEL_AVX2 inline bool nul_przed(const char* p, std::size_t n) {
  return _bzhi_u32(nul(p), static_cast<unsigned>(n)) != 0;
}
NPC_CHECK_CEL_AVX2 inline bool nul_przed_64(const char* p, std::size_t n) {
  const std::uint64_t zera = nul(p) | std::uint64_t{nul(p + 32)} << 32;
  return _bzhi_u64(zera, static_cast<unsigned>(n)) != 0;
}
}  // namespace avx2
#endif

#if defined(NPC_CHECK_SSE2)
namespace najszybciej = sse2;
#elif defined(NPC_CHECK_SLOWAMI)
namespace najszybciej = slowami;
#else
namespace najszybciej = bajtami;
#endif
using najszybciej::do_granicy;
using najszybciej::do_lf;
using najszybciej::do_rownej_lub_lf;

// 32 bytes of 0xFF, then 32 of 0: the 32 bytes from kMaskaDlugosci +
// 32 - n keep the first n bytes of what they are ANDed with, and clear the
// rest.
inline constexpr unsigned char kMaskaDlugosci[64] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The first n (at most 32) bytes of a padded text as four words, zero
// bytes after them, without a branch on n.
inline void wypelnione(const char* p, std::size_t n, std::uint64_t (&w)[4]) {
  const char* m = reinterpret_cast<const char*>(kMaskaDlugosci) + 32 - n;
  for (std::size_t i = 0; i < 4; ++i) w[i] = slowo(p + 8 * i) & slowo(m + 8 * i);
}

}  // namespace szybko

#endif  // NPC_CHECK_SZYBKO_SZUKANIE_H_
