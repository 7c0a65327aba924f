// konsola on Windows: the console API, which takes characters.

#include "tekst-win32.h"
// After windows.h, which it needs.
#include <io.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>

#include "konsola.h"

namespace konsola {

namespace {

using tekst_win32::ansi;
using tekst_win32::Ansi;
using tekst_win32::kCyfry;
using tekst_win32::poprawne_utf8;

// How the report's messages are read on a console (odczyt_raportu).
dysk::Odczyt odczyt_raportu_ = dysk::Odczyt::kWgBajtow;

// Whether the process that started this one is the shell that shows
// windows (Explorer, unless another shell took its place): a double-click.
bool z_powloki() {
  DWORD powloka = 0;
  const HWND okno_powloki = GetShellWindow();
  if (okno_powloki == nullptr || GetWindowThreadProcessId(okno_powloki, &powloka) == 0) {
    return false;
  }
  const HANDLE zdjecie = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (zdjecie == INVALID_HANDLE_VALUE) return false;
  const DWORD ten = GetCurrentProcessId();
  DWORD rodzic = 0;
  PROCESSENTRY32W p;
  p.dwSize = sizeof(p);
  for (BOOL jest = Process32FirstW(zdjecie, &p); jest; jest = Process32NextW(zdjecie, &p)) {
    if (p.th32ProcessID == ten) {
      rodzic = p.th32ParentProcessID;
      break;
    }
  }
  CloseHandle(zdjecie);
  return rodzic != 0 && rodzic == powloka;
}

bool konsola_uchwytu(HANDLE h) {
  DWORD tryb;
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &tryb) != 0;
}

// A piece at a time, each cut on a character's boundary, through a buffer
// on the stack: nothing is allocated, as a report message is written
// inside the report's section, which running out of memory must not leave
// held; and a text of any length goes whole.
bool do_konsoli(HANDLE h, std::string_view tekst, dysk::Odczyt odczyt = dysk::Odczyt::kWgBajtow) {
  constexpr std::size_t kKawalek = 4096;
  wchar_t bufor[4 * kKawalek];  // a byte shown as \x81 takes four
  const bool jako_utf8 = odczyt != dysk::Odczyt::kAnsi && poprawne_utf8(tekst);
  const Ansi& a = ansi();
  const auto bajt = [&](std::size_t i) { return static_cast<unsigned char>(tekst[i]); };
  for (std::size_t od = 0; od < tekst.size();) {
    std::size_t n = std::min(kKawalek, tekst.size() - od);
    std::size_t w = 0;
    if (jako_utf8) {
      while (od + n < tekst.size() && n > 1 && (bajt(od + n) & 0xC0) == 0x80) --n;
      w = static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, tekst.data() + od,
                                                       static_cast<int>(n), bufor,
                                                       static_cast<int>(4 * kKawalek)));
    } else if (a.jednobajtowa) {
      for (std::size_t i = od; i < od + n; ++i) {
        const unsigned char c = bajt(i);
        const wchar_t z = c < 0x80 ? c : a.znaki[c - 0x80];
        if (z != 0 || c == 0) {
          bufor[w++] = z;
        } else {
          bufor[w++] = L'\\';
          bufor[w++] = L'x';
          bufor[w++] = kCyfry[c >> 4];
          bufor[w++] = kCyfry[c & 15];
        }
      }
    } else {
      // Whole characters of one or two bytes.
      std::size_t i = 0;
      while (i < n) {
        const std::size_t krok = IsDBCSLeadByteEx(CP_ACP, bajt(od + i)) ? 2 : 1;
        if (i + krok > n && od + n < tekst.size()) break;
        i += krok;
      }
      n = i == 0 ? n : std::min(i, tekst.size() - od);
      w = static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, tekst.data() + od,
                                                       static_cast<int>(n), bufor,
                                                       static_cast<int>(4 * kKawalek)));
    }
    for (std::size_t zapisane = 0; zapisane < w;) {
      DWORD ile = 0;
      if (!WriteConsoleW(h, bufor + zapisane, static_cast<DWORD>(w - zapisane), &ile, nullptr) ||
          ile == 0) {
        return false;
      }
      zapisane += ile;
    }
    od += n;
  }
  return true;
}

HANDLE uchwyt(Strumien s) {
  return GetStdHandle(s == Strumien::kWyjscie ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

}  // namespace

bool jest(Strumien s) {
  return konsola_uchwytu(uchwyt(s));
}

bool wspolna() {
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

bool litery() {
  return true;
}

void odczyt_raportu(dysk::Odczyt odczyt) {
  odczyt_raportu_ = odczyt;
}

bool pisz(Strumien s, std::string_view tekst, bool& udane) {
  const HANDLE h = uchwyt(s);
  if (!konsola_uchwytu(h)) return false;
  // The report's messages in the reading set for them; diagnostics as
  // their bytes read.
  udane = do_konsoli(h, tekst, s == Strumien::kWyjscie ? odczyt_raportu_ : dysk::Odczyt::kWgBajtow);
  return true;
}

bool na_koniec_czeka() {
  Okno k;
  DWORD procesy[2];
  k.procesy = GetConsoleProcessList(procesy, 2);
  const HWND w = GetConsoleWindow();
  k.widoczne = w != nullptr && IsWindowVisible(w);
  const HANDLE wejscie = GetStdHandle(STD_INPUT_HANDLE);
  k.wejscie_konsola = konsola_uchwytu(wejscie);
  k.wyjscie_konsola = konsola_uchwytu(GetStdHandle(STD_OUTPUT_HANDLE));
  k.bledy_konsola = konsola_uchwytu(GetStdHandle(STD_ERROR_HANDLE));
  k.z_powloki = z_powloki();
  return czekac(k);
}

void czekaj_na_enter() {
  // Enter, or the window closed (its handler ends the process), or the
  // console gone.
  const HANDLE wejscie = GetStdHandle(STD_INPUT_HANDLE);
  FlushConsoleInputBuffer(wejscie);
  for (;;) {
    wchar_t znak[64];
    DWORD n = 0;
    if (!ReadConsoleW(wejscie, znak, 64, &n, nullptr) || n == 0) return;
    for (DWORD i = 0; i < n; ++i) {
      if (znak[i] == L'\r' || znak[i] == L'\n') return;
    }
  }
}

}  // namespace konsola
