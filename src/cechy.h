// cechy: what the compiler and the processor offer beyond standard C++,
// asked in this one place. Each offer is a macro that the fast paths
// (szybko/) test, and each has a standard C++ twin, so that the tool means
// the same whichever is built:
//
//   NPC_CHECK_SSE2            SSE2 vectors, <emmintrin.h> included: GCC and
//                             Clang where __SSE2__ is set, MSVC on x64 (every
//                             x64 processor has SSE2).
//   NPC_CHECK_AVX2            AVX2 vectors (with BMI1 and BMI2), in functions
//                             marked NPC_CHECK_CEL_AVX2 (empty without
//                             them) only, run only where cechy::avx2() says
//                             the processor has them:
//                             GCC and Clang on x86-64, MSVC on x64. The
//                             build itself asks for no more than x86-64.
//   NPC_CHECK_MALOENDIANSKI   the first byte in memory is a word's lowest,
//                             so a word read with memcpy can stand for eight
//                             bytes in a row: GCC and Clang tell the byte
//                             order, and every Windows target is
//                             little-endian.
//
// and, always defined, a function for each operation that has a faster
// spelling on some compilers: najnizszy_bit, iloczyn128, przesun128.
//
// A build with NPC_CHECK_PRZENOSNY defined (CMake's NPC_CHECK_PORTABLE, the
// `portable` preset) asks for none of it: only the standard C++ twins are
// compiled, as an unknown compiler would compile them. CI runs the whole
// suite on that build too, so the twins stay right.

#ifndef NPC_CHECK_CECHY_H_
#define NPC_CHECK_CECHY_H_

#include <cstddef>
#include <cstdint>

#if !defined(NPC_CHECK_PRZENOSNY)

#if defined(__GNUC__) || defined(__clang__)
#define NPC_CHECK_GNU 1
#elif defined(_MSC_VER)
#define NPC_CHECK_MSVC 1
#include <intrin.h>
#endif

#if (defined(NPC_CHECK_GNU) && defined(__SSE2__)) || \
    (defined(NPC_CHECK_MSVC) && (defined(_M_X64) || defined(_M_AMD64)))
#include <emmintrin.h>
#define NPC_CHECK_SSE2 1
#endif

#if defined(NPC_CHECK_SSE2) && (defined(__x86_64__) || defined(NPC_CHECK_MSVC))
#include <immintrin.h>
#define NPC_CHECK_AVX2 1
#if defined(NPC_CHECK_GNU)
#define NPC_CHECK_CEL_AVX2 __attribute__((target("avx2,bmi,bmi2")))
#else
#define NPC_CHECK_CEL_AVX2
#endif
#endif

#if (defined(__BYTE_ORDER__) && defined(__ORDER_LITTLE_ENDIAN__) && \
     __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) ||                  \
    defined(_WIN32)
#define NPC_CHECK_MALOENDIANSKI 1
#endif

#if defined(NPC_CHECK_GNU) && defined(__SIZEOF_INT128__)
#define NPC_CHECK_INT128 1
#elif defined(NPC_CHECK_MSVC) && (defined(_M_X64) || defined(_M_AMD64))
#define NPC_CHECK_MSVC_X64 1
#endif

#endif  // !NPC_CHECK_PRZENOSNY

// A function built for AVX2 where the build has it; a plain one elsewhere.
#if !defined(NPC_CHECK_CEL_AVX2)
#define NPC_CHECK_CEL_AVX2
#endif

// NPC_CHECK_RZADKO(c): c, which is seldom true, for the compiler to lay out
// the common path straight.
#if defined(NPC_CHECK_GNU)
#define NPC_CHECK_RZADKO(c) __builtin_expect(!!(c), 0)
#else
#define NPC_CHECK_RZADKO(c) (c)
#endif

// NPC_CHECK_OSOBNO: a function kept out of the functions that call it,
// rare work that would crowd the registers of a hot loop.
#if defined(NPC_CHECK_GNU)
#define NPC_CHECK_OSOBNO __attribute__((noinline))
#elif defined(NPC_CHECK_MSVC)
#define NPC_CHECK_OSOBNO __declspec(noinline)
#else
#define NPC_CHECK_OSOBNO
#endif

namespace cechy {

// Whether the processor runs AVX2, BMI1 and BMI2, and the system keeps
// their registers; asked once. False in a build without NPC_CHECK_AVX2.
bool avx2();

// The number of the lowest set bit of w, which is not 0.
inline std::size_t najnizszy_bit(std::uint64_t w) {
#if defined(NPC_CHECK_GNU)
  return static_cast<std::size_t>(__builtin_ctzll(w));
#elif defined(NPC_CHECK_MSVC) && (defined(_M_X64) || defined(_M_AMD64) || defined(_M_ARM64))
  unsigned long i;
  _BitScanForward64(&i, w);
  return static_cast<std::size_t>(i);
#else
  // Halving: six steps, whatever w is.
  std::size_t i = 0;
  if ((w & 0xffffffffu) == 0) i += 32, w >>= 32;
  if ((w & 0xffffu) == 0) i += 16, w >>= 16;
  if ((w & 0xffu) == 0) i += 8, w >>= 8;
  if ((w & 0xfu) == 0) i += 4, w >>= 4;
  if ((w & 0x3u) == 0) i += 2, w >>= 2;
  if ((w & 0x1u) == 0) i += 1;
  return i;
#endif
}

// The 128-bit product of a and b: its low half returned, its high half in
// `wysokie`.
inline std::uint64_t iloczyn128(std::uint64_t a, std::uint64_t b, std::uint64_t& wysokie) {
#if defined(NPC_CHECK_INT128)
  __extension__ using u128 = unsigned __int128;
  const u128 r = static_cast<u128>(a) * b;
  wysokie = static_cast<std::uint64_t>(r >> 64);
  return static_cast<std::uint64_t>(r);
#elif defined(NPC_CHECK_MSVC_X64)
  return _umul128(a, b, &wysokie);
#else
  const std::uint64_t al = a & 0xffffffffu, ah = a >> 32, bl = b & 0xffffffffu, bh = b >> 32;
  const std::uint64_t ll = al * bl, lh = al * bh, hl = ah * bl, hh = ah * bh;
  const std::uint64_t srodek = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
  wysokie = hh + (lh >> 32) + (hl >> 32) + (srodek >> 32);
  return (srodek << 32) | (ll & 0xffffffffu);
#endif
}

// The 64 bits from bit s (0 to 63) on of the 128-bit number whose halves
// are `wysokie` and `niskie`.
inline std::uint64_t przesun128(std::uint64_t niskie, std::uint64_t wysokie, unsigned s) {
#if defined(NPC_CHECK_INT128)
  __extension__ using u128 = unsigned __int128;
  return static_cast<std::uint64_t>(((static_cast<u128>(wysokie) << 64) | niskie) >> s);
#elif defined(NPC_CHECK_MSVC_X64)
  return __shiftright128(niskie, wysokie, static_cast<unsigned char>(s));
#else
  return (niskie >> s) | ((wysokie << 1) << (63 - s));
#endif
}

}  // namespace cechy

#endif  // NPC_CHECK_CECHY_H_
