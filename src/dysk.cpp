#include "dysk.h"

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

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

unsigned char wielka(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// Whether the last part of `sciezka` is a name Windows keeps for a device:
// CON, PRN, AUX, NUL, COM0-9 or LPT0-9 (also with a superscript 1, 2 or 3 in
// the ANSI code page), CONIN$ or CONOUT$, in any case, with any extension and
// with trailing spaces before it, or followed by a colon. Opening such a
// name opens the device, in any folder, whether or not a file of that name
// exists.
bool nazwa_urzadzenia(const char* sciezka) {
  const char* nazwa = sciezka;
  for (const char* p = sciezka; *p != '\0'; ++p) {
    if (*p == '/' || *p == '\\') nazwa = p + 1;
  }
  std::size_t n = 0;
  while (nazwa[n] != '\0' && nazwa[n] != '.' && nazwa[n] != ':') ++n;
  while (n > 0 && nazwa[n - 1] == ' ') --n;
  unsigned char r[8];
  if (n < 3 || n > sizeof(r)) return false;
  for (std::size_t i = 0; i < n; ++i) r[i] = wielka(static_cast<unsigned char>(nazwa[i]));
  const auto to = [&](const char* wzor) {
    return std::strlen(wzor) == n && std::memcmp(r, wzor, n) == 0;
  };
  if (n == 3) return to("CON") || to("PRN") || to("AUX") || to("NUL");
  if (n == 4 && (std::memcmp(r, "COM", 3) == 0 || std::memcmp(r, "LPT", 3) == 0)) {
    return (r[3] >= '0' && r[3] <= '9') || r[3] == 0xB9 || r[3] == 0xB2 || r[3] == 0xB3;
  }
  return to("CONIN$") || to("CONOUT$");
}

}  // namespace

namespace dysk {

std::FILE* otworz_zwykly(const char* sciezka) {
  if (nazwa_urzadzenia(sciezka)) return nullptr;
  // Only what the name leads to is looked at first: a pipe or device could
  // wait on being opened.
  const DWORD atrybuty = GetFileAttributesA(sciezka);
  if (atrybuty == INVALID_FILE_ATTRIBUTES ||
      (atrybuty & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
    return nullptr;
  }
  const HANDLE h =
      CreateFileA(sciezka, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    CloseHandle(h);
    return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(h), _O_RDONLY | _O_BINARY);
  if (fd == -1) {
    CloseHandle(h);
    return nullptr;
  }
  std::FILE* plik = _fdopen(fd, "rb");
  if (plik == nullptr) _close(fd);
  return plik;
}

void przygotuj_standardowe() {
  // Windows hands a new process no descriptors to inherit by number, and a
  // write to a pipe whose reader has gone fails without a signal.
}

}  // namespace dysk

#else  // POSIX

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dysk {

std::FILE* otworz_zwykly(const char* sciezka) {
  // The name is looked at before it is opened: opening a FIFO would wait
  // for a writer, and opening some devices does something.
  struct stat st;
  if (stat(sciezka, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  // It could have been swapped since; without waiting, check what opened.
  const int fd = open(sciezka, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd == -1) return nullptr;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  std::FILE* plik = fdopen(fd, "rb");
  if (plik == nullptr) close(fd);
  return plik;
}

void przygotuj_standardowe() {
  // Were standard output closed, the report file would be given its
  // descriptor, and every message would land in the report twice.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1) {
      const int nowy = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
      if (nowy != -1 && nowy != fd) close(nowy);
    }
  }
  // `npc-check | head`: the report file still gets every message.
  signal(SIGPIPE, SIG_IGN);
}

}  // namespace dysk

#endif
