// Test harness: lays out a working folder, runs the built npc-check in it and
// collects what it wrote.
//
// The tool under test is the one built with the tests: on POSIX systems
// started with fork and exec, through the small mierz helper that measures
// its memory; on Windows with CreateProcess, and expected to write CR LF
// line endings. What only POSIX offers (FIFOs, links, permissions, limits,
// strace, pipes of every kind as standard output) is for rows that check
// Posix() and are skipped elsewhere, saying why.

#ifndef NPC_CHECK_TESTS_URUCHOM_H_
#define NPC_CHECK_TESTS_URUCHOM_H_

#include <cstddef>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

// What one run left behind.
struct Wynik {
  int status = -1;      // exit status, or minus the signal that ended it
  std::string wyjscie;  // standard output, as bytes
  std::string bledy;    // standard error, as bytes
  std::string raport;   // output.txt, as bytes
  bool jest_raport = false;
  long max_rss_kb = 0;  // peak resident memory of the tool
};

// A fresh, empty working folder for the named case, under one folder for
// the test process. That folder is removed at exit, unless a failed case
// left its folder there to be looked at.
fs::path NowyFolder(const std::string& nazwa);

// Removes a case's folder, whatever permissions the case left in it.
void UsunFolder(const fs::path& folder);

// Writes `tresc` as the bytes of `folder`/`sciezka`, making folders on the
// way. On Windows `sciezka` is read as UTF-8; on POSIX it is bytes.
void Zapisz(const fs::path& folder, const std::string& sciezka, const std::string& tresc);

// Where the tool's standard output goes.
enum class Wyjscie {
  kPlik,               // a file, read back into Wynik::wyjscie
  kZamkniete,          // nowhere: the descriptor is closed at start
  kZerwanyPotok,       // a pipe whose reader has gone, as in `npc-check | head -1`
  kPelne,              // /dev/full: every write fails, the device is full
  kPotok,              // a pipe, read as the run goes on
  kNieblokujacyPotok,  // a non-blocking pipe, read only once the run has
                       // had time to fill it
  kZBledami,           // the file standard error goes to, as `>log 2>&1`:
                       // both are read back into Wynik::bledy
  kRaport,             // output.txt itself, emptied first, as `> output.txt`
  kDopisany,           // output.txt itself, kept and added to, as `>> output.txt`
};

// How the tool is run.
struct Opcje {
  Wyjscie wyjscie = Wyjscie::kPlik;
  std::vector<std::string> argumenty;
  // Run as an unprivileged user (nobody) when the tests run as root, so
  // that permissions hold.
  bool bez_uprawnien = false;
  long limit_pamieci = 0;  // RLIMIT_AS, bytes; 0: none
  long limit_pliku = 0;    // RLIMIT_FSIZE, bytes; 0: none
  // A program the tool is run under, with its arguments (strace ...); "@/"
  // at the start of one stands for the working folder.
  std::vector<std::string> przez;
  // A file of the working folder another program holds while the run
  // goes: locked with flock(1) on POSIX, open and shared with no writer on
  // Windows.
  std::string trzymany;
  // Standard error goes to output.txt, emptied first, as `2>output.txt`;
  // Wynik::bledy is then what output.txt holds.
  bool bledy_do_raportu = false;
  // With Wyjscie::kPotok: once the run is held up on the full pipe, this
  // runs, given the folder the run works in and its process group (to
  // signal it), and only then is the pipe read. The run is its own process
  // group then.
  std::function<void(const fs::path& praca, int grupa)> gdy_wstrzymany;
  // The user's language, as the locale variables name it (LC_ALL is set to
  // it, LC_MESSAGES and LANG left out): "C" speaks English, "pl_PL.UTF-8"
  // Polish. Whatever the machine running the tests speaks.
  std::string jezyk = "C";
  // The folder the tool runs in, when not the case's own: a second run
  // beside another in its folder, keeping its outputs apart.
  fs::path praca;
};

// Options with standard output sent as `w` says, and nothing else set.
inline Opcje Wyjsciem(Wyjscie w) {
  Opcje o;
  o.wyjscie = w;
  return o;
}

// Runs the tool in `folder`.
Wynik Uruchom(const fs::path& folder, const Opcje& opcje);
Wynik Uruchom(const fs::path& folder, Wyjscie wyjscie = Wyjscie::kPlik);

// `tekst` with each "\n" turned into the line ending the tool writes.
std::string ZKoncamiLinii(const std::string& tekst);

// Whether the tool runs as a POSIX process here, so that FIFOs, links,
// permissions, limits and its own memory and descriptors can be set up and
// measured around it.
bool Posix();

// The ANSI code page the tool runs under on Windows (1250 for Polish); 0
// on POSIX, where names are bytes.
unsigned StronaKodowaAnsi();

// The reason rows that need Posix() give when they are skipped.
inline constexpr const char* kTylkoPosix =
    "needs POSIX: FIFOs, links, devices, permissions, limits or pipes";

// Checks standard error: one line for each pattern, in turn, each matching
// its pattern whole, where "*" stands for any text; none: nothing was
// written there. A CR before a line's line feed is not part of it. The
// hints on unknown commands are left out unless a pattern is one.
void ZgadzaSie(const std::string& bledy, const std::vector<std::string>& wzory);

// Checks that every line of standard error is a diagnostic: "npc-check: ",
// then what it is about.
void SameDiagnostyki(const std::string& bledy);

// Makes a FIFO at `sciezka`; whether `sciezka` is one, not following a
// link. POSIX only.
// A symbolic link at `sciezka` to `cel`, given as the link holds it
// (relative to the link's folder, or whole). On Windows, where the system
// lets this user make one (developer mode; Wine always).
void ZrobDowiazanie(const fs::path& cel, const fs::path& sciezka);
// Whether links can be made here; why not, when they cannot.
bool MoznaDowiazania(std::string& dlaczego);
void ZrobFifo(const fs::path& sciezka);
bool JestFifo(const fs::path& sciezka);

// Makes a UNIX socket at `sciezka`, with nobody listening. POSIX only.
void ZrobGniazdo(const fs::path& sciezka);

// Makes a character device at `sciezka` that works as the null device;
// false, with the reason, where this system does not allow it (it needs
// root, and may be refused even so).
bool ZrobUrzadzenie(const fs::path& sciezka, std::string& dlaczego);

#ifndef _WIN32
// Waits until the pipe read at `fd` is all but full, so that its writer is
// held up on it (true), or until the process `pid` has ended (false, with
// its waitpid status in `stan`). Fails the case after five minutes.
bool CzekajNaPelny(int fd, int pid, int& stan);
#endif

// Whether a run with Opcje::bez_uprawnien can be made in `folder`: as root,
// the unprivileged user must reach the tool (a copy of it is made where it
// can) and the folder; false, with the reason, when not. Always true when
// not root.
bool MoznaBezUprawnien(const fs::path& folder, std::string& dlaczego);

// strace, when it is there and may trace here; empty otherwise, with the
// reason in `dlaczego`.
std::string Strace(std::string& dlaczego);

// --- One end-to-end row, and the one way it is run ---

// When a row can run; elsewhere it is skipped, saying why.
enum class Warunek {
  kZawsze,
  kPosix,               // POSIX files, links, limits, permissions, pipes, signals
  kBezSanitizerow,      // POSIX, without sanitizers, which reserve memory
  kStrace,              // POSIX, with strace to inject failing reads
  kUrzadzenia,          // POSIX, where device files can be made (as root)
  kFlock,               // POSIX with flock(1), or Windows: a file another program holds
  kPolskaStronaKodowa,  // POSIX, or Windows in the Polish code page (1250)
  kDowiazania,          // POSIX, or Windows where symbolic links can be made
};

// flock(1), which holds a lock on a file while it runs a program.
inline constexpr const char* kProgramFlock = "/usr/bin/flock";

// The report a row expects, with "\n" line breaks: a text, or a function
// that makes it when the row runs (some are large). None: the row's own
// checks look at the report, or else only its first and last lines are.
class Oczekiwany {
 public:
  Oczekiwany() = default;
  Oczekiwany(std::nullptr_t) {}
  Oczekiwany(std::string tekst) : tworz([t = std::move(tekst)] { return t; }) {}
  Oczekiwany(const char* tekst) : Oczekiwany(std::string(tekst)) {}
  template <class F, class = std::enable_if_t<std::is_invocable_r_v<std::string, F>>>
  Oczekiwany(F f) : tworz(std::move(f)) {}
  explicit operator bool() const { return static_cast<bool>(tworz); }
  std::string operator()() const { return tworz(); }

 private:
  std::function<std::string()> tworz;
};

// One end-to-end case: what it lays out in its working folder, how the tool
// is run there, and what the run must leave. Standard output and output.txt
// must both be the report, byte for byte (Windows line ends aside); the
// exit status must be `status`; standard error must match `bledy`.
struct Wiersz {
  std::string nazwa;
  std::vector<std::pair<std::string, std::string>> pliki = {};  // path, contents
  std::vector<std::string> katalogi = {};                       // folders to make
  int status = 0;
  Oczekiwany raport = nullptr;
  // Patterns for standard error, one for each line in turn, "*" standing
  // for any text; none: nothing is written there (the hints aside).
  std::vector<std::string> bledy = {};
  // Lays out what `pliki` cannot: links, FIFOs, large files.
  std::function<void(const fs::path&)> przygotuj = nullptr;
  Opcje opcje = {};
  Warunek warunek = Warunek::kZawsze;
  std::string potrzebne = {};  // what of POSIX the row needs, where it says
  // Checks of its own on what the run left; when set, output.txt is left
  // to them.
  std::function<void(const fs::path&, const Wynik&)> sprawdz = nullptr;
  long max_rss_mb = 0;               // peak memory allowed, without sanitizers; 0: any
  bool dowolne_diagnostyki = false;  // standard error: any diagnostics

  // A row is written as its name and then what it sets, each by name:
  //   Wiersz{"Name"}.Pliki({...}).Raport([] { ... }).Bledy({...})
  Wiersz&& Pliki(std::vector<std::pair<std::string, std::string>> p) && {
    pliki = std::move(p);
    return std::move(*this);
  }
  Wiersz&& Katalogi(std::vector<std::string> k) && {
    katalogi = std::move(k);
    return std::move(*this);
  }
  Wiersz&& Status(int s) && {
    status = s;
    return std::move(*this);
  }
  Wiersz&& Raport(Oczekiwany r) && {
    raport = std::move(r);
    return std::move(*this);
  }
  Wiersz&& Bledy(std::vector<std::string> b) && {
    bledy = std::move(b);
    return std::move(*this);
  }
  Wiersz&& Przygotuj(std::function<void(const fs::path&)> p) && {
    przygotuj = std::move(p);
    return std::move(*this);
  }
  Wiersz&& ZOpcjami(Opcje o) && {
    opcje = std::move(o);
    return std::move(*this);
  }
  // `czego`: what of POSIX it needs, said when it is skipped.
  Wiersz&& Gdy(Warunek w, std::string czego = {}) && {
    warunek = w;
    potrzebne = std::move(czego);
    return std::move(*this);
  }
  Wiersz&& Sprawdz(std::function<void(const fs::path&, const Wynik&)> s) && {
    sprawdz = std::move(s);
    return std::move(*this);
  }
  Wiersz&& NajwiecejMb(long mb) && {
    max_rss_mb = mb;
    return std::move(*this);
  }
  Wiersz&& DowolneDiagnostyki() && {
    dowolne_diagnostyki = true;
    return std::move(*this);
  }
};

inline void PrintTo(const Wiersz& w, std::ostream* os) {
  *os << w.nazwa;
}

// Runs the row, skipping it where its Warunek does not hold; its folder is
// removed unless it failed.
void SprawdzWiersz(const Wiersz& w);

// A row's name, for INSTANTIATE_TEST_SUITE_P.
struct NazwaWiersza {
  template <class Info>
  std::string operator()(const Info& i) const {
    return i.param.nazwa;
  }
};

#endif  // NPC_CHECK_TESTS_URUCHOM_H_
