// The harness on Windows: the tool started with CreateProcess.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <gtest/gtest.h>
#include <process.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "uruchom-wspolne.h"
#include "uruchom.h"

using wspolne::Czytaj;
using wspolne::ZbierzPliki;

namespace wspolne {

int IdProcesu() {
  return _getpid();
}

std::FILE* OtworzDoZapisu(const fs::path& p) {
  // By its wide name: a narrow one would go through the ANSI code page.
  return _wfopen(p.c_str(), L"wb");
}

namespace {

// Removes `w`, a path in the long form (starting \\?\), and all it holds.
void UsunDrzewo(const std::wstring& w) {
  const DWORD atrybuty = GetFileAttributesW(w.c_str());
  if (atrybuty == INVALID_FILE_ATTRIBUTES) return;
  if ((atrybuty & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    SetFileAttributesW(w.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(w.c_str());
    return;
  }
  WIN32_FIND_DATAW d;
  const HANDLE h = FindFirstFileW((w + L"\\*").c_str(), &d);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring nazwa = d.cFileName;
      if (nazwa != L"." && nazwa != L"..") UsunDrzewo(w + L"\\" + nazwa);
    } while (FindNextFileW(h, &d));
    FindClose(h);
  }
  RemoveDirectoryW(w.c_str());
}

}  // namespace

void UsunWszystko(const fs::path& p) {
  std::wstring w = fs::absolute(p).wstring();
  for (wchar_t& c : w) {
    if (c == L'/') c = L'\\';
  }
  UsunDrzewo(L"\\\\?\\" + w);
}

}  // namespace wspolne

bool Posix() {
  return false;
}

unsigned StronaKodowaAnsi() {
  return GetACP();
}

namespace {

// npc-check.exe, built beside the tests.
fs::path Narzedzie() {
  char sciezka[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameA(nullptr, sciezka, sizeof(sciezka));
  return fs::path(std::string(sciezka, n)).parent_path() / "npc-check.exe";
}

HANDLE Dziedziczony(const fs::path& sciezka, DWORD dostep, DWORD jak) {
  SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
  return CreateFileW(sciezka.wstring().c_str(), dostep, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                     jak, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Where standard output goes, as Opcje asks: a file of its own, or the
// report file emptied (`> output.txt`) or added to (`>> output.txt`), or
// standard error's own file (`>log 2>&1`, `bledy` is then that handle).
HANDLE UchwytWyjscia(const Opcje& o, const fs::path& plik, const fs::path& raport, HANDLE bledy) {
  switch (o.wyjscie) {
    case Wyjscie::kRaport:
      return Dziedziczony(raport, GENERIC_WRITE, CREATE_ALWAYS);
    case Wyjscie::kDopisany:
      // Appending only: every write goes on at the end.
      return Dziedziczony(raport, FILE_APPEND_DATA | SYNCHRONIZE, OPEN_ALWAYS);
    case Wyjscie::kZBledami: {
      HANDLE kopia = INVALID_HANDLE_VALUE;
      DuplicateHandle(GetCurrentProcess(), bledy, GetCurrentProcess(), &kopia, 0, TRUE,
                      DUPLICATE_SAME_ACCESS);
      return kopia;
    }
    default:
      return Dziedziczony(plik, GENERIC_WRITE, CREATE_ALWAYS);
  }
}

// What a pipe the harness makes holds before a write to it waits.
constexpr DWORD kPojemnoscPotoku = 4096;

// Whether the run is held up on the full pipe whose reading end is
// `czytany`: what the pipe holds stays at its size while the run goes on.
// False when the run ended first.
bool CzekajNaPelny(HANDLE czytany, HANDLE proces) {
  const auto koniec = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (std::chrono::steady_clock::now() < koniec) {
    DWORD w_potoku = 0;
    if (PeekNamedPipe(czytany, nullptr, 0, nullptr, &w_potoku, nullptr) &&
        w_potoku >= kPojemnoscPotoku) {
      return true;
    }
    if (WaitForSingleObject(proces, 1) == WAIT_OBJECT_0) return false;
  }
  ADD_FAILURE() << "the pipe did not fill in five minutes";
  return true;
}

// All that is left in the pipe, to its end.
std::string CzytajDoKonca(HANDLE czytany) {
  std::string w;
  char bufor[65536];
  DWORD n = 0;
  while (ReadFile(czytany, bufor, sizeof bufor, &n, nullptr) && n > 0) w.append(bufor, n);
  return w;
}

}  // namespace

Wynik Uruchom(const fs::path& folder, const Opcje& o) {
  Wynik w;
  const bool wyjscie_do_pliku = o.wyjscie == Wyjscie::kPlik || o.wyjscie == Wyjscie::kRaport ||
                                o.wyjscie == Wyjscie::kDopisany || o.wyjscie == Wyjscie::kZBledami;
  // A pipe, held full while gdy_wstrzymany runs.
  const bool potok = o.wyjscie == Wyjscie::kPotok && o.gdy_wstrzymany;
  if ((!wyjscie_do_pliku && !potok) || o.limit_pamieci > 0 || o.limit_pliku > 0 ||
      o.bez_uprawnien || !o.przez.empty() || (o.gdy_wstrzymany && !potok)) {
    ADD_FAILURE() << "a run set up as only POSIX can: the row should have been skipped";
    return w;
  }
  const fs::path exe = Narzedzie();
  if (!fs::is_regular_file(exe)) {
    ADD_FAILURE() << "no tool to run: " << exe.string() << " is missing";
    return w;
  }
  const fs::path praca = o.praca.empty() ? folder / "dir" : o.praca;
  const fs::path wyjscie = folder / "stdout.bin";
  const fs::path bledy_plik = folder / "stderr.txt";
  std::string polecenie = "\"" + exe.string() + "\"";
  for (const std::string& a : o.argumenty) polecenie += " \"" + a + "\"";

  const std::string katalog = praca.string();
  // The tool reads the language from these before the system's own; the
  // harness's process passes them on.
  SetEnvironmentVariableA("LC_ALL", o.jezyk.c_str());
  SetEnvironmentVariableA("LC_MESSAGES", nullptr);
  SetEnvironmentVariableA("LANG", nullptr);
  // Held as another program holds a file it writes: shared with readers,
  // never with a writer.
  HANDLE trzymany = INVALID_HANDLE_VALUE;
  if (!o.trzymany.empty()) {
    trzymany = CreateFileW((praca / o.trzymany).wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (trzymany == INVALID_HANDLE_VALUE) {
      ADD_FAILURE() << "could not hold " << o.trzymany << ": error " << GetLastError();
      return w;
    }
  }
  PROCESS_INFORMATION pi{};
  // Wine now and then fails a start (error 1359) before the program has
  // run a line; a failed start is made once more, as nothing of the tool
  // ran. A start that fails twice fails the case.
  bool uruchomiony = false;
  DWORD powod = 0;
  HANDLE czytany = INVALID_HANDLE_VALUE;  // the pipe's end the harness reads
  for (int proba = 0; proba < 2 && !uruchomiony; ++proba) {
    const HANDLE wejscie = Dziedziczony("NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE err = Dziedziczony(o.bledy_do_raportu ? praca / "output.txt" : bledy_plik,
                                    GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE out = INVALID_HANDLE_VALUE;
    if (potok) {
      if (czytany != INVALID_HANDLE_VALUE) CloseHandle(czytany);
      SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
      if (!CreatePipe(&czytany, &out, &sa, kPojemnoscPotoku)) {
        ADD_FAILURE() << "no pipe: error " << GetLastError();
        return w;
      }
      SetHandleInformation(czytany, HANDLE_FLAG_INHERIT, 0);
    } else {
      out = UchwytWyjscia(o, wyjscie, praca / "output.txt", err);
    }
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = wejscie;
    si.hStdOutput = out;
    si.hStdError = err;
    std::string wiersz = polecenie;  // CreateProcessA may write into it
    uruchomiony = CreateProcessA(nullptr, wiersz.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                 katalog.c_str(), &si, &pi);
    powod = GetLastError();
    CloseHandle(wejscie);
    CloseHandle(out);
    CloseHandle(err);
    if (!uruchomiony && proba == 0) {
      std::fprintf(stderr, "could not start %s: error %lu; starting it once more\n",
                   exe.string().c_str(), static_cast<unsigned long>(powod));
    }
  }
  if (!uruchomiony) {
    ADD_FAILURE() << "could not start " << exe.string() << ", twice: error " << powod;
    return w;
  }
  if (potok) {
    if (CzekajNaPelny(czytany, pi.hProcess)) {
      o.gdy_wstrzymany(praca, static_cast<int>(pi.dwProcessId));
    } else {
      ADD_FAILURE() << "the run ended before it filled the pipe";
    }
    w.wyjscie = CzytajDoKonca(czytany);
    CloseHandle(czytany);
  }
  WaitForSingleObject(pi.hProcess, INFINITE);
  if (trzymany != INVALID_HANDLE_VALUE) CloseHandle(trzymany);
  DWORD kod = 0;
  GetExitCodeProcess(pi.hProcess, &kod);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  w.status = static_cast<int>(kod);
  if (o.wyjscie == Wyjscie::kPlik) w.wyjscie = Czytaj(wyjscie);
  ZbierzPliki(folder, o, w);
  if (o.wyjscie == Wyjscie::kRaport) w.wyjscie = w.raport;
  if (o.bledy_do_raportu) w.bledy = w.raport;
  return w;
}

std::string Strace(std::string& dlaczego) {
  dlaczego = kTylkoPosix;
  return std::string();
}

void ZrobDowiazanie(const fs::path& cel, const fs::path& sciezka) {
  std::wstring c = cel.wstring();
  for (wchar_t& z : c) {
    if (z == L'/') z = L'\\';
  }
  // Without the privilege, where developer mode allows it.
  constexpr DWORD kBezUprawnien = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  if (!CreateSymbolicLinkW(sciezka.wstring().c_str(), c.c_str(), kBezUprawnien)) {
    ADD_FAILURE() << "no symbolic link " << sciezka.string() << ": error " << GetLastError();
  }
}

bool MoznaDowiazania(std::string& dlaczego) {
  // A link made, and a file read through it: Wine's CreateSymbolicLinkW
  // says it made one and makes nothing.
  const fs::path folder = NowyFolder("dowiazanie");
  const std::wstring link = (folder / "link").wstring();
  constexpr DWORD kBezUprawnien = 0x2;
  bool mozna = false;
  if (std::FILE* f = wspolne::OtworzDoZapisu(folder / "cel.txt")) {
    std::fclose(f);
    if (!CreateSymbolicLinkW(link.c_str(), L"cel.txt", kBezUprawnien)) {
      dlaczego = "this user may not make them (error " + std::to_string(GetLastError()) +
                 "; developer mode allows it)";
    } else if (GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES) {
      dlaczego = "the system said it made one, and there is none (Wine)";
    } else {
      mozna = true;
    }
  } else {
    dlaczego = "no file to link to could be made";
  }
  UsunFolder(folder);
  return mozna;
}

void ZrobFifo(const fs::path& sciezka) {
  ADD_FAILURE() << "no FIFO on Windows: " << sciezka.string();
}

void ZrobGniazdo(const fs::path& sciezka) {
  ADD_FAILURE() << "no UNIX socket made here: " << sciezka.string();
}

bool JestFifo(const fs::path&) {
  return false;
}

bool MoznaBezUprawnien(const fs::path&, std::string&) {
  return true;  // no root to drop: the rows that ask are POSIX rows
}

bool ZrobUrzadzenie(const fs::path&, std::string& dlaczego) {
  dlaczego = kTylkoPosix;
  return false;
}
