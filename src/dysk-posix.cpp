// dysk on POSIX systems: plain descriptors, no stdio for what is read.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cechy.h"
#include "dysk-wspolne.h"
#include "dysk.h"
#include "przerwanie.h"

namespace {

using dysk::wspolne::bez_kodu;
using dysk::wspolne::z_errno;

// What a file's type says against a regular file.
bool zwykly_wg_typu(mode_t tryb, Blad& blad) {
  if (S_ISREG(tryb)) return true;
  blad = bez_kodu(S_ISDIR(tryb) ? Powod::kFolder : Powod::kNieZwykly);
  return false;
}

dysk::Tozsamosc z_stat(const struct stat& st) {
  return dysk::Tozsamosc{static_cast<std::uint64_t>(st.st_dev),
                         static_cast<std::uint64_t>(st.st_ino), true};
}

dysk::Tozsamosc tozsamosc_deskryptora(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return dysk::Tozsamosc();
  return z_stat(st);
}

}  // namespace

namespace dysk {

void przygotuj_proces() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1) {
      const int nowy = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
      if (nowy != -1 && nowy != fd) close(nowy);
    }
  }
  // `npc-check | head`: the report file still gets every message.
  signal(SIGPIPE, SIG_IGN);
  // A file-size limit ends the report file's writes with EFBIG, told like
  // a full disk, rather than the process.
  signal(SIGXFSZ, SIG_IGN);
}

bool Wejscie::otworz(const char* sciezka, Blad& blad) {
  zamknij();
  // Opened without waiting, then checked: O_NONBLOCK keeps a FIFO or a
  // device from holding up the open, and nothing is read before fstat says
  // it is a regular file. Two calls to open and check, where a stat first
  // would make three.
  const int fd = open(sciezka, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd == -1) {
    const int numer = errno;
    struct stat st;
    // A socket cannot be opened at all; it is no more a file than a FIFO.
    if (numer == ENXIO && stat(sciezka, &st) == 0 && S_ISSOCK(st.st_mode)) {
      blad = bez_kodu(Powod::kNieZwykly);
    } else {
      blad = z_errno(numer);
    }
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    blad = z_errno(errno);
    close(fd);
    return false;
  }
  if (!zwykly_wg_typu(st.st_mode, blad)) {
    close(fd);
    return false;
  }
  uchwyt_ = fd;
  ktory_ = z_stat(st);
  rozmiar_ = st.st_size;
  przeczytane_ = 0;
  na_koncu_ = false;
  return true;
}

std::ptrdiff_t Wejscie::czytaj(char* dokad, std::size_t n, Blad& blad) {
  if (na_koncu_) return 0;
  for (;;) {
    const ssize_t r = read(static_cast<int>(uchwyt_), dokad, n);
    if (r >= 0) {
      // A regular file comes back short only at its end: once all of it
      // that fstat saw is read, a short read saves the read that would
      // give 0.
      przeczytane_ += r;
      if (static_cast<std::size_t>(r) < n && przeczytane_ >= rozmiar_) na_koncu_ = true;
      return r;
    }
    if (errno == EINTR) continue;
    blad = Blad{errno == ENOMEM ? Powod::kBrakPamieci : Powod::kOdczyt, blad::Numeracja::kErrno,
                errno};
    return -1;
  }
}

bool Wejscie::przewin(Blad& blad) {
  if (lseek(static_cast<int>(uchwyt_), 0, SEEK_SET) != 0) {
    blad = z_errno(errno, Powod::kOdczyt);
    return false;
  }
  przeczytane_ = 0;
  na_koncu_ = false;
  return true;
}

void Wejscie::zamknij() {
  if (uchwyt_ != -1) close(static_cast<int>(uchwyt_));
  uchwyt_ = -1;
  ktory_ = Tozsamosc();
}

std::FILE* utworz_raport(const char* sciezka, const Chroniony* chronione, std::size_t ile,
                         Blad& blad, bool& zostal) {
  zostal = false;
  // Not emptied on opening: only once it is known to be a regular file of
  // its own. O_NOFOLLOW refuses a link, O_NONBLOCK a FIFO without a reader
  // (and keeps one with a reader, or a device, from waiting).
  const int fd =
      open(sciezka, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd == -1) {
    const int numer = errno;
    struct stat st;
    const bool jest = lstat(sciezka, &st) == 0;
    if (numer == ELOOP && jest && S_ISLNK(st.st_mode)) {
      blad = bez_kodu(Powod::kDowiazanie);
    } else if (numer == ENXIO && jest && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
      blad = bez_kodu(Powod::kNieZwykly);  // a FIFO that nobody reads, a socket
    } else {
      blad = z_errno(numer);
    }
    zostal = jest && S_ISREG(st.st_mode);
    return nullptr;
  }
  struct stat st {};
  bool zwykly = false;
  if (fstat(fd, &st) != 0) {
    blad = z_errno(errno);
  } else if (!zwykly_wg_typu(st.st_mode, blad)) {
    // A FIFO with a reader, a device: blad says which.
  } else if (st.st_nlink > 1) {
    blad = bez_kodu(Powod::kInneNazwy);
    zwykly = true;
  } else {
    zwykly = true;
    if (wspolne::chroniony(chronione, ile, z_stat(st), blad)) {
      // Left as it is, and not said to hold an earlier report.
      close(fd);
      return nullptr;
    }
    // The lock is this run's for as long as the file is open; another run
    // that holds it is writing its own report there.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int numer = errno;
      close(fd);
      blad = numer == EWOULDBLOCK ? bez_kodu(Powod::kZajety) : z_errno(numer);
      return nullptr;
    }
    if (ftruncate(fd, 0) != 0) {
      blad = z_errno(errno);
    } else {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      std::FILE* plik = fdopen(fd, "w");
      if (plik != nullptr) return plik;
      blad = z_errno(errno);
    }
  }
  close(fd);
  zostal = zwykly;
  return nullptr;
}

Tozsamosc tozsamosc_wyjscia() {
  return tozsamosc_deskryptora(STDOUT_FILENO);
}

Tozsamosc tozsamosc_bledow() {
  return tozsamosc_deskryptora(STDERR_FILENO);
}

Tozsamosc tozsamosc(std::FILE* plik) {
  return tozsamosc_deskryptora(fileno(plik));
}

int deskryptor(std::FILE* plik) {
  return fileno(plik);
}

namespace {

// What pisz_wyjscie does once its first write did not take the whole
// text: `n` is what that write returned (-1: it failed, as errno says).
NPC_CHECK_OSOBNO bool pisz_reszte(std::string_view tekst, ssize_t n, Blad& blad,
                                  std::size_t& zapisane) {
  for (;;) {
    if (n >= 0) {
      zapisane += static_cast<std::size_t>(n);
      if (zapisane == tekst.size()) return true;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // Full and non-blocking: wait until the reader takes some.
      pollfd czekaj{STDOUT_FILENO, POLLOUT, 0};
      if (poll(&czekaj, 1, -1) < 0 && errno != EINTR) {
        blad = z_errno(errno, Powod::kZapis);
        return false;
      }
    } else if (errno != EINTR) {
      blad = z_errno(errno, Powod::kZapis);
      return false;
    }
    // A reader that takes nothing must not keep an interrupted run alive.
    if (przerwanie::czeka()) {
      blad = bez_kodu(Powod::kPrzerwany);
      return false;
    }
    n = write(STDOUT_FILENO, tekst.data() + zapisane, tekst.size() - zapisane);
  }
}

}  // namespace

bool pisz_wyjscie(std::string_view tekst, Blad& blad, std::size_t& zapisane) {
  // Straight to the descriptor: POSIX text mode changes no byte, and a
  // stream would drop what a non-blocking descriptor did not take. A
  // message most often goes in one write, and that is all this does then.
  zapisane = 0;
  if (tekst.empty()) return true;
  if (przerwanie::czeka()) {
    blad = bez_kodu(Powod::kPrzerwany);
    return false;
  }
  const ssize_t n = write(STDOUT_FILENO, tekst.data(), tekst.size());
  if (!NPC_CHECK_RZADKO(n != static_cast<ssize_t>(tekst.size()))) {
    zapisane = tekst.size();
    return true;
  }
  return pisz_reszte(tekst, n, blad, zapisane);
}

std::string folder_roboczy() {
  std::string w(256, '\0');
  for (;;) {
    if (getcwd(&w[0], w.size()) != nullptr) {
      w.resize(std::strlen(w.c_str()));
      return w;
    }
    if (errno != ERANGE || w.size() > (std::size_t{1} << 20)) return std::string();
    w.resize(2 * w.size());
  }
}

void pisz_diagnostyke(std::string_view tekst) {
  std::fwrite(tekst.data(), 1, tekst.size(), stderr);
  std::fflush(stderr);
}

std::string tekst_utf8(std::string_view t, Odczyt) {
  return std::string(t);
}

const char* folder_npc() {
  return "npc/";
}

std::string opis(const Blad& b, bool) {
  if (b.numeracja != blad::Numeracja::kErrno) return std::string();
  return std::strerror(b.kod);
}

Jezyk jezyk_uzytkownika() {
  return jezyk::ze_zmiennych(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"),
                             false, Jezyk::kAngielski);
}

}  // namespace dysk
