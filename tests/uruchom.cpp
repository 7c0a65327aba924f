#include "uruchom.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <process.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#if !defined(NPC_CHECK_EXE_PATH) || !defined(NPC_CHECK_MIERZ_PATH)
#error "NPC_CHECK_EXE_PATH and NPC_CHECK_MIERZ_PATH must name the built programs"
#endif
#endif

namespace {

std::string Czytaj(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

int IdProcesu() {
#ifdef _WIN32
  return _getpid();
#else
  return static_cast<int>(getpid());
#endif
}

// This process's folder of working folders, removed at exit if empty, and
// of the copies of programs made for an unprivileged user.
struct FolderProcesu {
  fs::path sciezka = fs::temp_directory_path() / ("npc-check-test-" + std::to_string(IdProcesu()));
  ~FolderProcesu() {
    std::error_code blad;
    fs::remove_all(sciezka / kProgramy, blad);
    fs::remove(sciezka, blad);  // only if empty: failed cases stay
  }
  static constexpr const char* kProgramy = "programy";
};

FolderProcesu& Wspolny() {
  static FolderProcesu wspolny;
  return wspolny;
}

std::vector<std::string> Linie(const std::string& tekst) {
  std::vector<std::string> linie;
  std::istringstream s(tekst);
  for (std::string l; std::getline(s, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    linie.push_back(l);
  }
  return linie;
}

// Whether `tekst` matches `wzor` whole, "*" in it standing for any text.
bool Pasuje(const std::string& tekst, const std::string& wzor) {
  std::size_t t = 0, w = 0, gwiazda = std::string::npos, od = 0;
  while (t < tekst.size()) {
    if (w < wzor.size() && wzor[w] == '*') {
      gwiazda = w++;
      od = t;
    } else if (w < wzor.size() && wzor[w] == tekst[t]) {
      ++w;
      ++t;
    } else if (gwiazda != std::string::npos) {
      w = gwiazda + 1;
      t = ++od;
    } else {
      return false;
    }
  }
  while (w < wzor.size() && wzor[w] == '*') ++w;
  return w == wzor.size();
}

// What a run left in `folder`: its standard error and output.txt.
void ZbierzPliki(const fs::path& folder, const Opcje& o, Wynik& w) {
  w.bledy = Czytaj(folder / "stderr.txt");
  const fs::path raport = (o.praca.empty() ? folder / "dir" : o.praca) / "output.txt";
  std::error_code blad;
  w.jest_raport = fs::is_regular_file(fs::symlink_status(raport, blad));
  if (w.jest_raport) w.raport = Czytaj(raport);
}

}  // namespace

bool Posix() {
#ifdef _WIN32
  return false;
#else
  return true;
#endif
}

unsigned StronaKodowaAnsi() {
#ifdef _WIN32
  return GetACP();
#else
  return 0;
#endif
}

void UsunFolder(const fs::path& folder) {
  std::error_code blad;
  // A case may have left folders without write permission.
  if (Posix() && fs::exists(folder, blad)) {
    for (const auto& e : fs::recursive_directory_iterator(folder, blad)) {
      if (e.is_directory(blad) && !e.is_symlink(blad)) {
        fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, blad);
      }
    }
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, blad);
  }
  fs::remove_all(folder, blad);
}

fs::path NowyFolder(const std::string& nazwa) {
  const fs::path folder = Wspolny().sciezka / nazwa;
  UsunFolder(folder);
  fs::create_directories(folder / "dir");
  return folder;
}

void Zapisz(const fs::path& folder, const std::string& sciezka, const std::string& tresc) {
  const fs::path p = folder / "dir" / fs::u8path(sciezka);
  fs::create_directories(p.parent_path());
#ifdef _WIN32
  // By its wide name: a narrow one would go through the ANSI code page.
  std::FILE* f = _wfopen(p.c_str(), L"wb");
#else
  std::FILE* f = std::fopen(p.c_str(), "wb");
#endif
  ASSERT_NE(f, nullptr) << "cannot write " << p.string();
  EXPECT_EQ(std::fwrite(tresc.data(), 1, tresc.size(), f), tresc.size()) << p.string();
  EXPECT_EQ(std::fclose(f), 0) << p.string();
}

Wynik Uruchom(const fs::path& folder, Wyjscie wyjscie) {
  Opcje o;
  o.wyjscie = wyjscie;
  return Uruchom(folder, o);
}

#ifdef _WIN32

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

}  // namespace

Wynik Uruchom(const fs::path& folder, const Opcje& o) {
  Wynik w;
  if (o.wyjscie != Wyjscie::kPlik || o.limit_pamieci > 0 || o.limit_pliku > 0 || o.bez_uprawnien ||
      !o.przez.empty() || o.bledy_do_raportu || o.gdy_wstrzymany || !o.praca.empty()) {
    ADD_FAILURE() << "a run set up as only POSIX can: the row should have been skipped";
    return w;
  }
  const fs::path exe = Narzedzie();
  if (!fs::is_regular_file(exe)) {
    ADD_FAILURE() << "no tool to run: " << exe.string() << " is missing";
    return w;
  }
  const fs::path praca = folder / "dir";
  const fs::path wyjscie = folder / "stdout.bin";
  const fs::path bledy_plik = folder / "stderr.txt";
  std::string polecenie = "\"" + exe.string() + "\"";
  for (const std::string& a : o.argumenty) polecenie += " \"" + a + "\"";

  const std::string katalog = praca.string();
  PROCESS_INFORMATION pi{};
  // Wine now and then fails a start (error 1359) before the program has
  // run a line; a failed start is made once more, as nothing of the tool
  // ran. A start that fails twice fails the case.
  bool uruchomiony = false;
  DWORD powod = 0;
  for (int proba = 0; proba < 2 && !uruchomiony; ++proba) {
    const HANDLE wejscie = Dziedziczony("NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = Dziedziczony(wyjscie, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = Dziedziczony(bledy_plik, GENERIC_WRITE, CREATE_ALWAYS);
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
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD kod = 0;
  GetExitCodeProcess(pi.hProcess, &kod);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  w.status = static_cast<int>(kod);
  w.wyjscie = Czytaj(wyjscie);
  ZbierzPliki(folder, o, w);
  return w;
}

std::string Strace(std::string& dlaczego) {
  dlaczego = kTylkoPosix;
  return std::string();
}

void ZrobFifo(const fs::path& sciezka) {
  ADD_FAILURE() << "no FIFO on Windows: " << sciezka.string();
}

bool JestFifo(const fs::path&) {
  return false;
}

bool ZrobUrzadzenie(const fs::path&, std::string& dlaczego) {
  dlaczego = kTylkoPosix;
  return false;
}

#else  // POSIX

namespace {

std::string CzytajDoKonca(int fd) {
  std::string s;
  char bufor[65536];
  for (;;) {
    const ssize_t n = read(fd, bufor, sizeof(bufor));
    if (n > 0) {
      s.append(bufor, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      return s;
    }
  }
}

}  // namespace

std::string Strace(std::string& dlaczego) {
  static const std::string sciezka = [] {
    for (const char* p : {"/usr/bin/strace", "/bin/strace", "/usr/local/bin/strace"}) {
      if (access(p, X_OK) == 0) return std::string(p);
    }
    return std::string();
  }();
  static const bool dziala =
      !sciezka.empty() &&
      std::system((sciezka + " -o /dev/null true >/dev/null 2>&1").c_str()) == 0;
  if (sciezka.empty()) {
    dlaczego = "strace is not installed (Debian: apt-get install strace)";
  } else if (!dziala) {
    dlaczego = "strace cannot trace here (ptrace is not allowed)";
  }
  return dziala ? sciezka : std::string();
}

void ZrobFifo(const fs::path& sciezka) {
  ASSERT_EQ(mkfifo(sciezka.c_str(), 0644), 0) << sciezka.string();
}

bool JestFifo(const fs::path& sciezka) {
  struct stat st;
  return lstat(sciezka.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

bool ZrobUrzadzenie(const fs::path& sciezka, std::string& dlaczego) {
  if (mknod(sciezka.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return true;
  dlaczego = std::string("cannot make a device here: ") + std::strerror(errno);
  return false;
}

// A pipe of pages fills to within a message of each page's end, so "all
// but" is a margin of 1/8, far more than a message of the tests takes.
bool CzekajNaPelny(int fd, pid_t pid, int& stan) {
  int pojemnosc = 65536;
#ifdef F_GETPIPE_SZ
  const int rozmiar = fcntl(fd, F_GETPIPE_SZ);
  if (rozmiar > 0) pojemnosc = rozmiar;
#endif
  const auto koniec = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (std::chrono::steady_clock::now() < koniec) {
    int w_potoku = 0;
    if (ioctl(fd, FIONREAD, &w_potoku) == 0 && w_potoku >= pojemnosc - pojemnosc / 8) return true;
    if (waitpid(pid, &stan, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ADD_FAILURE() << "the pipe did not fill in five minutes";
  return true;
}

namespace {

constexpr uid_t kNikt = 65534;  // nobody, on Debian and most others

// A copy of `program` that any user can run, in this process's folder: the
// build folder may sit where only its owner can enter (a clone in root's
// 0700 home).
std::string DlaKazdego(const std::string& program) {
  const fs::path folder = Wspolny().sciezka / FolderProcesu::kProgramy;
  const fs::path kopia = folder / fs::path(program).filename();
  std::error_code blad;
  if (!fs::exists(kopia, blad)) {
    fs::create_directories(folder, blad);
    fs::copy_file(program, kopia, fs::copy_options::overwrite_existing, blad);
    const fs::perms r_x = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(folder, r_x, blad);
    fs::permissions(Wspolny().sciezka, r_x, blad);
    fs::permissions(kopia, r_x, blad);
  }
  return kopia.string();
}

}  // namespace

bool MoznaBezUprawnien(const fs::path& folder, std::string& dlaczego) {
  if (geteuid() != 0) return true;
  const std::string sciezki[] = {DlaKazdego(NPC_CHECK_EXE_PATH), DlaKazdego(NPC_CHECK_MIERZ_PATH),
                                 (folder / "dir").string()};
  const pid_t pid = fork();
  if (pid == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(kNikt) != 0 || setuid(kNikt) != 0) _exit(100);
    for (int i = 0; i < 3; ++i) {
      if (access(sciezki[i].c_str(), X_OK) != 0) _exit(101 + i);
    }
    _exit(0);
  }
  int stan = 0;
  if (pid < 0 || waitpid(pid, &stan, 0) != pid || !WIFEXITED(stan)) {
    dlaczego = "cannot try what the unprivileged user (nobody) can reach";
    return false;
  }
  const int kod = WEXITSTATUS(stan);
  if (kod == 0) return true;
  if (kod == 100) {
    dlaczego = "cannot become the unprivileged user (nobody) here";
  } else {
    dlaczego = "the unprivileged user (nobody) cannot reach " + sciezki[kod - 101] +
               ": a folder on the way is private to its owner (a private TMPDIR?)";
  }
  return false;
}

Wynik Uruchom(const fs::path& folder, const Opcje& o) {
  const std::string exe = fs::absolute(NPC_CHECK_EXE_PATH).string();
  if (!fs::is_regular_file(exe)) {
    ADD_FAILURE() << "no tool to run: " << exe << " is missing";
    return Wynik();
  }
  const fs::path praca = o.praca.empty() ? folder / "dir" : o.praca;
  const fs::path wyjscie = folder / "stdout.bin";
  const fs::path pomiar = folder / "pomiar.txt";
  const fs::path bledy_plik = folder / "stderr.txt";
  // Written by the measuring process, which may run as another user.
  std::ofstream(pomiar).close();
  fs::permissions(pomiar, fs::perms::all & ~fs::perms::others_exec & ~fs::perms::group_exec &
                              ~fs::perms::owner_exec);

  const bool jako_nikt = o.bez_uprawnien && geteuid() == 0;
  std::vector<std::string> polecenie = {
      jako_nikt ? DlaKazdego(NPC_CHECK_MIERZ_PATH) : std::string(NPC_CHECK_MIERZ_PATH),
      pomiar.string()};
  for (const std::string& a : o.przez) {
    polecenie.push_back(a.rfind("@/", 0) == 0 ? (fs::absolute(praca) / a.substr(2)).string() : a);
  }
  polecenie.push_back(jako_nikt ? DlaKazdego(exe) : exe);
  polecenie.insert(polecenie.end(), o.argumenty.begin(), o.argumenty.end());
  std::vector<char*> argv;
  for (std::string& s : polecenie) argv.push_back(s.data());
  argv.push_back(nullptr);

  const bool potok = o.wyjscie == Wyjscie::kPotok || o.wyjscie == Wyjscie::kNieblokujacyPotok;
  int rury[2] = {-1, -1};
  if (potok && pipe(rury) != 0) {
    ADD_FAILURE() << "no pipe";
    return Wynik();
  }

  Wynik w;
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(praca.c_str()) != 0) _exit(126);
    if (o.gdy_wstrzymany && setpgid(0, 0) != 0) _exit(126);
    const int wejscie = open("/dev/null", O_RDONLY);
    const int bledy = open(o.bledy_do_raportu ? "output.txt" : bledy_plik.c_str(),
                           O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (wejscie < 0 || bledy < 0 || dup2(wejscie, 0) < 0 || dup2(bledy, 2) < 0) _exit(126);
    close(wejscie);
    close(bledy);
    switch (o.wyjscie) {
      case Wyjscie::kZamkniete:
        close(1);
        break;
      case Wyjscie::kZerwanyPotok: {
        int p[2];
        if (pipe(p) != 0 || dup2(p[1], 1) < 0) _exit(126);
        close(p[0]);  // no reader: the first write to it fails
        close(p[1]);
        break;
      }
      case Wyjscie::kPelne: {
        const int fd = open("/dev/full", O_WRONLY);
        if (fd < 0 || dup2(fd, 1) < 0) _exit(126);
        close(fd);
        break;
      }
      case Wyjscie::kPotok:
      case Wyjscie::kNieblokujacyPotok:
        if (dup2(rury[1], 1) < 0) _exit(126);
        close(rury[0]);
        close(rury[1]);
        if (o.wyjscie == Wyjscie::kNieblokujacyPotok && fcntl(1, F_SETFL, O_NONBLOCK) != 0) {
          _exit(126);
        }
        break;
      case Wyjscie::kZBledami:
        if (dup2(2, 1) < 0) _exit(126);
        break;
      case Wyjscie::kPlik:
      case Wyjscie::kRaport: {
        const char* dokad = o.wyjscie == Wyjscie::kRaport ? "output.txt" : wyjscie.c_str();
        const int fd = open(dokad, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || dup2(fd, 1) < 0) _exit(126);
        close(fd);
        break;
      }
    }
    // LeakSanitizer cannot work under strace; the rows run under it check
    // failing reads, not leaks.
    if (!o.przez.empty()) setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    if (o.limit_pamieci > 0) {
      const rlimit r{static_cast<rlim_t>(o.limit_pamieci), static_cast<rlim_t>(o.limit_pamieci)};
      if (setrlimit(RLIMIT_AS, &r) != 0) _exit(126);
    }
    if (o.limit_pliku > 0) {
      const rlimit r{static_cast<rlim_t>(o.limit_pliku), static_cast<rlim_t>(o.limit_pliku)};
      if (setrlimit(RLIMIT_FSIZE, &r) != 0) _exit(126);
    }
    if (jako_nikt) {
      if (setgroups(0, nullptr) != 0 || setgid(kNikt) != 0 || setuid(kNikt) != 0) _exit(126);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  int stan = 0;
  bool skonczony = false;
  if (potok) {
    close(rury[1]);
    if (o.wyjscie == Wyjscie::kNieblokujacyPotok || o.gdy_wstrzymany) {
      // The run finds the pipe full, or ends first.
      skonczony = !CzekajNaPelny(rury[0], pid, stan);
      if (o.gdy_wstrzymany) {
        if (skonczony) {
          ADD_FAILURE() << "the run ended before it filled the pipe";
        } else {
          o.gdy_wstrzymany(praca, pid);
        }
      }
    }
    w.wyjscie = CzytajDoKonca(rury[0]);
    close(rury[0]);
  }
  if (pid > 0 && !skonczony) waitpid(pid, &stan, 0);
  std::istringstream(Czytaj(pomiar)) >> w.status >> w.max_rss_kb;
  if (o.wyjscie == Wyjscie::kPlik) w.wyjscie = Czytaj(wyjscie);
  ZbierzPliki(folder, o, w);
  if (o.wyjscie == Wyjscie::kRaport) w.wyjscie = w.raport;
  if (o.bledy_do_raportu) w.bledy = w.raport;
  return w;
}

#endif

void SameDiagnostyki(const std::string& bledy) {
  if (!bledy.empty()) {
    EXPECT_EQ(bledy.back(), '\n') << "standard error ends inside a line";
  }
  for (const std::string& l : Linie(bledy)) {
    EXPECT_EQ(l.rfind("npc-check: ", 0), 0u) << "not a diagnostic: " << l;
  }
}

bool Podpowiedz(const std::string& linia) {
  return Pasuje(linia, "npc-check: *: unknown command \"*") ||
         Pasuje(linia, "npc-check: * more unknown command* on * line*; the report lists every one");
}

void ZgadzaSie(const std::string& bledy, const std::vector<std::string>& wzory) {
  SameDiagnostyki(bledy);
  std::vector<std::string> linie = Linie(bledy);
  bool z_podpowiedziami = false;
  for (const std::string& w : wzory) z_podpowiedziami = z_podpowiedziami || Podpowiedz(w);
  if (!z_podpowiedziami) {
    std::vector<std::string> bez;
    for (const std::string& l : linie) {
      if (!Podpowiedz(l)) bez.push_back(l);
    }
    linie = bez;
  }
  EXPECT_EQ(linie.size(), wzory.size()) << "standard error:\n" << bledy;
  for (std::size_t i = 0; i < linie.size() && i < wzory.size(); ++i) {
    EXPECT_TRUE(Pasuje(linie[i], wzory[i]))
        << "line " << i + 1 << " of standard error: " << linie[i]
        << "\ndoes not match: " << wzory[i];
  }
}

std::string ZKoncamiLinii(const std::string& tekst) {
  if (Posix()) return tekst;
  std::string wynik;
  for (char c : tekst) {
    if (c == '\n') wynik += '\r';
    wynik += c;
  }
  return wynik;
}

void SprawdzWiersz(const Wiersz& c) {
  switch (c.warunek) {
    case Warunek::kZawsze:
      break;
    case Warunek::kPolskaStronaKodowa:
      if (!Posix() && StronaKodowaAnsi() != 1250) {
        GTEST_SKIP() << "needs the Polish ANSI code page, 1250; this Windows runs in "
                     << StronaKodowaAnsi();
      }
      break;
    default:
      if (!Posix()) GTEST_SKIP() << kTylkoPosix;
      break;
  }
#ifdef NPC_CHECK_SANITIZED
  if (c.warunek == Warunek::kBezSanitizerow) {
    GTEST_SKIP() << "memory limits need a build without sanitizers";
  }
#endif
  if (c.warunek == Warunek::kUrzadzenia) {
    std::string dlaczego;
    const fs::path proba = NowyFolder(c.nazwa);
    const bool mozna = ZrobUrzadzenie(proba / "proba", dlaczego);
    UsunFolder(proba);
    if (!mozna) GTEST_SKIP() << dlaczego;
  }
  if (c.warunek == Warunek::kStrace) {
    std::string dlaczego;
    if (Strace(dlaczego).empty()) GTEST_SKIP() << dlaczego;
  }
  if (c.warunek == Warunek::kFlock && !fs::exists(kProgramFlock)) {
    GTEST_SKIP() << kProgramFlock << " is not installed (Debian: apt-get install util-linux)";
  }
  const fs::path folder = NowyFolder(c.nazwa);
#ifndef _WIN32
  if (c.opcje.bez_uprawnien) {
    std::string dlaczego;
    if (!MoznaBezUprawnien(folder, dlaczego)) {
      UsunFolder(folder);
      GTEST_SKIP() << dlaczego;
    }
  }
#endif
  for (const auto& [sciezka, tresc] : c.pliki) Zapisz(folder, sciezka, tresc);
  for (const std::string& k : c.katalogi) fs::create_directories(folder / "dir" / k);
  if (c.przygotuj) c.przygotuj(folder);
  const Wynik w = Uruchom(folder, c.opcje);

  EXPECT_EQ(w.status, c.status);
  const Wyjscie wy = c.opcje.wyjscie;
  const bool wyjscie_czytane = wy == Wyjscie::kPlik || wy == Wyjscie::kPotok ||
                               wy == Wyjscie::kNieblokujacyPotok || wy == Wyjscie::kRaport;
  if (c.raport) {
    const std::string oczekiwany = ZKoncamiLinii(c.raport());
    if (wyjscie_czytane) {
      EXPECT_TRUE(w.wyjscie == oczekiwany)
          << "standard output differs: " << w.wyjscie.size() << " bytes of " << oczekiwany.size();
    }
    if (!c.sprawdz) {
      EXPECT_TRUE(w.jest_raport) << "no output.txt";
      EXPECT_TRUE(w.raport == oczekiwany)
          << "output.txt differs: " << w.raport.size() << " bytes of " << oczekiwany.size();
    }
  } else if (!c.sprawdz) {
    // Only the report's frame is known.
    EXPECT_TRUE(w.jest_raport) << "no output.txt";
    EXPECT_EQ(w.raport.rfind(ZKoncamiLinii("Uruchomione"), 0), 0u);
    EXPECT_NE(w.raport.rfind(ZKoncamiLinii("\nIlosc bledow: ")), std::string::npos);
    if (wyjscie_czytane) {
      EXPECT_TRUE(w.wyjscie == w.raport) << "standard output and output.txt differ";
    }
  }
  if (c.sprawdz) c.sprawdz(folder, w);
#ifndef NPC_CHECK_SANITIZED
  if (c.max_rss_mb > 0 && Posix()) {
    EXPECT_LT(w.max_rss_kb, c.max_rss_mb * 1024);
  }
#endif
  if (wy != Wyjscie::kZBledami) {
    if (c.dowolne_diagnostyki) {
      SameDiagnostyki(w.bledy);
    } else {
      ZgadzaSie(w.bledy, c.bledy);
    }
  }
  testing::Test::RecordProperty("max_rss_kb", static_cast<int>(w.max_rss_kb));
  if (!testing::Test::HasFailure()) UsunFolder(folder);
}
