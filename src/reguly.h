// reguly: the rules of the game's files, as text: which line of the NPC
// list names a file, where an NPC file's dialogue starts (and what only
// looks like its start), what a dialogue line is made of and the two fields
// of its key the report shows. No file is touched here.
//
// Lines split at "=" as Parser splits them: spaces before an element are
// dropped, spaces inside and after it kept, and an "=" met while no element
// is open (at the start, or right after the previous "=" with only spaces
// between) opens an element instead of closing one.

#ifndef NPC_CHECK_REGULY_H_
#define NPC_CHECK_REGULY_H_

#include <string_view>

#include "slowa.h"

namespace reguly {

// The NPC list's line `wiersz`, split at "=": its element 1 is the name of
// an NPC file, under npc/. Empty when the line has fewer than two elements:
// an empty line, one without "=", a section header, one with only spaces
// after its "=". A view into `wiersz`; nothing is copied or stored, so a
// line of any length costs nothing more.
std::string_view nazwa_npc(std::string_view wiersz);

// The path the report shows and the file system is given for a name.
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
bool prawie_naglowek(std::string_view wiersz);

// What an error line shows of the key: its first word after "B=", its
// second after "Fl=" ("0" when there is none, which `fl` then leaves
// empty). Words are split at spaces, which NULs stand for too; words after
// the second are not shown; a tab is part of a word. Parts of the key.
struct PolaKlucza {
  slowa::Wyscielony b;
  slowa::Wyscielony fl;
};

PolaKlucza pola(slowa::Wyscielony klucz);

}  // namespace reguly

#endif  // NPC_CHECK_REGULY_H_
