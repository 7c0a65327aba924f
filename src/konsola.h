// konsola: the console (a terminal on POSIX systems) that the run's
// standard streams may show on, and all that differs there from a file or
// a pipe: whether a stream is one, whether the two streams show
// interleaved, how text is shown as letters, and whether the run waits
// at its end for a window to be read. One room per system
// (konsola-posix.cpp, konsola-win32.cpp; CMake builds one), so that a new
// system's console is one file.
//
// On Windows a console gets characters: each text decoded as the tool
// decodes names, valid UTF-8 as UTF-8 and anything else in the ANSI code
// page, so that it reads right whatever code page the console has (852 on
// a Polish one); a byte the code page has no character for is shown as
// \x81. The console's code page is not changed: it outlives the run. A
// POSIX terminal gets bytes, as a file does.

#ifndef NPC_CHECK_KONSOLA_H_
#define NPC_CHECK_KONSOLA_H_

#include <string_view>

#include "dysk.h"

namespace konsola {

enum class Strumien { kWyjscie, kBledy };  // standard output, standard error

// Whether the stream is a terminal (a console on Windows), where a person
// reads it rather than a program.
bool jest(Strumien s);

// Whether standard output and standard error show interleaved: both go to
// a console, or both to one file or pipe.
bool wspolna();

// Whether names and text are shown as letters read one way or another
// (Windows), so that how each reads is worth telling; elsewhere they are
// shown as their bytes.
bool litery();

// How the console reads the report's messages from now on: the name's
// reading for a file's header, its text's for its bad lines. Elsewhere,
// nothing.
void odczyt_raportu(dysk::Odczyt odczyt);

// Writes `tekst` to the stream as characters when it is a console that
// takes characters (Windows), and says true; `udane` false when the write
// failed, with the system's reason left as its last error. False, and
// nothing written, when the stream takes bytes: the caller writes them.
// Nothing is allocated, as a report message is written inside the
// report's section, which running out of memory must not leave held; a
// text of any length goes whole.
bool pisz(Strumien s, std::string_view tekst, bool& udane);

// Whether a run ends by waiting for Enter. A console window that was made
// for this run alone by the shell that shows windows (the tool
// double-clicked in Explorer) closes when the run ends, before anything in
// it can be read; such a run waits. A run started from cmd, PowerShell, a
// .bat file (`start /wait` too, which makes it a window of its own), Task
// Scheduler, a terminal or a pipeline, a redirected stream or a hidden
// console never waits: a script must never hang on it. A wait ends with
// Enter, or when its console goes away.
struct Okno {
  unsigned procesy = 0;          // attached to its console, this one included
  bool widoczne = false;         // the window is there and visible
  bool wejscie_konsola = false;  // standard input is the console
  bool wyjscie_konsola = false;  // standard output is the console
  bool bledy_konsola = false;    // standard error is the console
  bool z_powloki = false;        // started by the shell that shows windows (Explorer)
};

// A console of this process alone (no shell shares it), in a window that
// can be seen, with all three standard streams its own, made for a run the
// shell that shows windows started.
inline bool czekac(const Okno& k) {
  return k.procesy == 1 && k.widoczne && k.wejscie_konsola && k.wyjscie_konsola &&
         k.bledy_konsola && k.z_powloki;
}

// At the very end of a run: whether its window waits (czekac). The run
// then says what it waits for, and waits (czekaj_na_enter).
bool na_koniec_czeka();
// Waits for Enter, or the window's closing, or the console gone.
void czekaj_na_enter();

}  // namespace konsola

#endif  // NPC_CHECK_KONSOLA_H_
