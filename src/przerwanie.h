// przerwanie: a run that a signal stops (Ctrl+C, Ctrl+\, kill, a terminal
// closed under it, a CPU time limit, SIGUSR1 and every other signal whose
// default action ends the process) first writes out what must not be lost
// (the report file's buffered messages), then ends as the signal would
// have ended it. SIGKILL and a power cut stop a process without asking;
// SIGPIPE and SIGXFSZ are ignored, as a failed write says what they would;
// a fault of the program itself (SIGSEGV and the like, raised by the
// processor or by the program) ends it at once, writing nothing.
//
// What is written out is changed by the run as it goes; it changes inside
// a section (wejdz .. wyjdz), and a signal that comes inside one waits for
// its end, so that the handler only ever sees it whole. A section must be
// short, or end soon once czeka() says a signal waits.
//
// On Windows, Ctrl+C, Ctrl+Break, closing the console window, logging off
// and shutting down do the same: their handler runs on a thread of its
// own, beside the run, so it waits (a bounded time) for the section in
// progress to end, writes out, and ends the process with
// STATUS_CONTROL_C_EXIT.

#ifndef NPC_CHECK_PRZERWANIE_H_
#define NPC_CHECK_PRZERWANIE_H_

#include <cstddef>

namespace przerwanie {

// Writes out what must not be lost; called from a signal handler, so it may
// only make the calls that are safe there, such as pisz below.
using Zrzut = void (*)();

// Installs the handlers, once, for those of the signals that were not
// ignored when the run began (nohup, a background job): those stay ignored.
void przygotuj(Zrzut zrzut);

// The section: see above. Not nested.
void wejdz();
void wyjdz();  // a signal that came inside: zrzut, and the process ends now

// Whether a signal came inside the section and waits for its end.
bool czeka();

// The section for a scope: entered when made, and left when the scope ends
// however it ends, a failure thrown through it too (on Windows the section
// is a lock, which a section never left would hold against the next).
class Sekcja {
 public:
  Sekcja() { wejdz(); }
  ~Sekcja() { wyjdz(); }
  Sekcja(const Sekcja&) = delete;
  Sekcja& operator=(const Sekcja&) = delete;
};

#if defined(_WIN32)
// What the console's control handler does for the event `typ` before the
// process ends: waits for the section (at most 3 s), writes out, and
// returns the status to end with. Called on the handler's thread. Other
// systems have no such events.
unsigned zdarzenie_konsoli(unsigned long typ);
#endif

// Writes all `n` bytes of `tekst` to the descriptor `fd`, with only calls
// that are safe in a signal handler; a failure is not told.
void pisz(int fd, const char* tekst, std::size_t n);

}  // namespace przerwanie

#endif  // NPC_CHECK_PRZERWANIE_H_
