// slowa: scanning text a word (eight bytes) at a time, for the scans that
// every line goes through: splitting, and the split of a dialogue line.
// Where the byte order does not allow it, a byte at a time. Never reads
// outside the text it is given, and the padding after it where a function
// asks for a padded text.

#ifndef NPC_CHECK_SLOWA_H_
#define NPC_CHECK_SLOWA_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Sixteen bytes at a time where the compiler offers SSE2 (cechy.h).
#include "cechy.h"

class Czytnik;

namespace slowa {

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

// The first position from j on, below n, that holds `sep`, `sep2` or a NUL;
// n when none does. Reads a word at a time where the byte order allows.
inline std::size_t koniec_elementu(const char* t, std::size_t j, std::size_t n, unsigned char sep,
                                   unsigned char sep2) {
#ifdef NPC_CHECK_SLOWAMI
  const std::uint64_t wzor = kJedynki * sep;
  const std::uint64_t wzor2 = kJedynki * sep2;
  while (j < n) {
    std::uint64_t w;
    if (n - j >= 8) {
      w = slowo(t + j);
    } else if (n >= 8) {
      // The last eight bytes, shifted so that t[j] comes first; the zero
      // bytes shifted in stand for the end of the text.
      w = slowo(t + n - 8) >> (8 * (8 - (n - j)));
    } else {
      break;  // a text shorter than a word
    }
    const std::uint64_t z = zera(w) | zera(w ^ wzor) | zera(w ^ wzor2);
    if (z != 0) return std::min(j + najnizszy_bajt(z), n);
    j += 8;
  }
#endif
  while (j < n && static_cast<unsigned char>(t[j]) != sep &&
         static_cast<unsigned char>(t[j]) != sep2 && t[j] != '\0') {
    ++j;
  }
  return j;
}

// How many readable bytes a padded text has past its end, so that a word,
// sixteen bytes or a 64-byte window may be read at any of its positions.
// Czytnik's lines are padded.
inline constexpr std::size_t kZapas = 64;

// Wyscielony: a view of text after which kZapas more bytes may be read
// (they are not part of it), so that it may be scanned many bytes at a
// time. Only what owns such room makes one: Czytnik, of its lines and
// blocks, and Wyscielenie, a padded copy. A part of one is one too, as what
// follows the part is the rest of the text and then the room after it.
class Wyscielony {
 public:
  Wyscielony() = default;  // empty, with room of its own after it
  const char* data() const { return p_; }
  std::size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  operator std::string_view() const { return std::string_view(p_, n_); }
  // The n bytes from `od` on, all inside it.
  Wyscielony czesc(std::size_t od, std::size_t n) const { return Wyscielony(p_ + od, n); }
  Wyscielony czesc(const char* od, std::size_t n) const { return Wyscielony(od, n); }

 private:
  friend class ::Czytnik;
  friend class Wyscielenie;
  Wyscielony(const char* p, std::size_t n) : p_(p), n_(n) {}
  static constexpr char kPusty[kZapas] = {'\n'};

  const char* p_ = kPusty;
  std::size_t n_ = 0;
};

// A copy of a text with room after it: a line feed, as after a line that
// Czytnik gives, then `reszta`, repeated, such bytes as would be taken for
// more of the text if they were read as part of it.
class Wyscielenie {
 public:
  explicit Wyscielenie(std::string_view tekst, std::string_view reszta = "\n")
      : tekst_(tekst), n_(tekst.size()) {
    tekst_ += '\n';
    for (std::size_t i = 1; i < kZapas; ++i) tekst_ += reszta[i % reszta.size()];
  }
  Wyscielony widok() const { return Wyscielony(tekst_.data(), n_); }

 private:
  std::string tekst_;
  std::size_t n_;
};

// The next element of t at or after position j, as Parser splits: spaces
// (and NULs) before it are skipped, its first byte joins it whatever it
// is, and it ends at `sep`, `sep2` or a NUL, which belongs to no element.
// Moves j past its end; empty when there is no element. Inline, as every
// list line and every bad line's key is split with it.
inline std::string_view nastepny(std::string_view t, char sep, char sep2, std::size_t& j) {
  const std::size_t n = t.size();
  while (j < n && (t[j] == ' ' || t[j] == '\0')) ++j;
  if (j >= n) return std::string_view();
  const std::size_t start = j;
  const std::size_t end = koniec_elementu(t.data(), j + 1, n, static_cast<unsigned char>(sep),
                                          static_cast<unsigned char>(sep2));
  j = end + 1;
  return std::string_view(t.data() + start, end - start);
}

// The dialogue scan's three searches (rozbior.h). Each looks from
// position p of a padded text for the first byte of its kind and gives its
// position; a line feed must come at or right after the text's end, which
// stops every search there, so that none reads past the padding. Written
// a byte at a time, a word at a time where the byte order allows, and
// sixteen bytes at a time with SSE2; do_* is the fastest the build has.
//  - rownej_lub_lf: an "=" or a line feed;
//  - lf: a line feed;
//  - granicy: where a command may end, an "=" or a byte up to the space
//    (the space, the line feed, the CR before one, and the other control
//    bytes, which the caller tells apart).
namespace bajtami {
inline std::size_t do_rownej_lub_lf(const char* t, std::size_t p) {
  while (t[p] != '=' && t[p] != '\n') ++p;
  return p;
}
inline std::size_t do_lf(const char* t, std::size_t p) {
  while (t[p] != '\n') ++p;
  return p;
}
inline std::size_t do_granicy(const char* t, std::size_t p) {
  while (static_cast<unsigned char>(t[p]) > ' ' && t[p] != '=') ++p;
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

}  // namespace slowa

#endif  // NPC_CHECK_SLOWA_H_
