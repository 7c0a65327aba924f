// znaki: characters in names, read as UTF-8 where their bytes are UTF-8:
// which are invisible, and which letters are the same but for their case.
// A byte that does not start a valid UTF-8 character stands for itself.
// Nothing here depends on the locale.

#ifndef NPC_CHECK_ZNAKI_H_
#define NPC_CHECK_ZNAKI_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace znaki {

// The valid UTF-8 character at the start of `t` (not empty): its length,
// 1 to 4, with its code point in `kod`; 0 when t[0] starts none (a lone
// continuation byte, an overlong form, a surrogate, past U+10FFFF, cut
// short), with `kod` the byte.
std::size_t utf8(std::string_view t, char32_t& kod);

// Whether `kod` is a format character (Unicode's Cf: zero-width spaces and
// joiners, direction marks, embeddings, overrides and isolates, the byte
// order mark, soft hyphen, ...) or a line or paragraph separator: a
// character that shows as nothing, or moves or hides what follows, so that
// a name holding one can read as another.
bool niewidoczny(char32_t kod);

// `t` without its invisible characters.
std::string bez_niewidocznych(std::string_view t);

// Whether `a` and `b` are the same text but for the case of their letters:
// ASCII, Latin-1 (À–Þ and à–þ, Ÿ and ÿ) and Latin Extended-A (Ą ą, Ć ć, Ę ę,
// Ł ł, Ń ń, Ś ś, Ź ź, Ż ż, Ő ő, Š š, ...), as UTF-8. Bytes that are not
// UTF-8 must be equal.
bool rowne_bez_wielkosci(std::string_view a, std::string_view b);

}  // namespace znaki

#endif  // NPC_CHECK_ZNAKI_H_
