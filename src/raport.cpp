#include "raport.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace {

// If the tool was started with a standard descriptor closed, the report file
// would be given that descriptor, and what goes to standard output would land
// in the report a second time. Hold the free ones with /dev/null first. A
// reader of standard output that goes away must not end the run either: the
// report file still gets every message.
void zabezpiecz_standardowe() {
#ifndef _WIN32
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1) {
      const int nowy = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
      if (nowy != -1 && nowy != fd) close(nowy);
    }
  }
  signal(SIGPIPE, SIG_IGN);
#endif
}

}  // namespace

void Raport::otworz(const char* sciezka) {
  zamknij();
  zabezpiecz_standardowe();
  plik = std::fopen(sciezka, "w");
}

void Raport::pisz(std::string_view wiadomosc) {
  std::fwrite(wiadomosc.data(), 1, wiadomosc.size(), stdout);
  std::fflush(stdout);
  if (plik != nullptr) std::fwrite(wiadomosc.data(), 1, wiadomosc.size(), plik);
}

void Raport::zamknij() {
  if (plik != nullptr) std::fclose(plik);
  plik = nullptr;
}
