// jezyk: the language standard error and the prompts speak, decided once at
// the start of a run from the user's settings. The report is always Polish
// without diacritics, whatever this says: it is a fixed interface.
//
// Polish for a user whose language is Polish, English for everyone else.
// On POSIX systems the user's language is the first of LC_ALL, LC_MESSAGES
// and LANG that is set and not empty, as the C library reads it; Polish
// then needs UTF-8 to show its letters, and with any other character set
// (pl_PL, pl_PL.ISO-8859-2) it is written without diacritics, as the report
// is. On Windows the same variables decide when one is set (Git Bash sets
// LANG; `set LANG=en` in cmd asks for English), else the user's interface
// language; standard error there is UTF-8 or a console's characters, so
// Polish keeps its letters.

#ifndef NPC_CHECK_JEZYK_H_
#define NPC_CHECK_JEZYK_H_

#include <string_view>

enum class Jezyk {
  kAngielski,
  kPolski,           // with its letters (ą, ł, ż, ...)
  kPolskiBezZnakow,  // the same words, without diacritics
};

namespace jezyk {

// What a locale name such as "pl_PL.UTF-8", "en_US", "C" or "pl" asks for;
// `zawsze_utf8`: the system shows every letter whatever the character set
// the name gives (Windows). Null or empty: not set.
bool ustawiony(const char* nazwa);
Jezyk z_lokalizacji(std::string_view nazwa, bool zawsze_utf8);

// The first set of the three variables decides; none set: `inaczej`.
Jezyk ze_zmiennych(const char* lc_all, const char* lc_messages, const char* lang, bool zawsze_utf8,
                   Jezyk inaczej);

}  // namespace jezyk

#endif  // NPC_CHECK_JEZYK_H_
