// Parser: one text, split into elements at a separator character.
//
// Splitting walks the text once. Spaces before an element are skipped; an
// element ends at the separator (which belongs to no element) or at the end
// of the text. A separator met while no element is open does not split: it
// becomes the first byte of a new element. So, with "=":
//   ' a = b '  ->  'a ', 'b '      'a==b'  ->  'a', '=b'      '='  ->  '='
// and with " ", runs of spaces separate words and no element is ever empty.
// A NUL byte ends an element like the separator but never opens one.
//
// Element numbers count from 0; positions are byte offsets into the text.
// Asking for an element number outside 0 .. ilosc_el() - 1 is the caller's
// fault and is not checked.
//
// A Parser is neither copied nor assigned from another Parser.

#ifndef NPC_CHECK_PARSER_H_
#define NPC_CHECK_PARSER_H_

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

class Parser {
 public:
  Parser();
  ~Parser();
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  // Stores a copy of `t` as the text and splits it at the current separator.
  void ustaw_tekst(std::string_view t);
  // The same as ustaw_tekst(t).
  Parser& operator=(std::string_view t);

  // Splits the text again at the first character of `separator`.
  void licz_el();

  // The splitting on its own, for a text that need not be stored: the next
  // element of `t` at or after position `j`, split at `sep`, moving j past
  // it; empty when there is none. licz_el is this in a loop.
  static std::string_view nastepny_el(std::string_view t, char sep, std::size_t& j);

  // The number of elements.
  int ilosc_el() const { return static_cast<int>(pozycje.size() / 2); }

  // A new string holding element i; a copy is also left in the result buffer.
  std::string pokaz_el(int i);
  std::string operator[](int i) { return pokaz_el(i); }

  // Element i as a view into the text, valid until the text changes.
  std::string_view widok_el(int i) const;

  // The number of the first element equal to `s` (taken up to its first NUL
  // byte), byte for byte and case-sensitive; -1 when none is.
  int znajdz_el(std::string_view s);

  // The text, NUL-terminated; never null, valid until the text changes.
  operator const char*() const { return tekst.c_str(); }

 private:
  // For element k: entry 2k is its start, entry 2k+1 one past its end.
  // 64-bit, so that a text of any length is split whole.
  std::vector<std::int64_t> pozycje;
  // Where pokaz_el assembles the element it returns.
  std::string wynik;
  std::string tekst;

 public:
  // Only its first character is used; " " after construction. A new value
  // takes effect at the next text, not on the current one.
  std::string separator;
};

#endif  // NPC_CHECK_PARSER_H_
