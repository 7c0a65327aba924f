#include "dysk.h"

#include <cerrno>
#include <cstring>

#include "urzadzenia.h"

namespace {

// The reason for a C runtime error number, on either system.
Powod powod_errno(int numer, Powod inaczej) {
  switch (numer) {
    case ENOENT:
    case ENOTDIR:
      return Powod::kBrakPliku;
    case EISDIR:
      return Powod::kFolder;
    case EACCES:
    case EPERM:
      return Powod::kBrakDostepu;
    case ENOSPC:
      return Powod::kBrakMiejsca;
    case EFBIG:
      return Powod::kLimitRozmiaru;
    case EPIPE:
      return Powod::kZerwanyPotok;
    case ENOMEM:
      return Powod::kBrakPamieci;
    default:
      return inaczej;
  }
}

Blad z_errno(int numer, Powod inaczej = Powod::kInny) {
  return Blad{powod_errno(numer, inaczej), blad::Zrodlo::kErrno, numer};
}

Blad bez_kodu(Powod p) {
  return Blad{p, blad::Zrodlo::kBrak, 0};
}

}  // namespace

namespace dysk {

Blad blad_strumienia(int numer) {
  return numer == 0 ? bez_kodu(Powod::kZapis) : z_errno(numer, Powod::kZapis);
}

void pisz_diagnostyke(std::string_view tekst) {
  std::fwrite(tekst.data(), 1, tekst.size(), stderr);
  std::fflush(stderr);
}

}  // namespace dysk

#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string>

namespace {

Blad z_win32(DWORD kod, Powod inaczej = Powod::kInny) {
  Powod p = inaczej;
  switch (kod) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
      p = Powod::kBrakPliku;
      break;
    case ERROR_ACCESS_DENIED:
      p = Powod::kBrakDostepu;
      break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      p = Powod::kBrakPamieci;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      p = Powod::kBrakMiejsca;
      break;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
      p = Powod::kZerwanyPotok;
      break;
    default:
      break;
  }
  return Blad{p, blad::Zrodlo::kWin32, static_cast<int>(kod)};
}

// `sciezka`, a name in the ANSI code page, as a full wide path in the long
// form (starting \\?\ ), which the system opens whatever its length. The full path is made
// first, as the system makes it for a short one: / becomes \, and the
// trailing spaces and dots of a name are dropped.
bool pelna_sciezka(const char* sciezka, std::wstring& wynik, Blad& blad) {
  const int n = MultiByteToWideChar(CP_ACP, 0, sciezka, -1, nullptr, 0);
  if (n <= 0) {
    blad = z_win32(GetLastError());
    return false;
  }
  std::wstring szeroka(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, sciezka, -1, &szeroka[0], n);
  DWORD m = GetFullPathNameW(szeroka.c_str(), 0, nullptr, nullptr);
  if (m == 0) {
    blad = z_win32(GetLastError());
    return false;
  }
  std::wstring pelna(m, L'\0');
  m = GetFullPathNameW(szeroka.c_str(), m, &pelna[0], nullptr);
  if (m == 0) {
    blad = z_win32(GetLastError());
    return false;
  }
  pelna.resize(m);
  if (pelna.compare(0, 4, L"\\\\?\\") == 0) {
    wynik = pelna;
  } else if (pelna.compare(0, 2, L"\\\\") == 0) {
    wynik = L"\\\\?\\UNC\\" + pelna.substr(2);  // \\server\share
  } else {
    wynik = L"\\\\?\\" + pelna;
  }
  return true;
}

// What the attributes of an existing name say against a regular file.
bool zwykly_wg_atrybutow(DWORD atrybuty, Blad& blad) {
  if ((atrybuty & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    blad = bez_kodu(Powod::kFolder);
    return false;
  }
  if ((atrybuty & FILE_ATTRIBUTE_DEVICE) != 0) {
    blad = bez_kodu(Powod::kNieZwykly);
    return false;
  }
  return true;
}

// Whether the open handle `h` is a regular file on a disk.
bool zwykly_uchwyt(HANDLE h, Blad& blad, BY_HANDLE_FILE_INFORMATION& info) {
  if (GetFileType(h) != FILE_TYPE_DISK) {
    blad = bez_kodu(Powod::kNieZwykly);
    return false;
  }
  if (!GetFileInformationByHandle(h, &info)) {
    blad = z_win32(GetLastError());
    return false;
  }
  return zwykly_wg_atrybutow(info.dwFileAttributes, blad);
}

}  // namespace

namespace dysk {

void przygotuj_proces() {
  // Windows hands a new process no descriptors to inherit by number, a
  // write to a pipe whose reader has gone fails without a signal, and there
  // are no file-size signals.
}

bool Wejscie::otworz(const char* sciezka, Blad& blad) {
  zamknij();
  if (nazwa_urzadzenia(sciezka)) {
    blad = bez_kodu(Powod::kNazwaUrzadzenia);
    return false;
  }
  std::wstring pelna;
  if (!pelna_sciezka(sciezka, pelna, blad)) return false;
  // Only what the name leads to is looked at first: a pipe or device could
  // wait on being opened.
  const DWORD atrybuty = GetFileAttributesW(pelna.c_str());
  if (atrybuty == INVALID_FILE_ATTRIBUTES) {
    blad = z_win32(GetLastError());
    return false;
  }
  if (!zwykly_wg_atrybutow(atrybuty, blad)) return false;
  const HANDLE h = CreateFileW(pelna.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    blad = z_win32(GetLastError());
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!zwykly_uchwyt(h, blad, info)) {
    CloseHandle(h);
    return false;
  }
  uchwyt = reinterpret_cast<std::intptr_t>(h);
  return true;
}

std::ptrdiff_t Wejscie::czytaj(char* dokad, std::size_t n, Blad& blad) {
  const DWORD ile = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
  DWORD przeczytane = 0;
  if (!ReadFile(reinterpret_cast<HANDLE>(uchwyt), dokad, ile, &przeczytane, nullptr)) {
    const DWORD kod = GetLastError();
    if (kod == ERROR_HANDLE_EOF) return 0;
    blad = z_win32(kod, Powod::kOdczyt);
    return -1;
  }
  return static_cast<std::ptrdiff_t>(przeczytane);
}

bool Wejscie::przewin(Blad& blad) {
  LARGE_INTEGER zero{};
  if (!SetFilePointerEx(reinterpret_cast<HANDLE>(uchwyt), zero, nullptr, FILE_BEGIN)) {
    blad = z_win32(GetLastError(), Powod::kOdczyt);
    return false;
  }
  return true;
}

void Wejscie::zamknij() {
  if (uchwyt != -1) CloseHandle(reinterpret_cast<HANDLE>(uchwyt));
  uchwyt = -1;
}

std::FILE* utworz_raport(const char* sciezka, Blad& blad, bool& zostal) {
  zostal = false;
  std::wstring pelna;
  if (!pelna_sciezka(sciezka, pelna, blad)) return nullptr;
  const DWORD atrybuty = GetFileAttributesW(pelna.c_str());
  if (atrybuty != INVALID_FILE_ATTRIBUTES) {
    if ((atrybuty & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      blad = bez_kodu(Powod::kDowiazanie);
      return nullptr;
    }
    if (!zwykly_wg_atrybutow(atrybuty, blad)) return nullptr;
  }
  // The reparse point itself, were one put there since: it is then refused
  // below rather than followed.
  const HANDLE h = CreateFileW(pelna.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    blad = z_win32(GetLastError());
    zostal = atrybuty != INVALID_FILE_ATTRIBUTES;
    return nullptr;
  }
  BY_HANDLE_FILE_INFORMATION info;
  bool dobry = zwykly_uchwyt(h, blad, info);
  if (dobry && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    blad = bez_kodu(Powod::kDowiazanie);
    dobry = false;
  } else if (dobry && info.nNumberOfLinks > 1) {
    blad = bez_kodu(Powod::kInneNazwy);
    dobry = false;
  }
  if (!dobry) {
    CloseHandle(h);
    zostal = atrybuty != INVALID_FILE_ATTRIBUTES;
    return nullptr;
  }
  if (!SetEndOfFile(h)) {
    blad = z_win32(GetLastError());
    CloseHandle(h);
    zostal = true;
    return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(h), _O_WRONLY | _O_TEXT);
  if (fd == -1) {
    blad = z_errno(errno);
    CloseHandle(h);
    return nullptr;
  }
  std::FILE* plik = _fdopen(fd, "wt");
  if (plik == nullptr) {
    blad = z_errno(errno);
    _close(fd);
  }
  return plik;
}

bool pisz_wyjscie(std::string_view tekst, Blad& blad) {
  // A text-mode stream, so that "\n" becomes CR LF; flushed at once.
  errno = 0;
  SetLastError(ERROR_SUCCESS);
  std::fwrite(tekst.data(), 1, tekst.size(), stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  // The runtime's errno does not always tell a pipe whose reader has gone;
  // the system's own error, left by the failed write, does.
  const DWORD kod = GetLastError();
  if (kod == ERROR_BROKEN_PIPE || kod == ERROR_NO_DATA || kod == ERROR_PIPE_NOT_CONNECTED) {
    blad = z_win32(kod);
  } else {
    blad = z_errno(errno, Powod::kZapis);
  }
  std::clearerr(stdout);
  return false;
}

bool konsola() {
  if (_isatty(_fileno(stdout)) && _isatty(_fileno(stderr))) return true;
  // `>log 2>&1`: one file takes both.
  BY_HANDLE_FILE_INFORMATION wyjscie;
  BY_HANDLE_FILE_INFORMATION bledy;
  return GetFileInformationByHandle(GetStdHandle(STD_OUTPUT_HANDLE), &wyjscie) &&
         GetFileInformationByHandle(GetStdHandle(STD_ERROR_HANDLE), &bledy) &&
         wyjscie.dwVolumeSerialNumber == bledy.dwVolumeSerialNumber &&
         wyjscie.nFileIndexHigh == bledy.nFileIndexHigh &&
         wyjscie.nFileIndexLow == bledy.nFileIndexLow;
}

std::string opis(const Blad& b) {
  if (b.zrodlo == blad::Zrodlo::kErrno) return std::strerror(b.kod);
  if (b.zrodlo != blad::Zrodlo::kWin32) return std::string();
  char bufor[512];
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           static_cast<DWORD>(b.kod), 0, bufor, sizeof(bufor), nullptr);
  // The system's message ends in a line break and often a full stop.
  while (n > 0 && (bufor[n - 1] == '\r' || bufor[n - 1] == '\n' || bufor[n - 1] == ' ' ||
                   bufor[n - 1] == '.')) {
    --n;
  }
  if (n == 0) return "Windows error " + std::to_string(b.kod);
  return std::string(bufor, n);
}

}  // namespace dysk

#else  // POSIX

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a file's type says against a regular file.
bool zwykly_wg_typu(mode_t tryb, Blad& blad) {
  if (S_ISREG(tryb)) return true;
  blad = bez_kodu(S_ISDIR(tryb) ? Powod::kFolder : Powod::kNieZwykly);
  return false;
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
    blad = z_errno(errno);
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
  uchwyt = fd;
  rozmiar = st.st_size;
  przeczytane = 0;
  na_koncu = false;
  return true;
}

std::ptrdiff_t Wejscie::czytaj(char* dokad, std::size_t n, Blad& blad) {
  if (na_koncu) return 0;
  for (;;) {
    const ssize_t r = read(static_cast<int>(uchwyt), dokad, n);
    if (r >= 0) {
      // A regular file comes back short only at its end: once all of it
      // that fstat saw is read, a short read saves the read that would
      // give 0.
      przeczytane += r;
      if (static_cast<std::size_t>(r) < n && przeczytane >= rozmiar) na_koncu = true;
      return r;
    }
    if (errno == EINTR) continue;
    blad =
        Blad{errno == ENOMEM ? Powod::kBrakPamieci : Powod::kOdczyt, blad::Zrodlo::kErrno, errno};
    return -1;
  }
}

bool Wejscie::przewin(Blad& blad) {
  if (lseek(static_cast<int>(uchwyt), 0, SEEK_SET) != 0) {
    blad = z_errno(errno, Powod::kOdczyt);
    return false;
  }
  przeczytane = 0;
  na_koncu = false;
  return true;
}

void Wejscie::zamknij() {
  if (uchwyt != -1) close(static_cast<int>(uchwyt));
  uchwyt = -1;
}

std::FILE* utworz_raport(const char* sciezka, Blad& blad, bool& zostal) {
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
    } else if (numer == ENXIO && jest && S_ISFIFO(st.st_mode)) {
      blad = bez_kodu(Powod::kNieZwykly);  // a FIFO that nobody reads
    } else {
      blad = z_errno(numer);
    }
    zostal = jest && S_ISREG(st.st_mode);
    return nullptr;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    blad = z_errno(errno);
  } else if (!zwykly_wg_typu(st.st_mode, blad)) {
    // A FIFO with a reader, a device: blad says which.
  } else if (st.st_nlink > 1) {
    blad = bez_kodu(Powod::kInneNazwy);
  } else if (ftruncate(fd, 0) != 0) {
    blad = z_errno(errno);
  } else {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* plik = fdopen(fd, "w");
    if (plik != nullptr) return plik;
    blad = z_errno(errno);
  }
  close(fd);
  zostal = S_ISREG(st.st_mode);
  return nullptr;
}

bool pisz_wyjscie(std::string_view tekst, Blad& blad) {
  // Straight to the descriptor: POSIX text mode changes no byte, and a
  // stream would drop what a non-blocking descriptor did not take.
  const char* p = tekst.data();
  std::size_t reszta = tekst.size();
  while (reszta > 0) {
    const ssize_t n = write(STDOUT_FILENO, p, reszta);
    if (n >= 0) {
      p += n;
      reszta -= static_cast<std::size_t>(n);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // Full and non-blocking: wait until the reader takes some.
      pollfd czekaj{STDOUT_FILENO, POLLOUT, 0};
      if (poll(&czekaj, 1, -1) >= 0 || errno == EINTR) continue;
    }
    blad = z_errno(errno, Powod::kZapis);
    return false;
  }
  return true;
}

bool konsola() {
  if (isatty(STDOUT_FILENO) && isatty(STDERR_FILENO)) return true;
  // `2>&1 | less`, `>log 2>&1`: one pipe or file takes both.
  struct stat wyjscie;
  struct stat bledy;
  return fstat(STDOUT_FILENO, &wyjscie) == 0 && fstat(STDERR_FILENO, &bledy) == 0 &&
         wyjscie.st_dev == bledy.st_dev && wyjscie.st_ino == bledy.st_ino;
}

std::string opis(const Blad& b) {
  if (b.zrodlo != blad::Zrodlo::kErrno) return std::string();
  return std::strerror(b.kod);
}

}  // namespace dysk

#endif
