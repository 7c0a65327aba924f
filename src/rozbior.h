// rozbior: the one split of dialogue lines, for a block of whole lines and
// for a line alone alike, fused with the lookup of each line's command.
//
// A dialogue line splits as Parser splits it at "=": its key is element 0,
// and its command the first word, split at spaces, of element 1. Spaces
// before an element are dropped; an element's first byte is its own,
// whatever it is; a line of fewer than two elements has no command.
//
// The text is padded (slowa::kZapas bytes past its end may be read), holds
// no NUL byte, and is whole lines: each ends in a line feed, a CR right
// before which is not part of the line, except that the last may end with
// the text when a line feed is the byte right after it (as Czytnik gives a
// line alone). Nothing in the text is copied.
//
// Each line is one pass: the key's "=", the command's end and the line's
// end are each found sixteen bytes at a time (slowa.h), and the command is
// looked up as soon as it is found. Bytes that need a second look (spaces
// before an element, a CR, a tab) take a branch off that path.

#ifndef NPC_CHECK_ROZBIOR_H_
#define NPC_CHECK_ROZBIOR_H_

#include <cstddef>
#include <string_view>

#include "cechy.h"
#include "slowa.h"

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

}  // namespace detail

// Goes through the lines of `tekst`, as above, and calls
// zla(key, command, number) (two parts of `tekst` and a std::size_t) for each dialogue line whose
// command `komendy.zawiera(command)` does not hold, in order; the number counts the text's lines
// from 0. How many lines the text has.
template <class Zbior, class Zla>
std::size_t przejdz(slowa::Wyscielony tekst, const Zbior& komendy, Zla&& zla) {
  const char* const t = tekst.data();
  const std::size_t n = tekst.size();
  std::size_t nr = 0;
  for (std::size_t s = 0; s < n; ++nr) {
    // The key: its first byte after any spaces.
    std::size_t ks = s;
    if (!detail::do_elementu(t, ks, n)) {
      s = slowa::do_lf(t, ks) + 1;
      continue;
    }
    const std::size_t rowna = slowa::do_rownej_lub_lf(t, ks + 1);
    if (t[rowna] == '\n') {  // one element
      s = rowna + 1;
      continue;
    }
    // The command: element 1's first byte after any spaces, to a space, an
    // "=" or the line's end. A control byte other than those is part of it.
    std::size_t kk = rowna + 1;
    if (!detail::do_elementu(t, kk, n)) {
      s = slowa::do_lf(t, kk) + 1;
      continue;
    }
    std::size_t ke = slowa::do_granicy(t, kk + 1);
    while (NPC_CHECK_RZADKO(static_cast<unsigned char>(t[ke]) < ' ' && t[ke] != '\n' &&
                            !(t[ke] == '\r' && detail::cr_konca(t, ke, n)))) {
      ke = slowa::do_granicy(t, ke + 1);
    }
    const std::size_t e = t[ke] == '\n' ? ke : slowa::do_lf(t, ke + 1);
    const slowa::Wyscielony komenda = tekst.czesc(kk, ke - kk);
    if (!komendy.zawiera(komenda)) zla(tekst.czesc(ks, rowna - ks), komenda, nr);
    s = e + 1;
  }
  return nr;
}

}  // namespace rozbior

#endif  // NPC_CHECK_ROZBIOR_H_
