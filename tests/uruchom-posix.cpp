// The harness on POSIX systems: the tool started with fork and exec,
// through mierz, with standard output of every kind, limits and users.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "uruchom-wspolne.h"
#include "uruchom.h"

#if !defined(NPC_CHECK_EXE_PATH) || !defined(NPC_CHECK_MIERZ_PATH)
#error "NPC_CHECK_EXE_PATH and NPC_CHECK_MIERZ_PATH must name the built programs"
#endif

using wspolne::Czytaj;
using wspolne::ZbierzPliki;

namespace wspolne {

int IdProcesu() {
  return static_cast<int>(getpid());
}

std::FILE* OtworzDoZapisu(const fs::path& p) {
  return std::fopen(p.c_str(), "wb");
}

// Errors go into blad and are dropped, so a path that is missing or cannot be removed neither
// throws nor fails a test.
void UsunWszystko(const fs::path& p) {
  std::error_code blad;
  fs::remove_all(p, blad);
}

}  // namespace wspolne

bool Posix() {
  return true;
}

unsigned StronaKodowaAnsi() {
  return 0;
}

namespace {

// For a pipe the end comes only when every copy of its writing end is closed, so Uruchom closes
// its own copy before calling this. A read broken off by a signal is made again; any other error
// ends the loop and gives back what was read so far.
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

// The search and the trial run are made once per process and kept in statics, while the reason is
// written again at each call that gives back an empty path.
std::string Strace(std::string& dlaczego) {
  static const std::string sciezka = [] {
    for (const char* p : {"/usr/bin/strace", "/bin/strace", "/usr/local/bin/strace"}) {
      if (access(p, X_OK) == 0) return std::string(p);
    }
    return std::string();
  }();
  // The trial shows that tracing is allowed, which an installed strace does not prove. With no
  // path found, the shell is not started at all.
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

void ZrobDowiazanie(const fs::path& cel, const fs::path& sciezka) {
  fs::create_symlink(cel, sciezka);
}

bool MoznaDowiazania(std::string&) {
  return true;
}

void ZrobFifo(const fs::path& sciezka) {
  // A failed ASSERT leaves only this function: the caller goes on, with the failure recorded.
  ASSERT_EQ(mkfifo(sciezka.c_str(), 0644), 0) << sciezka.string();
}

void ZrobGniazdo(const fs::path& sciezka) {
  sockaddr_un adres{};
  adres.sun_family = AF_UNIX;
  // Strictly less, so that the NUL which strcpy adds still fits in sun_path.
  ASSERT_LT(sciezka.string().size(), sizeof(adres.sun_path)) << sciezka.string();
  std::strcpy(adres.sun_path, sciezka.c_str());
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  EXPECT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&adres), sizeof(adres)), 0)
      << sciezka.string();
  // The name that bind made stays in the folder after the descriptor is closed, so the socket file
  // outlives this call.
  close(s);
}

bool JestFifo(const fs::path& sciezka) {
  struct stat st;
  // lstat does not follow links: a symbolic link to a FIFO is not taken for one.
  return lstat(sciezka.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

bool ZrobUrzadzenie(const fs::path& sciezka, std::string& dlaczego) {
  // A refusal is told through dlaczego and is not a failure, as making a device usually needs
  // root.
  if (mknod(sciezka.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return true;
  dlaczego = std::string("cannot make a device here: ") + std::strerror(errno);
  return false;
}

// A pipe of pages fills to within a message of each page's end, so "all
// but" is a margin of 1/8, far more than a message of the tests takes.
bool CzekajNaPelny(int fd, pid_t pid, int& stan) {
  // Used where the system cannot be asked for the pipe's size, or does not tell it.
  int pojemnosc = 65536;
#ifdef F_GETPIPE_SZ
  const int rozmiar = fcntl(fd, F_GETPIPE_SZ);
  if (rozmiar > 0) pojemnosc = rozmiar;
#endif
  const auto koniec = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (std::chrono::steady_clock::now() < koniec) {
    int w_potoku = 0;
    // With 65536 bytes the pipe counts as full from 57344 on. This is asked before whether the run
    // has ended, so a run that filled the pipe and then ended still counts as having filled it.
    if (ioctl(fd, FIONREAD, &w_potoku) == 0 && w_potoku >= pojemnosc - pojemnosc / 8) return true;
    // This reaps the run, so false also tells the caller that stan is filled in and that it must
    // not wait for pid again.
    if (waitpid(pid, &stan, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ADD_FAILURE() << "the pipe did not fill in five minutes";
  // The run has not been reaped here, so the caller must still drain the pipe and wait for it, as
  // after a full pipe.
  return true;
}

namespace {

constexpr uid_t kNikt = 65534;  // nobody, on Debian and most others

// A copy of `program` that any user can run, in this process's folder: the
// build folder may sit where only its owner can enter (a clone in root's
// 0700 home).
std::string DlaKazdego(const std::string& program) {
  const fs::path folder = wspolne::FolderProgramow();
  const fs::path kopia = folder / fs::path(program).filename();
  std::error_code blad;
  // The copy is made at the first call and reused later. Errors are not reported here;
  // MoznaBezUprawnien finds them when it tries to reach the copy as nobody.
  if (!fs::exists(kopia, blad)) {
    fs::create_directories(folder, blad);
    fs::copy_file(program, kopia, fs::copy_options::overwrite_existing, blad);
    const fs::perms r_x = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(folder, r_x, blad);
    // To reach the copy a user must be able to enter each folder on the way, so the parent is
    // opened too.
    fs::permissions(folder.parent_path(), r_x, blad);
    fs::permissions(kopia, r_x, blad);
  }
  return kopia.string();
}

}  // namespace

// A forked child gives up root for good and tries each path, so this process keeps its rights. The
// child's exit code carries the answer: 0 for all reached, 100 for no change of user, 101 and up
// for the first path out of reach.
bool MoznaBezUprawnien(const fs::path& folder, std::string& dlaczego) {
  if (geteuid() != 0) return true;
  const std::string sciezki[] = {DlaKazdego(NPC_CHECK_EXE_PATH), DlaKazdego(NPC_CHECK_MIERZ_PATH),
                                 (folder / "dir").string()};
  const pid_t pid = fork();
  if (pid == 0) {
    // The groups go first: once setuid has given up root, the process may no longer change them.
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
    // Code 102, for example, is sciezki[1], the copy of the measuring program.
    dlaczego = "the unprivileged user (nobody) cannot reach " + sciezki[kod - 101] +
               ": a folder on the way is private to its owner (a private TMPDIR?)";
  }
  return false;
}

// The child sets up its folder, streams, limits and user, then becomes the measuring program,
// which is given the result file, any wrapper, the tool and its arguments. The parent drains the
// pipe, waits, and takes the status from the result file, not from stan.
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
  std::vector<std::string> przez = o.przez;
  if (!o.trzymany.empty()) przez = {kProgramFlock, "@/" + o.trzymany};
  for (const std::string& a : przez) {
    // Made absolute here because the child changes folder before execv. "@/a.ini" becomes a.ini
    // inside praca; other words pass unchanged.
    polecenie.push_back(a.rfind("@/", 0) == 0 ? (fs::absolute(praca) / a.substr(2)).string() : a);
  }
  polecenie.push_back(jako_nikt ? DlaKazdego(exe) : exe);
  polecenie.insert(polecenie.end(), o.argumenty.begin(), o.argumenty.end());
  std::vector<char*> argv;
  // The pointers lead into polecenie's strings, so polecenie must not change from here until
  // execv.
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
    // The child leaves by _exit, so it neither flushes the buffers copied from the parent nor runs
    // its exit handlers.
    if (chdir(praca.c_str()) != 0) _exit(126);
    // The run leads a process group of its own, numbered as its pid, so gdy_wstrzymany can signal
    // the whole group without reaching the tests.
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
        // Only the writing end stops blocking; the parent's reading end has flags of its own.
        if (o.wyjscie == Wyjscie::kNieblokujacyPotok && fcntl(1, F_SETFL, O_NONBLOCK) != 0) {
          _exit(126);
        }
        break;
      case Wyjscie::kZBledami:
        // A duplicate shares one file offset with standard error, so the two streams follow each
        // other instead of overwriting.
        if (dup2(2, 1) < 0) _exit(126);
        break;
      case Wyjscie::kDopisany: {
        // No O_TRUNC: what the file held stays, and each write goes to its end.
        const int fd = open("output.txt", O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd < 0 || dup2(fd, 1) < 0) _exit(126);
        close(fd);
        break;
      }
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
    if (!o.przez.empty() || !o.trzymany.empty()) setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    setenv("LC_ALL", o.jezyk.c_str(), 1);
    // An empty LC_ALL counts as unset, and these two would then let the tester's own language
    // through.
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    if (o.limit_pamieci > 0) {
      // The hard limit is lowered with the soft one, and both pass through execv to the programs
      // started.
      const rlimit r{static_cast<rlim_t>(o.limit_pamieci), static_cast<rlim_t>(o.limit_pamieci)};
      if (setrlimit(RLIMIT_AS, &r) != 0) _exit(126);
    }
    if (o.limit_pliku > 0) {
      const rlimit r{static_cast<rlim_t>(o.limit_pliku), static_cast<rlim_t>(o.limit_pliku)};
      if (setrlimit(RLIMIT_FSIZE, &r) != 0) _exit(126);
    }
    if (jako_nikt) {
      // Done last, as the files above are opened with root's rights and stay open after the change
      // of user.
      if (setgroups(0, nullptr) != 0 || setgid(kNikt) != 0 || setuid(kNikt) != 0) _exit(126);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  int stan = 0;
  bool skonczony = false;
  if (potok) {
    // While the parent held this end open, reading the pipe would never come to its end.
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
    // Read before waiting: a run held up on a full pipe cannot end until someone empties it.
    w.wyjscie = CzytajDoKonca(rury[0]);
    close(rury[0]);
  }
  if (pid > 0 && !skonczony) waitpid(pid, &stan, 0);
  // If the measuring program wrote nothing, the file is empty and both fields keep their initial
  // values.
  std::istringstream(Czytaj(pomiar)) >> w.status >> w.max_rss_kb;
  if (o.wyjscie == Wyjscie::kPlik) w.wyjscie = Czytaj(wyjscie);
  ZbierzPliki(folder, o, w);
  if (o.wyjscie == Wyjscie::kRaport) w.wyjscie = w.raport;
  if (o.bledy_do_raportu) w.bledy = w.raport;
  return w;
}
