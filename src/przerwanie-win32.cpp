// przerwanie on Windows: no handlers (see przerwanie.h), so nothing ever
// waits in a section.

#include <io.h>

#include "przerwanie.h"

namespace przerwanie {

void przygotuj(Zrzut) {}

void wejdz() {}

void wyjdz() {}

bool czeka() {
  return false;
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
