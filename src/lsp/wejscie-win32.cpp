// wejscie on Windows: the C runtime's _read on descriptor 0, in binary.

#include <fcntl.h>
#include <io.h>

#include <climits>

#include "lsp/wejscie.h"

namespace lsp {

StandardoweWejscie::StandardoweWejscie() {
  _setmode(0, _O_BINARY);
}

std::ptrdiff_t StandardoweWejscie::czytaj(char* dokad, std::size_t n, Blad& blad) {
  if (n > INT_MAX) n = INT_MAX;
  const int r = _read(0, dokad, static_cast<unsigned int>(n));
  if (r >= 0) return r;
  blad = Blad{Powod::kOdczyt};
  return -1;
}

bool StandardoweWejscie::przewin(Blad& blad) {
  blad = Blad{Powod::kOdczyt};
  return false;
}

}  // namespace lsp
