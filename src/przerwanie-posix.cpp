// przerwanie on POSIX systems: sigaction, without SA_RESTART, so that a
// write waiting on a pipe comes back when a signal waits.

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "przerwanie.h"

namespace {

przerwanie::Zrzut zrzut = nullptr;
volatile sig_atomic_t w_sekcji = 0;
volatile sig_atomic_t czekajacy = 0;  // the signal that waits, or 0

constexpr int kSygnaly[] = {SIGINT, SIGTERM, SIGHUP};

[[noreturn]] void zakoncz(int sygnal) {
  if (zrzut != nullptr) zrzut();
  // The signal's own ending, which the parent sees as it: the default
  // action, once this handler (if in one) has returned and unblocked it.
  struct sigaction domyslna {};
  domyslna.sa_handler = SIG_DFL;
  sigemptyset(&domyslna.sa_mask);
  sigaction(sygnal, &domyslna, nullptr);
  sigset_t ten;
  sigemptyset(&ten);
  sigaddset(&ten, sygnal);
  kill(getpid(), sygnal);
  sigprocmask(SIG_UNBLOCK, &ten, nullptr);
  _exit(128 + sygnal);  // were it still not to end
}

void obsluz(int sygnal) {
  const int numer = errno;
  if (w_sekcji != 0) {
    czekajacy = sygnal;
    errno = numer;
    return;
  }
  zakoncz(sygnal);
}

}  // namespace

namespace przerwanie {

void przygotuj(Zrzut z) {
  zrzut = z;
  for (const int sygnal : kSygnaly) {
    struct sigaction dotad {};
    if (sigaction(sygnal, nullptr, &dotad) != 0 || dotad.sa_handler == SIG_IGN) continue;
    struct sigaction nowa {};
    nowa.sa_handler = obsluz;
    sigemptyset(&nowa.sa_mask);
    // While one is handled, the others wait: one write-out, one ending.
    for (const int inny : kSygnaly) sigaddset(&nowa.sa_mask, inny);
    nowa.sa_flags = 0;
    sigaction(sygnal, &nowa, nullptr);
  }
}

void wejdz() {
  w_sekcji = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

void wyjdz() {
  // Everything the section changed is in place before a signal may act on
  // it; one that came before this point waits in `czekajacy`.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  w_sekcji = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const int sygnal = czekajacy;
  if (sygnal != 0) {
    sigset_t wszystkie;
    sigemptyset(&wszystkie);
    for (const int s : kSygnaly) sigaddset(&wszystkie, s);
    sigprocmask(SIG_BLOCK, &wszystkie, nullptr);
    zakoncz(sygnal);
  }
}

bool czeka() {
  return czekajacy != 0;
}

void pisz(int fd, const char* tekst, std::size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, tekst, n);
    if (w > 0) {
      tekst += w;
      n -= static_cast<std::size_t>(w);
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

}  // namespace przerwanie
