// znaki: characters in names, read as UTF-8 where their bytes are UTF-8,
// else as CP1250: which are invisible, and what two names read as (klucz).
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
// order mark, soft hyphen, ...), a line or paragraph separator, a default
// ignorable code point (variation selectors, the combining grapheme joiner,
// the Hangul fillers, tags, ...) or the braille blank: a character that
// shows as nothing, or moves or hides what follows, so that a name holding
// one can read as another.
bool niewidoczny(char32_t kod);

// `t` without its invisible characters.
std::string bez_niewidocznych(std::string_view t);

// Whether all of `t` is valid UTF-8.
bool poprawne_utf8(std::string_view t);

// `t`, cut from a longer text, without the start of a UTF-8 letter that
// the cut left at its end, when the rest is valid UTF-8; else `t` as it is
// (text in another encoding, whose bytes all stand for letters).
std::string_view do_litery(std::string_view t);

// A name as its user reads it: its bytes as UTF-8 when all of them are
// valid UTF-8, else as CP1250, the code page Polish Windows editors save
// in (a byte CP1250 has no character for comes back as U+DC00 plus the
// byte, equal to nothing else).
std::u32string odczytaj(std::string_view t);

// `t` with each letter followed by a combining mark composed into the one
// letter they make, for the letters of Latin-1 and Latin Extended-A
// ("o" and U+0301 become "ó").
void zloz(std::u32string& t);

// What two names share when they read the same but for the case of their
// letters, their invisible characters, their encoding (UTF-8 or CP1250) and
// how their letters are composed: odczytaj, zloz, without the invisible
// characters, small letters.
std::u32string klucz(std::string_view t);

// How two names of one klucz differ, where their bytes do.
enum class Roznica {
  kKodowanie,  // only in their encoding: the same characters
  kSkladanie,  // only in how their letters are composed
  kInna,       // in case, or invisible characters, or more than one way
};
Roznica roznica(std::string_view a, std::string_view b);

}  // namespace znaki

#endif  // NPC_CHECK_ZNAKI_H_
