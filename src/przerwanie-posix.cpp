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
// The signals handled, which wait while one of them is handled.
sigset_t obslugiwane;

// Every signal whose default action ends the process, but SIGKILL (which
// cannot be caught), SIGPIPE and SIGXFSZ (ignored: a failed write says it),
// and the real-time signals, added when the handlers are installed.
constexpr int kZawsze[] = {
    SIGINT,    SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF,
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// The signals that mean the program itself went wrong (a bad address, a
// division by zero, abort): one of these that the program raised, or that
// the processor did, ends it at once, with nothing written from a state
// that may be broken. Sent by another process (kill -SEGV), it ends the run
// as the others do.
constexpr int kBledyProgramu[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT};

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

bool blad_programu(int sygnal) {
  for (const int s : kBledyProgramu) {
    if (s == sygnal) return true;
  }
  return false;
}

void obsluz(int sygnal, siginfo_t* info, void*) {
  const int numer = errno;
  if (blad_programu(sygnal) && (info == nullptr || info->si_code > 0 || info->si_pid == getpid())) {
    // The default action, once this handler returns: the faulting
    // instruction runs again, or abort() raises its signal again.
    struct sigaction domyslna {};
    domyslna.sa_handler = SIG_DFL;
    sigemptyset(&domyslna.sa_mask);
    sigaction(sygnal, &domyslna, nullptr);
    if (info == nullptr || info->si_code <= 0) raise(sygnal);
    errno = numer;
    return;
  }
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
  int sygnaly[128];
  int ile = 0;
  for (const int s : kZawsze) sygnaly[ile++] = s;
  for (const int s : kBledyProgramu) sygnaly[ile++] = s;
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  for (int s = SIGRTMIN; s <= SIGRTMAX && ile < 128; ++s) sygnaly[ile++] = s;
#endif
  sigemptyset(&obslugiwane);
  for (int i = 0; i < ile; ++i) sigaddset(&obslugiwane, sygnaly[i]);
  for (int i = 0; i < ile; ++i) {
    // A signal ignored when the run began (nohup, a background job) stays
    // ignored; one that already has a handler (a sanitizer's) keeps it.
    struct sigaction dotad {};
    if (sigaction(sygnaly[i], nullptr, &dotad) != 0) continue;
    if ((dotad.sa_flags & SA_SIGINFO) != 0 || dotad.sa_handler != SIG_DFL) continue;
    struct sigaction nowa {};
    nowa.sa_sigaction = obsluz;
    // While one is handled, the others wait: one write-out, one ending.
    nowa.sa_mask = obslugiwane;
    nowa.sa_flags = SA_SIGINFO;
    sigaction(sygnaly[i], &nowa, nullptr);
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
    sigprocmask(SIG_BLOCK, &obslugiwane, nullptr);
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
