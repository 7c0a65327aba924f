// wejscie on POSIX systems: read(2) on descriptor 0.

#include <errno.h>
#include <unistd.h>

#include <climits>

#include "lsp/wejscie.h"

namespace lsp {

StandardoweWejscie::StandardoweWejscie() = default;

std::ptrdiff_t StandardoweWejscie::czytaj(char* dokad, std::size_t n, Blad& blad) {
  // The count read must fit the signed result; a larger request is cut and simply gives fewer
  // bytes.
  if (n > SSIZE_MAX) n = SSIZE_MAX;
  for (;;) {
    const ssize_t r = ::read(0, dokad, n);
    if (r >= 0) return r;
    // A signal came before any byte did: nothing is lost, so read again.
    if (errno == EINTR) continue;
    blad = Blad{Powod::kOdczyt, blad::Numeracja::kErrno, errno};
    return -1;
  }
}

bool StandardoweWejscie::przewin(Blad& blad) {
  blad = Blad{Powod::kOdczyt};
  return false;
}

}  // namespace lsp
