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

#include "slowa.h"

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
  // The same, taking over `t`'s storage instead of copying it: for a text
  // so long that a second copy would matter.
  void przejmij_tekst(std::string&& t);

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

  // Whether some element equals `s`: znajdz_el(s) != -1, but quicker for
  // a short `s` that is there. The check of every dialogue line asks this.
  bool jest_el(std::string_view s) {
    if (krotkie_gotowe && s.size() <= 8) {
      const std::uint64_t w = slowa::spakuj(s.data(), s.size());
      const std::size_t slot = (w * kMnoznik) >> przesuniecie_krotkich;
      // Both slots at once, without the number: the shortest chain of
      // dependent loads, as the table load was the costliest step of a
      // line. An empty s packs to 0, as free slots do.
      const int jest =
          static_cast<int>(krotkie[slot] == w) | static_cast<int>(krotkie[slot + 1] == w);
      if (jest != 0 && w != 0) return true;
      // Not there, when every element is in its first two slots; but a NUL
      // byte in s needs the slow path, which looks for s up to it.
      if (krotkie_pewne && std::memchr(s.data(), '\0', s.size()) == nullptr) return false;
    }
    return znajdz_el(s) != -1;  // further on, not there, or long
  }

  // The text, NUL-terminated; never null, valid until the text changes.
  operator const char*() const { return tekst.c_str(); }

  // Builds the lookup table of znajdz_el now rather than at the first
  // lookup, so that the memory it takes is asked for at a known time.
  void zbuduj_indeks();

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

 private:
  // The lookup tables of znajdz_el, built at the first lookup after a
  // split, so that texts that are only split never pay for them.
  //
  // For up to kNajwiecejKrotkich elements, each element of up to eight
  // bytes stands in `krotkie` as itself, packed into one word (0 for a free
  // slot), with its number at the same place in `numery_krotkich`: a lookup
  // compares words and reads no text. Longer elements, and every element of
  // a longer list, for which that table would cost three times the memory,
  // stand in `indeks` by hash, as numbers (-1 for a free slot).
  static constexpr std::size_t kNajwiecejKrotkich = std::size_t{1} << 20;
  static constexpr std::uint64_t kMnoznik = 0x9e3779b97f4a7c15ull;
  // One slot more than the table has: a copy of the first, so that a slot
  // can be read together with the next one.
  std::vector<std::uint64_t> krotkie;
  std::vector<std::int32_t> numery_krotkich;
  std::size_t maska_krotkich = 0;
  // A packed word times kMnoznik, shifted right by this, picks a slot.
  int przesuniecie_krotkich = 60;
  bool krotkie_gotowe = false;
  // Every element in krotkie is in one of its first two slots.
  bool krotkie_pewne = false;
  // The short table grows to find each element near its slot only up to
  // this many slots, so that it stays small.
  static constexpr std::size_t kNajwiecejSlotow = std::size_t{1} << 13;
  std::vector<std::int32_t> indeks;
  int przesuniecie = 60;  // a hash shifted right by this picks a slot
  bool indeks_gotowy = false;

  // Fills krotkie, of `rozmiar` slots, with the short elements; whether
  // each is in one of its first two slots.
  bool zbuduj_krotkie(std::size_t rozmiar);

  int szukaj(std::string_view s) const;
};

#endif  // NPC_CHECK_PARSER_H_
