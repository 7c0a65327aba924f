// The names Windows keeps for devices: opening one opens the device, in any
// folder, whether or not a file of that name exists. The rule is plain text,
// so it is kept (and tested) on every system; only the Windows build acts on
// it.

#ifndef NPC_CHECK_URZADZENIA_H_
#define NPC_CHECK_URZADZENIA_H_

#include <string_view>

// Whether the last part of `sciezka` (after its last / or \) is such a name:
// CON, PRN, AUX, NUL, COM0-9 or LPT0-9 (also with a superscript 1, 2 or 3 of
// the ANSI code page, bytes B9, B2 and B3), CONIN$ or CONOUT$, in any case,
// alone, before an extension or a colon, and with spaces before either.
bool nazwa_urzadzenia(std::string_view sciezka);

#endif  // NPC_CHECK_URZADZENIA_H_
