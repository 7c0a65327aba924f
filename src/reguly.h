// reguly: the grammar of the game's files, the one place that says what
// their bytes mean. Plain code, a byte at a time: the fast paths (szybko/)
// each spell one of these rules faster, and their tests check them against
// it, every byte value at every position. No file is touched here.
//
//  - A line is the bytes up to a line feed, without one CR right before it,
//    and up to its first NUL byte.
//  - A line splits into elements at a separator: the bytes that `odstep`
//    names are dropped before an element; an element's first byte is its
//    own, whatever it is, so that a separator met while no element is open
//    opens one; it ends at the next separator (or NUL), which belongs to no
//    element. Spaces inside and after an element are kept.
//  - A word is a run of bytes that are not `odstep`.
//  - An NPC list line names a file by its element 1, split at "=".
//  - An NPC file's dialogue starts at the line that is exactly "[dialog]".
//  - A dialogue line is one of two or more elements split at "=": its key
//    is element 0, and its command the first word of element 1. The report
//    shows the key's first two words.

#ifndef NPC_CHECK_REGULY_H_
#define NPC_CHECK_REGULY_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace reguly {

// The bytes of the grammar.
inline constexpr char kKoniecLinii = '\n';
inline constexpr char kPowrot = '\r';      // dropped right before a line feed
inline constexpr char kRozdzielacz = '=';  // splits a line into elements
// A byte that separates words and is dropped before an element: a space,
// and a NUL, which a line never holds but a text split alone may.
constexpr bool odstep(unsigned char c) {
  return c == ' ' || c == '\0';
}
// A byte that ends an element split at `sep`, which is the separator or NUL.
constexpr bool konczy_element(unsigned char c, char sep) {
  return c == static_cast<unsigned char>(sep) || c == '\0';
}

// The line among `wiersz`, the bytes before a line feed or before the end
// of the text (`przed_lf` false): up to its first NUL, and without one CR
// at its end when a line feed follows.
std::string_view linia(std::string_view wiersz, bool przed_lf);

// The next element of t at or after position j, split at `sep`; moves j
// past its end. Empty when there is none.
std::string_view nastepny(std::string_view t, char sep, std::size_t& j);

// The next word of t at or after position j; moves j past it. Empty when
// there is none.
std::string_view nastepne_slowo(std::string_view t, std::size_t& j);

// A field's place in its line: a byte offset and a length.
struct Pole {
  std::size_t od = 0;
  std::size_t dl = 0;
  std::string_view w(std::string_view linia) const { return linia.substr(od, dl); }
  bool empty() const { return dl == 0; }
};

// The key's first word, after "B=" in the report, and its second, after
// "Fl=" (empty when it has none, which the report shows as "0"); places in
// the key.
struct PolaKlucza {
  Pole b;
  Pole fl;
};
PolaKlucza pola(std::string_view klucz);

// A dialogue line's fields, as places in the line.
struct LiniaDialogu {
  bool ma_komende = false;  // two elements or more
  Pole klucz;               // element 0, to the "=" that ends it
  Pole b, fl;               // the key's words (pola), as places in the line
  Pole komenda;             // the first word of element 1
};
LiniaDialogu linia_dialogu(std::string_view linia);
// The same without the key's words: whether the line has a command, and
// its key's and its command's places.
bool klucz_i_komenda(std::string_view linia, Pole& klucz, Pole& komenda);

// The NPC list's line `wiersz`: its element 1 is the name of an NPC file,
// under npc/. Empty when the line has fewer than two elements: an empty
// line, one without "=", a section header, one with only spaces after its
// "=". A view into `wiersz`, so a line of any length costs nothing more.
std::string_view nazwa_npc(std::string_view wiersz);

// The game's two lists, relative to its folder, and the folder the NPC
// list's names are in: the path the report shows and the file system is
// given for a name.
inline constexpr const char* kListaKomend = "komendy.txt";
inline constexpr const char* kListaNpc = "npc/lista.ini";
inline constexpr std::string_view kFolderNpc = "npc/";

// Whether `wiersz` is the line that starts the dialogue: exactly
// "[dialog]", case and all, with nothing before or after it. The dialogue
// runs from there to the end of the file.
bool naglowek_dialogu(std::string_view wiersz);

// Whether `wiersz` only looks like that line: not exactly it, but once its
// blanks and control bytes are dropped and its ASCII letters folded to
// lower case, it begins with "[dialog]" ('[Dialog]', '[dialog]' with a
// stray CR, '[dialog] ; start'). A file with such a line and no real one
// has dialogue that is never checked.
bool podobny_naglowek(std::string_view wiersz);

// Where a file's dialogue is, told a line at a time, in order: it starts
// after the first line that is exactly "[dialog]" (naglowek_dialogu) and
// runs to the file's end, later headers and sections too. A file that has
// no such line is warned of the first line that only looks like it
// (podobny_naglowek), and only of that one.
class Dialog {
 public:
  enum class Linia {
    kPrzed,     // before the dialogue
    kNaglowek,  // the header: the dialogue starts after it
    kPodobna,   // before the dialogue, the first line that only looks like the header
    kDialog,    // a dialogue line
  };
  // Line `nr` (counted as the caller counts, growing), by its text.
  Linia linia(std::string_view wiersz, std::int64_t nr) {
    if (w_dialogu_) return Linia::kDialog;
    return linia(naglowek_dialogu(wiersz), prawie_ == 0 && podobny_naglowek(wiersz), nr);
  }
  // The same, for a line already told to be the header, or like it.
  Linia linia(bool naglowek, bool podobna, std::int64_t nr) {
    if (w_dialogu_) return Linia::kDialog;
    if (naglowek) {
      w_dialogu_ = true;
      return Linia::kNaglowek;
    }
    if (podobna && prawie_ == 0) {
      prawie_ = nr;
      return Linia::kPodobna;
    }
    return Linia::kPrzed;
  }
  bool w_dialogu() const { return w_dialogu_; }
  // The line to warn of (a number as linia was given it): 0 where there is
  // none, or where the file has its header.
  std::int64_t prawie() const { return w_dialogu_ ? 0 : prawie_; }

 private:
  bool w_dialogu_ = false;
  std::int64_t prawie_ = 0;
};

// The command list's names: the words of its first line, each compared
// byte for byte, case and all.
inline std::string_view nastepna_komenda(std::string_view linia, std::size_t& j) {
  return nastepne_slowo(linia, j);
}

}  // namespace reguly

#endif  // NPC_CHECK_REGULY_H_
