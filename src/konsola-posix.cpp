// konsola on POSIX systems: a terminal takes bytes, as a file does, and
// a run never waits at its end.

#include <sys/stat.h>
#include <unistd.h>

#include "konsola.h"

namespace konsola {

bool jest(Strumien s) {
  return isatty(s == Strumien::kWyjscie ? STDOUT_FILENO : STDERR_FILENO) != 0;
}

bool wspolna() {
  if (isatty(STDOUT_FILENO) && isatty(STDERR_FILENO)) return true;
  // `2>&1 | less`, `>log 2>&1`: one pipe or file takes both.
  struct stat wyjscie;
  struct stat bledy;
  return fstat(STDOUT_FILENO, &wyjscie) == 0 && fstat(STDERR_FILENO, &bledy) == 0 &&
         wyjscie.st_dev == bledy.st_dev && wyjscie.st_ino == bledy.st_ino;
}

bool litery() {
  return false;
}

void odczyt_raportu(dysk::Odczyt) {}

bool pisz(Strumien, std::string_view, bool&) {
  return false;
}

bool na_koniec_czeka() {
  return false;
}

void czekaj_na_enter() {}

}  // namespace konsola
