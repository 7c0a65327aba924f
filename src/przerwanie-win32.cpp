// przerwanie on Windows: Ctrl+C, Ctrl+Break, closing the console window,
// logging off and shutting down come to a handler that the system runs on a thread of its own,
// beside the run. The handler waits, a bounded time, for the section in progress (the message being
// written) to end, writes out the report file's buffer, and ends the process as the event would
// have: with STATUS_CONTROL_C_EXIT.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <io.h>
#include <windows.h>

#include "przerwanie.h"

namespace {

przerwanie::Zrzut zrzut = nullptr;
SRWLOCK sekcja = SRWLOCK_INIT;  // held by the run inside a section
volatile LONG czekajacy = 0;    // an event came, and waits for the section

// How long the handler waits for the section: a console closed gives its
// process 5 s before it is ended anyway.
constexpr DWORD kNajdluzej = 3000;

BOOL WINAPI obsluz(DWORD typ) {
  // Logging off and shutting down end the process as closing its window
  // does; the report is kept the same way.
  if (typ != CTRL_C_EVENT && typ != CTRL_BREAK_EVENT && typ != CTRL_CLOSE_EVENT &&
      typ != CTRL_LOGOFF_EVENT && typ != CTRL_SHUTDOWN_EVENT) {
    return FALSE;
  }
  ExitProcess(przerwanie::zdarzenie_konsoli(typ));
  return TRUE;
}

}  // namespace

namespace przerwanie {

void przygotuj(Zrzut z) {
  zrzut = z;
  static bool jest = false;
  if (!jest) jest = SetConsoleCtrlHandler(obsluz, TRUE) != 0;
}

void wejdz() {
  AcquireSRWLockExclusive(&sekcja);
}

void wyjdz() {
  // An event that waits takes the section now, and ends the process.
  ReleaseSRWLockExclusive(&sekcja);
}

bool czeka() {
  return InterlockedCompareExchange(&czekajacy, 0, 0) != 0;
}

unsigned zdarzenie_konsoli(unsigned long) {
  InterlockedExchange(&czekajacy, 1);
  bool moja = false;
  for (DWORD czekano = 0; !moja && czekano < kNajdluzej; czekano += 1) {
    moja = TryAcquireSRWLockExclusive(&sekcja) != 0;
    if (!moja) Sleep(1);
  }
  // Past the bound the run is held up writing to the console (its text
  // selected, say), which comes before the message reaches the buffer: the
  // buffer is whole, and written out all the same.
  if (zrzut != nullptr) zrzut();
  return static_cast<unsigned>(STATUS_CONTROL_C_EXIT);
}

void pisz(int fd, const char* tekst, std::size_t n) {
  while (n > 0) {
    const unsigned kawalek = n > (1u << 30) ? (1u << 30) : static_cast<unsigned>(n);
    const int w = _write(fd, tekst, kawalek);
    if (w <= 0) return;
    tekst += w;
    n -= static_cast<std::size_t>(w);
  }
}

}  // namespace przerwanie
