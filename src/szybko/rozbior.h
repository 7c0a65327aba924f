// szybko/rozbior: the split of dialogue lines, for a block of whole lines
// and for a line alone alike, fused with the lookup of each line's
// command: the fast twin of reguly::linia_dialogu over every line of a
// text (reguly::linia), which the tests check it against.
//
// The text is padded (wyscielony.h) and is
// whole lines: each ends in a line feed, a CR right before which is not
// part of the line, except that the last may end with the text when a line
// feed is the byte right after it (as Czytnik gives a line alone). A line
// that holds a NUL byte is the line up to it, as Czytnik gives such a line
// alone. Nothing in the text is copied, but such a line.
//
// Each line is one pass: the key's "=", the command's end and the line's
// end are found either from one window of masks of the line's first 32 or
// 64 bytes (where the processor has AVX2) or each sixteen bytes at a time
// (szybko/szukanie.h), and the command is looked up as soon as it is found. Bytes
// that need a second look (spaces before an element, a CR, a tab) take a
// branch off that path.

#ifndef NPC_CHECK_SZYBKO_ROZBIOR_H_
#define NPC_CHECK_SZYBKO_ROZBIOR_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "cechy.h"
#include "reguly.h"
#include "szybko/pola.h"
#include "szybko/szukanie.h"
#include "wyscielony.h"

namespace szybko {
namespace rozbior {

namespace detail {

// Whether the byte at i, a CR, is the one before the line feed that ends
// its line: a line feed follows it inside the text.
inline bool cr_konca(const char* t, std::size_t i, std::size_t n) {
  return t[i + 1] == '\n' && i + 1 < n;
}

// Moves i, where an element may start, past the spaces before it. False
// when the line ends there instead (its line feed, or the CR before it).
// Most elements start at once, which the first test tells.
inline bool do_elementu(const char* t, std::size_t& i, std::size_t n) {
  if (NPC_CHECK_RZADKO(static_cast<unsigned char>(t[i]) <= ' ')) {
    while (t[i] == ' ') ++i;
    const char c = t[i];
    return !(c == '\n' || (c == '\r' && cr_konca(t, i, n)));
  }
  return true;
}

// One line from s, whatever its bytes: calls zla as below when it is a
// dialogue line whose command the set does not hold. Where the next line
// starts.
template <class Zbior, class Zla>
std::size_t linia_dialogu(Wyscielony tekst, std::size_t s, std::size_t nr, const Zbior& komendy,
                          Zla& zla) {
  const char* const t = tekst.data();
  const std::size_t n = tekst.size();
  // The key: its first byte after any spaces.
  std::size_t ks = s;
  if (!do_elementu(t, ks, n)) return do_lf(t, ks) + 1;
  const std::size_t rowna = do_rownej_lub_lf(t, ks + 1);
  if (t[rowna] == '\n') return rowna + 1;  // one element
  // The command: element 1's first byte after any spaces, to a space, an
  // "=" or the line's end. A control byte other than those is part of it.
  std::size_t kk = rowna + 1;
  if (!do_elementu(t, kk, n)) return do_lf(t, kk) + 1;
  std::size_t ke = do_granicy(t, kk + 1);
  while (NPC_CHECK_RZADKO(static_cast<unsigned char>(t[ke]) < ' ' && t[ke] != '\n' &&
                          !(t[ke] == '\r' && cr_konca(t, ke, n)))) {
    ke = do_granicy(t, ke + 1);
  }
  const std::size_t e = t[ke] == '\n' ? ke : do_lf(t, ke + 1);
  const Wyscielony komenda = tekst.czesc(kk, ke - kk);
  if (!komendy.zawiera(komenda)) zla(tekst.czesc(ks, rowna - ks), komenda, nr);
  return e + 1;
}

// The line from s, which holds a NUL byte at `nul` and ends at e: the line
// up to it, alone, as a copy. Out of line, as such lines are rare.
template <class Zbior, class Zla>
NPC_CHECK_OSOBNO std::size_t linia_ucieta(Wyscielony tekst, std::size_t s, const char* nul,
                                          std::size_t e, std::size_t nr, const Zbior& komendy,
                                          Zla& zla) {
  const char* const t = tekst.data() + s;
  const Wyscielenie ucieta(std::string_view(t, static_cast<std::size_t>(nul - t)));
  linia_dialogu(ucieta.widok(), 0, nr, komendy, zla);
  return e + 1;
}

// The same as linia for a line that may hold a NUL byte.
template <class Zbior, class Zla>
std::size_t linia_do_nul(Wyscielony tekst, std::size_t s, std::size_t nr, const Zbior& komendy,
                         Zla& zla) {
  const char* const t = tekst.data();
  const std::size_t e = do_lf(t, s);
  const void* nul = std::memchr(t + s, '\0', e - s);
  if (nul == nullptr) return linia_dialogu(tekst, s, nr, komendy, zla);
  return linia_ucieta(tekst, s, static_cast<const char*>(nul), e, nr, komendy, zla);
}

}  // namespace detail

// Goes through the lines of `tekst`, as above, and calls
// zla(key, command, number) for each dialogue line whose command
// `komendy.zawiera(command)` does not hold, in order: two parts of `tekst`
// (or of a line's copy), valid until the call returns, and the line's
// number, counting the text's lines from 0. How many lines the text has.
//
// po_linii takes each line through detail::linia_dialogu: three searches of
// sixteen bytes at a time. oknami, where the processor has AVX2, reads the
// 32 or 64 bytes from each line's start at once (Okno), and the
// masks tell where its line feed, its "=" and its command's end are: a line
// whose key starts at once and has its "=" in the first 32 bytes, whose
// command starts right after the "=" and ends at a space, an "=", a line
// feed or the CR before one, and which ends inside them, as nearly every
// line does. Any other goes through detail::linia_dialogu, searched for a NUL byte
// first where the window cannot tell it has none. linie_dialogu is the fastest
// this processor runs.
template <class Zbior, class Zla>
std::size_t po_linii(Wyscielony tekst, const Zbior& komendy, Zla&& zla) {
  std::size_t nr = 0;
  if (std::memchr(tekst.data(), '\0', tekst.size()) == nullptr) {
    for (std::size_t s = 0; s < tekst.size(); ++nr)
      s = detail::linia_dialogu(tekst, s, nr, komendy, zla);
  } else {
    for (std::size_t s = 0; s < tekst.size(); ++nr) {
      s = detail::linia_do_nul(tekst, s, nr, komendy, zla);
    }
  }
  return nr;
}

#if defined(NPC_CHECK_AVX2)
namespace detail {
// The set's own lookup for AVX2 where it has one.
template <class Zbior>
NPC_CHECK_CEL_AVX2 auto zawiera_avx2(const Zbior& z, Wyscielony n, int)
    -> decltype(z.zawiera_avx2(n)) {
  return z.zawiera_avx2(n);
}
template <class Zbior>
NPC_CHECK_CEL_AVX2 bool zawiera_avx2(const Zbior& z, Wyscielony n, long) {
  return z.zawiera(n);
}
}  // namespace detail

template <class Zbior, class Zla>
NPC_CHECK_CEL_AVX2 std::size_t oknami(Wyscielony tekst, const Zbior& komendy, Zla&& zla) {
  const char* const t = tekst.data();
  const char* const koniec = t + tekst.size();
  std::size_t nr = 0;
  // The long way for the line at p, whose line feed is the lowest bit of
  // lf, when lf is not 0: a line the window shows to hold no NUL byte is
  // split as it is.
  const auto dlugo = [&](const char* p, std::uint64_t lf) NPC_CHECK_CEL_AVX2 {
    const std::size_t s = static_cast<std::size_t>(p - t);
    if (lf != 0 && !avx2::nul_przed_64(p, cechy::najnizszy_bit(lf))) {
      return t + detail::linia_dialogu(tekst, s, nr, komendy, zla);
    }
    return t + detail::linia_do_nul(tekst, s, nr, komendy, zla);
  };
  for (const char* p = t; p < koniec; ++nr) {
    // The window from the line's start, 64 bytes when 32 hold no line feed.
    Okno o = avx2::okno(p);
    std::uint64_t rowna_lub_lf = o.rowna_lub_lf, granice = o.granice, lf = o.lf;
    if (NPC_CHECK_RZADKO(lf == 0)) {
      // The key's "=" is among the first 32 bytes, or the line goes the
      // long way (lf stays 0); of the next 32, only their line feeds and
      // word ends count.
      if (rowna_lub_lf != 0) {
        o = avx2::okno(p + 32);
        granice |= std::uint64_t{o.granice} << 32;
        lf = std::uint64_t{o.lf} << 32;
      }
    }
    // The key's first byte, above the space and not an "=", is its own;
    // its "=" is the first "=" or line feed after it, at the line's end
    // when it has none.
    if (NPC_CHECK_RZADKO(lf == 0 || (granice & 1) != 0)) {
      p = dlugo(p, lf);
      continue;
    }
    const std::size_t e = cechy::najnizszy_bit(lf);  // the line's end
    const std::size_t r = cechy::najnizszy_bit(rowna_lub_lf);
    if (r == e) {  // one element
      p += e + 1;
      continue;
    }
    // The command starts right after the "=" with a byte above the space
    // that is not an "=" (the line feed is not); it ends at the next "=" or
    // byte up to the space, which must end it: a space, an "=", the line
    // feed, or a CR right before the line feed inside the text.
    const std::size_t kk = r + 1;  // at most e
    if (NPC_CHECK_RZADKO(((granice >> kk) & 1) != 0)) {
      p = dlugo(p, lf);
      continue;
    }
    const std::size_t ke = kk + 1 + cechy::najnizszy_bit(granice >> (kk + 1));  // at most e
    const char c = p[ke];
    // Most often a space, which is told first.
    if (c != ' ' && NPC_CHECK_RZADKO(c != '=' && c != '\n' &&
                                     !(c == '\r' && p[ke + 1] == '\n' && p + ke + 1 < koniec))) {
      p = dlugo(p, lf);
      continue;
    }
    const Wyscielony komenda = tekst.czesc(p + kk, ke - kk);
    // A NUL byte cuts the line: before the command's end, only in the key,
    // which leaves it one element; after, it changes nothing.
    if (!detail::zawiera_avx2(komendy, komenda, 0) && !avx2::nul_przed(p, r)) {
      zla(tekst.czesc(p, r), komenda, nr);
    }
    p += e + 1;
  }
  return nr;
}
#endif

template <class Zbior, class Zla>
std::size_t linie_dialogu(Wyscielony tekst, const Zbior& komendy, Zla&& zla) {
#if defined(NPC_CHECK_AVX2)
  if (cechy::avx2()) return oknami(tekst, komendy, zla);
#endif
  return po_linii(tekst, komendy, zla);
}

}  // namespace rozbior
}  // namespace szybko

#endif  // NPC_CHECK_SZYBKO_ROZBIOR_H_
