// dysk on Windows: the Win32 API, with wide paths in the long form.

// windows.h, as every Windows file of the tool includes it.
#include "tekst-win32.h"
// After windows.h, which they need.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "dysk-wspolne.h"
#include "dysk.h"
#include "konsola.h"
#include "urzadzenia.h"
#include "znaki.h"

namespace {

using dysk::wspolne::bez_kodu;
using dysk::wspolne::z_errno;
using tekst_win32::ansi;
using tekst_win32::Ansi;
using tekst_win32::ascii;
using tekst_win32::poprawne_utf8;
using tekst_win32::szerokie;
using tekst_win32::utf8;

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
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      p = Powod::kZajety;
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
  return Blad{p, blad::Numeracja::kWin32, static_cast<int>(kod)};
}

// Whether `t` is not all ASCII and is valid UTF-8, so that it reads as
// UTF-8 and, differently, in the ANSI code page (unless that is UTF-8).
bool dwa_odczyty(std::string_view t) {
  return !ascii(t) && GetACP() != CP_UTF8 && poprawne_utf8(t);
}

// `sciezka` as UTF-16: read as UTF-8 when its bytes are valid UTF-8 and
// not all ASCII (a list saved as UTF-8, with a BOM or without), otherwise,
// or with `ansi`, in the ANSI code page (a list saved as CP1250 on a Polish
// Windows). Text in a code page of more than ASCII is seldom valid UTF-8 by
// chance; where it is (STRÓŻ, WIĘŹ in CP1250), the caller tries both.
bool szeroka_nazwa(const char* sciezka, std::wstring& wynik, Blad& blad, bool ansi = false) {
  if (!ansi && !ascii(sciezka)) {
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, sciezka, -1, nullptr, 0);
    if (n > 0) {
      wynik.assign(static_cast<std::size_t>(n), L'\0');
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, sciezka, -1, &wynik[0], n);
      return true;
    }
  }
  const int n = MultiByteToWideChar(CP_ACP, 0, sciezka, -1, nullptr, 0);
  if (n <= 0) {
    blad = z_win32(GetLastError());
    return false;
  }
  wynik.assign(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, sciezka, -1, &wynik[0], n);
  return true;
}

// `sciezka` (see szeroka_nazwa) as a full wide path in the long form
// (starting \\?\ ), which the system opens whatever its length. The full
// path is made first, as the system makes it for a short one: / becomes \,
// and the trailing spaces and dots of a name are dropped.
bool pelna_sciezka(const char* sciezka, std::wstring& wynik, Blad& blad, bool ansi = false) {
  std::wstring szeroka;
  if (!szeroka_nazwa(sciezka, szeroka, blad, ansi)) return false;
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

dysk::Tozsamosc z_informacji(const BY_HANDLE_FILE_INFORMATION& info) {
  return dysk::Tozsamosc{
      info.dwVolumeSerialNumber,
      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow, true};
}

dysk::Tozsamosc tozsamosc_uchwytu(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info;
  if (h == nullptr || h == INVALID_HANDLE_VALUE || GetFileType(h) != FILE_TYPE_DISK) {
    return dysk::Tozsamosc();
  }
  if (!GetFileInformationByHandle(h, &info)) {
    dysk::Tozsamosc nieznana;
    nieznana.plik_na_dysku = true;
    return nieznana;
  }
  return z_informacji(info);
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
  bool nazwa_ansi = false;
  // Only what the name leads to is looked at first: a pipe or device could
  // wait on being opened.
  DWORD atrybuty = GetFileAttributesW(pelna.c_str());
  if (atrybuty == INVALID_FILE_ATTRIBUTES) {
    blad = z_win32(GetLastError());
    // Not there as UTF-8: the same bytes as ANSI text may name a file.
    if (blad.powod != Powod::kBrakPliku || !dwa_odczyty(sciezka)) return false;
    Blad inny;
    std::wstring ansi;
    if (!pelna_sciezka(sciezka, ansi, inny, true)) return false;
    atrybuty = GetFileAttributesW(ansi.c_str());
    if (atrybuty == INVALID_FILE_ATTRIBUTES) return false;
    pelna = ansi;
    nazwa_ansi = true;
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
  uchwyt_ = reinterpret_cast<std::intptr_t>(h);
  ktory_ = z_informacji(info);
  nazwa_ansi_ = nazwa_ansi;
  rozmiar_ = (static_cast<std::int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  przeczytane_ = 0;
  na_koncu_ = false;
  return true;
}

std::ptrdiff_t Wejscie::czytaj(char* dokad, std::size_t n, Blad& blad) {
  if (na_koncu_) return 0;
  const DWORD ile = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
  DWORD wczytane = 0;
  if (!ReadFile(reinterpret_cast<HANDLE>(uchwyt_), dokad, ile, &wczytane, nullptr)) {
    const DWORD kod = GetLastError();
    if (kod == ERROR_HANDLE_EOF) return 0;
    blad = z_win32(kod, Powod::kOdczyt);
    return -1;
  }
  // As on POSIX: a short read once all the file's size is read saves the
  // read that would give 0.
  przeczytane_ += wczytane;
  if (wczytane < ile && przeczytane_ >= rozmiar_) na_koncu_ = true;
  return static_cast<std::ptrdiff_t>(wczytane);
}

bool Wejscie::przewin(Blad& blad) {
  LARGE_INTEGER zero{};
  if (!SetFilePointerEx(reinterpret_cast<HANDLE>(uchwyt_), zero, nullptr, FILE_BEGIN)) {
    blad = z_win32(GetLastError(), Powod::kOdczyt);
    return false;
  }
  przeczytane_ = 0;
  na_koncu_ = false;
  return true;
}

void Wejscie::zamknij() {
  if (uchwyt_ != -1) CloseHandle(reinterpret_cast<HANDLE>(uchwyt_));
  uchwyt_ = -1;
  ktory_ = Tozsamosc();
  nazwa_ansi_ = false;
}

std::FILE* utworz_raport(const char* sciezka, const Chroniony* chronione, std::size_t ile,
                         Blad& blad, bool& zostal) {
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
  if (atrybuty != INVALID_FILE_ATTRIBUTES) {
    // Which file it is, asked without opening it for writing: one that is
    // standard output (`> output.txt`) is open for writing already, and an
    // open that shares no writing would be refused as if another run had it.
    const HANDLE pytany = CreateFileW(
        pelna.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (pytany != INVALID_HANDLE_VALUE) {
      const Tozsamosc ten = tozsamosc_uchwytu(pytany);
      LARGE_INTEGER rozmiar{};
      const bool pusty = GetFileSizeEx(pytany, &rozmiar) && rozmiar.QuadPart == 0;
      CloseHandle(pytany);
      if (wspolne::chroniony(chronione, ile, ten, blad)) return nullptr;
      // Standard error on a disk file that will not say which: one emptied
      // for this run (`2>output.txt`) may be this one, whose report its
      // lines would overwrite. A file it adds to (`2>>`) is not emptied.
      for (std::size_t i = 0; pusty && i < ile; ++i) {
        if (chronione[i].powod == Powod::kToBledy && chronione[i].plik.plik_na_dysku) {
          blad = bez_kodu(Powod::kMozeBledy);
          zostal = true;
          return nullptr;
        }
      }
    }
  }
  // The reparse point itself, were one put there since: it is then refused
  // below rather than followed.
  const HANDLE h = CreateFileW(pelna.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    blad = z_win32(GetLastError());
    // One that another run writes holds that run's report, not an earlier one.
    zostal = atrybuty != INVALID_FILE_ATTRIBUTES && blad.powod != Powod::kZajety;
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

Tozsamosc tozsamosc_wyjscia() {
  return tozsamosc_uchwytu(GetStdHandle(STD_OUTPUT_HANDLE));
}

Tozsamosc tozsamosc_bledow() {
  return tozsamosc_uchwytu(GetStdHandle(STD_ERROR_HANDLE));
}

Tozsamosc tozsamosc(std::FILE* plik) {
  return tozsamosc_uchwytu(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(plik))));
}

int deskryptor(std::FILE* plik) {
  return _fileno(plik);
}

bool pisz_wyjscie(std::string_view tekst, Blad& blad, std::size_t& zapisane) {
  zapisane = 0;
  bool udane = true;
  if (konsola::pisz(konsola::Strumien::kWyjscie, tekst, udane)) {
    if (!udane) {
      blad = z_win32(GetLastError(), Powod::kZapis);
      return false;
    }
    zapisane = tekst.size();
    return true;
  }
  // A text-mode stream, so that "\n" becomes CR LF; flushed at once.
  errno = 0;
  SetLastError(ERROR_SUCCESS);
  zapisane = std::fwrite(tekst.data(), 1, tekst.size(), stdout);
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

std::string folder_roboczy() {
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return std::string();
  std::wstring w(n, L'\0');
  const DWORD m = GetCurrentDirectoryW(n, &w[0]);
  if (m == 0 || m >= n) return std::string();
  w.resize(m);
  return utf8(w);
}

const char* folder_npc() {
  return "npc\\";
}

std::string opis(const Blad& b, bool angielski) {
  // In UTF-8, as all of standard error: "Odmowa dostępu".
  if (b.numeracja == blad::Numeracja::kErrno) return tekst_utf8(std::strerror(b.kod));
  if (b.numeracja != blad::Numeracja::kWin32) return std::string();
  wchar_t bufor[512];
  const auto w_jezyku = [&](DWORD jezyk) {
    return FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                          static_cast<DWORD>(b.kod), jezyk, bufor, 512, nullptr);
  };
  // English where the system has it, as the rest of the line is; else
  // the user's own.
  DWORD n = angielski ? w_jezyku(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)) : 0;
  if (n == 0) n = w_jezyku(0);
  // The system's message ends in a line break and often a full stop.
  while (n > 0 && (bufor[n - 1] == L'\r' || bufor[n - 1] == L'\n' || bufor[n - 1] == L' ' ||
                   bufor[n - 1] == L'.')) {
    --n;
  }
  if (n == 0) return std::string();
  return utf8(std::wstring_view(bufor, n));
}

std::string tekst_utf8(std::string_view t, Odczyt odczyt) {
  if (t.empty() || (odczyt != Odczyt::kAnsi && poprawne_utf8(t))) return std::string(t);
  const Ansi& a = ansi();
  if (!a.jednobajtowa) return utf8(szerokie(t, CP_ACP));
  // Each byte as its character; a byte the code page has none for stays
  // as it is, not valid UTF-8, for widoczne to show as \x81.
  std::string w;
  w.reserve(2 * t.size());
  for (const char b : t) {
    const unsigned char c = static_cast<unsigned char>(b);
    const wchar_t z = c < 0x80 ? c : a.znaki[c - 0x80];
    if (c < 0x80) {
      w += b;
    } else if (z == 0) {
      w += b;
    } else if (z < 0x800) {
      w += static_cast<char>(0xC0 | (z >> 6));
      w += static_cast<char>(0x80 | (z & 0x3F));
    } else {
      w += static_cast<char>(0xE0 | (z >> 12));
      w += static_cast<char>(0x80 | ((z >> 6) & 0x3F));
      w += static_cast<char>(0x80 | (z & 0x3F));
    }
  }
  return w;
}

void pisz_diagnostyke(std::string_view tekst) {
  bool udane = true;
  if (konsola::pisz(konsola::Strumien::kBledy, tekst, udane)) return;
  // A file or a pipe gets UTF-8, whatever the code page: a build log is
  // one encoding.
  std::fwrite(tekst.data(), 1, tekst.size(), stderr);
  std::fflush(stderr);
}

Jezyk jezyk_uzytkownika() {
  const Jezyk interfejsu =
      PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_POLISH ? Jezyk::kPolski : Jezyk::kAngielski;
  return jezyk::ze_zmiennych(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"),
                             true, interfejsu);
}

}  // namespace dysk
