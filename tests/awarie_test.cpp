// The run when something around the report goes wrong: a planted link or
// FIFO as output.txt, a read-only folder, a failing read, a full device or
// file-size limit, a non-blocking standard output, too little memory,
// arguments. The report and the status stay as they are wherever the
// report can be written; standard error says what happened.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#endif

#include "uruchom.h"

namespace {

constexpr long kMB = 1024 * 1024;
const std::string kStart = "Uruchomione";
const std::string kBladA = "\n> npc/a.txt\nB=1\tFl=0\tzzz\t Zla komenda";
const std::string kBladB = "\n> npc/b.txt\nB=2\tFl=0\tyyy\t Zla komenda";
const std::string kPelny = kStart + kBladA + kBladB + "\nIlosc bledow: 2";
// npc/a.txt read part-way: its bad line, then its failure, then b.txt's.
const std::string kANieDoKonca =
    kStart + kBladA + "\nNie udalo sie otworzyc: npc/a.txt" + kBladB + "\nIlosc bledow: 3";

std::string Diag(const std::string& plik, const std::string& co) {
  return "npc-check: " + plik + ": " + co;
}

const std::string kANieDoKoncaDiag =
    Diag("npc/a.txt",
         "reading stopped part-way: read error (Input/output error); the rest of it was not read");

std::string Czytaj(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// komendy.txt 'abc', and two listed NPC files with one bad line each.
void Podstawa(const fs::path& f) {
  Zapisz(f, "komendy.txt", "abc");
  Zapisz(f, "npc/lista.ini", "x=a.txt\ny=b.txt\n");
  Zapisz(f, "npc/a.txt", "[dialog]\n1=zzz\n");
  Zapisz(f, "npc/b.txt", "[dialog]\n2=yyy\n");
}

// Podstawa, with a command list of 80 MB of names, nazwa(i) the i-th, and
// then 'abc'.
std::function<void(const fs::path&)> DuzaListaKomend(std::string (*nazwa)(int)) {
  return [nazwa](const fs::path& f) {
    Podstawa(f);
    std::string komendy;
    komendy.reserve(80 * kMB + 16);
    for (int i = 0; komendy.size() < 80 * kMB; ++i) komendy += nazwa(i) + " ";
    Zapisz(f, "komendy.txt", komendy + "abc\n");
  };
}
std::string Rozne(int i) {
  return "k" + std::to_string(i);
}
std::string TaSama(int) {
  return "a";
}

// An NPC file with `n` bad lines: a report far larger than a pipe holds.
std::string DuzyDialog(int n) {
  std::string s = "[dialog]\n";
  for (int i = 0; i < n; ++i) s += std::to_string(i) + "=zz" + std::to_string(i) + "\n";
  return s;
}
std::string DuzyRaport(int n) {
  std::string s = kStart + "\n> npc/a.txt";
  for (int i = 0; i < n; ++i) {
    s += "\nB=" + std::to_string(i) + "\tFl=0\tzz" + std::to_string(i) + "\t Zla komenda";
  }
  return s + "\nIlosc bledow: " + std::to_string(n);
}
// `n` bad lines of one unknown command: a report of 25 bytes a line, and
// one hint.
std::string DialogTejSamej(int n) {
  std::string s = "[dialog]\n";
  for (int i = 0; i < n; ++i) s += std::to_string(i) + "=zzz\n";
  return s;
}
std::string RaportTejSamej(int n) {
  std::string s = kStart + "\n> npc/a.txt";
  for (int i = 0; i < n; ++i) s += "\nB=" + std::to_string(i) + "\tFl=0\tzzz\t Zla komenda";
  return s + "\nIlosc bledow: " + std::to_string(n);
}

void DuzaPodstawa(const fs::path& f, int n) {
  Zapisz(f, "komendy.txt", "abc");
  Zapisz(f, "npc/lista.ini", "x=a.txt\n");
  Zapisz(f, "npc/a.txt", DuzyDialog(n));
}

// The report file is left as the row found it: `cel` still holds `tresc`
// and output.txt is still the link it was.
std::function<void(const fs::path&, const Wynik&)> Nietkniety(std::string cel, std::string tresc) {
  return [cel, tresc](const fs::path& f, const Wynik& w) {
    EXPECT_FALSE(w.jest_raport) << "output.txt became a regular file";
    EXPECT_EQ(Czytaj(f / "dir" / cel), tresc) << cel << " was written through the link";
  };
}

// A run under strace, which makes the `ktory`-th read of `plik` fail.
Opcje ZlyOdczyt(const std::string& plik, int ktory) {
  std::string dlaczego;
  Opcje o;
  o.przez = {Strace(dlaczego),
             "-f",
             "-o",
             "/dev/null",
             "-P",
             "@/" + plik,
             "-e",
             "trace=read",
             "-e",
             "inject=read:error=EIO:when=" + std::to_string(ktory),
             "--"};
  return o;
}

// A run as a user without root's permissions.
Opcje BezUprawnien() {
  Opcje o;
  o.bez_uprawnien = true;
  return o;
}

// Two NPC files named in UTF-8: a Polish name, and one outside every
// European code page. The list starts with `bom`.
const std::string kZolw = "\xC5\xBC\xC3\xB3\xC5\x82w.ini";  // żółw.ini
const std::string kZolw2 = "\xE4\xBA\x80.ini";              // 亀.ini
void NazwyUtf8(const fs::path& f, const std::string& bom) {
  Podstawa(f);
  Zapisz(f, "npc/lista.ini", bom + "x=" + kZolw + "\ny=" + kZolw2 + "\n");
  Zapisz(f, "npc/" + kZolw, "[dialog]\n1=zzz\n");
  Zapisz(f, "npc/" + kZolw2, "[dialog]\n2=yyy\n");
}
std::string RaportNazwUtf8() {
  return kStart + "\n> npc/" + kZolw + "\nB=1\tFl=0\tzzz\t Zla komenda" + "\n> npc/" + kZolw2 +
         "\nB=2\tFl=0\tyyy\t Zla komenda\nIlosc bledow: 2";
}

// `ile` bad lines, each with a command of its own of 90 bytes: far more
// names than the hints count one by one.
std::string MnostwoNazw(int i) {
  std::string n = std::to_string(i);
  return std::string(90 - n.size(), 'n') + n;
}
void MnostwoNazwPodstawa(const fs::path& f, int ile = 200000) {
  Zapisz(f, "komendy.txt", "abc");
  Zapisz(f, "npc/lista.ini", "x=a.txt\n");
  std::string s = "[dialog]\n";
  for (int i = 0; i < ile; ++i) s += std::to_string(i) + "=" + MnostwoNazw(i) + "\n";
  Zapisz(f, "npc/a.txt", s);
}
std::string MnostwoNazwRaport(int ile = 200000) {
  std::string s = kStart + "\n> npc/a.txt";
  for (int i = 0; i < ile; ++i) {
    s += "\nB=" + std::to_string(i) + "\tFl=0\t" + MnostwoNazw(i) + "\t Zla komenda";
  }
  return s + "\nIlosc bledow: " + std::to_string(ile);
}

// A run with at most `bajty` of address space.
Opcje ZPamiecia(long bajty) {
  Opcje o;
  o.limit_pamieci = bajty;
  return o;
}

#ifndef _WIN32
// A run held up on a full pipe as standard output, then sent `sygnal`.
Opcje Przerwany(int sygnal) {
  Opcje o;
  o.wyjscie = Wyjscie::kPotok;
  o.gdy_wstrzymany = [sygnal](const fs::path&, int grupa) { kill(-grupa, sygnal); };
  return o;
}

// A run held up on a full pipe as standard output that nothing reads, sent
// `sygnal`: it must end without a reader, and only then is the pipe read.
Opcje PrzerwanyBezCzytelnika(int sygnal) {
  Opcje o;
  o.wyjscie = Wyjscie::kPotok;
  o.gdy_wstrzymany = [sygnal](const fs::path&, int grupa) {
    kill(-grupa, sygnal);
    const auto koniec = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    for (;;) {
      siginfo_t info{};
      // Ended, but left for the harness to collect.
      if (waitid(P_PID, static_cast<id_t>(grupa), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
          info.si_pid == grupa) {
        return;
      }
      if (std::chrono::steady_clock::now() > koniec) {
        ADD_FAILURE() << "the run did not end while nothing read its standard output";
        kill(-grupa, SIGKILL);
        return;
      }
      std::this_thread::yield();
    }
  };
  return o;
}

// An interrupted run: the console got the start of the report, and
// output.txt holds all of it, however far it got.
void PrzerwanyRaport(const fs::path&, const Wynik& w) {
  const std::string caly = DuzyRaport(100000);
  EXPECT_GT(w.wyjscie.size(), 0u);
  EXPECT_LT(w.wyjscie.size(), caly.size()) << "the run was not interrupted";
  EXPECT_TRUE(caly.compare(0, w.wyjscie.size(), w.wyjscie) == 0)
      << "standard output is not the start of the report";
  EXPECT_TRUE(w.jest_raport);
  EXPECT_TRUE(w.raport == w.wyjscie) << "output.txt holds " << w.raport.size()
                                     << " bytes, standard output got " << w.wyjscie.size();
}
#endif

// The sample folder, without a report a run of it may have left, and the
// report it gives.
void Przyklad(const fs::path& f) {
  fs::copy(NPC_CHECK_PRZYKLAD, f / "dir", fs::copy_options::recursive);
  fs::remove(f / "dir" / "output.txt");
}

std::string RaportPrzykladu() {
  return kStart +
         "\n> npc/kowal.ini\nB=105\tFl=2\tsya\t Zla komenda"
         "\n> npc/karczmarz.ini\nB=202\tFl=0\trent_room\t Zla komenda"
         "\nB=ale\tFl=0\t2\t Zla komenda\nB=bread\tFl=0\t1\t Zla komenda"
         "\nNie udalo sie otworzyc: npc/pustelnik.ini\nIlosc bledow: 5";
}

std::vector<Wiersz> Przypadki() {
  const auto nie_utworzony = [](const std::string& dlaczego, bool stary = false) {
    return Diag("output.txt", "cannot be created or emptied: " + dlaczego +
                                  "; the report is on standard output only" +
                                  (stary ? "; it is left as it was" : ""));
  };
  // Over 260 characters even as given, relative to the working folder.
  const std::string kDlugaNazwa = std::string(200, 'd') + "/" + std::string(200, 'n') + ".ini";
  std::vector<Wiersz> p = {
      // Arguments change nothing, but the user is told.
      // `>log 2>&1`: one file takes the report and the diagnostics, each on
      // a line of its own, as on a console.
      Wiersz{"SharedFileGetsConsoleLayout"}
          .Raport([] {
            return kStart + kBladA + "\nNie udalo sie otworzyc: npc/missing.ini" + kBladB +
                   "\nIlosc bledow: 3";
          })
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            Zapisz(f, "npc/lista.ini", "x=a.txt\nm=missing.ini\ny=b.txt\n");
          })
          .ZOpcjami(Wyjsciem(Wyjscie::kZBledami))
          .Sprawdz([](const fs::path&, const Wynik& w) {
            EXPECT_EQ(w.bledy,
                      ZKoncamiLinii(
                          kStart + kBladA +
                          "\nNie udalo sie otworzyc: npc/missing.ini\n"
                          "npc-check: npc/missing.ini: cannot be read: no such file" +
                          kBladB +
                          "\nIlosc bledow: 3\n"
                          "npc-check: npc/a.txt:2: unknown command \"zzz\" (1 line in 1 file)\n"
                          "npc-check: npc/b.txt:2: unknown command \"yyy\" (1 line in 1 file)"));
          }),
      // A long line that only looks like the dialogue's start is shown as
      // its start, not whole.
      Wiersz{"LongNearMissShownAsItsStart"}
          .Raport([] { return kStart + kBladB + "\nIlosc bledow: 1"; })
          .Bledy({Diag("npc/a.txt:1", "\"[Dialog] " + std::string(51, 'x') +
                                          "...\" is not \"[dialog]\"; the file's dialogue was "
                                          "not checked")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            Zapisz(f, "npc/a.txt", "[Dialog] " + std::string(1000, 'x') + "\n1=zzz\n");
          }),
      // The sample: its report, and the hints after it, exactly.
      Wiersz{"SampleAndItsHints"}
          .Raport(RaportPrzykladu)
          .Bledy(
              {Diag("npc/pustelnik.ini", "cannot be read: no such file"),
               "npc-check: npc/kowal.ini:12: unknown command \"sya\" (1 line in 1 file); "
               "did you mean \"say\"?",
               "npc-check: npc/karczmarz.ini:9: unknown command \"rent_room\" (1 line in 1 file)",
               "npc-check: npc/karczmarz.ini:14: unknown command \"2\" (1 line in 1 file)",
               "npc-check: npc/karczmarz.ini:15: unknown command \"1\" (1 line in 1 file)"})
          .Przygotuj(Przyklad),
      // The sample for a Polish user: the same report, the diagnostics and
      // hints in Polish, with the same locations.
      Wiersz{"SampleAndItsHintsInPolish"}
          .Raport(RaportPrzykladu)
          .Bledy({"npc-check: npc/pustelnik.ini: nie można go odczytać: nie ma takiego pliku",
                  "npc-check: npc/kowal.ini:12: nieznana komenda \"sya\" (1 linia w 1 pliku); "
                  "czy chodziło o \"say\"?",
                  "npc-check: npc/karczmarz.ini:9: nieznana komenda \"rent_room\" (1 linia w 1 "
                  "pliku)",
                  "npc-check: npc/karczmarz.ini:14: nieznana komenda \"2\" (1 linia w 1 pliku)",
                  "npc-check: npc/karczmarz.ini:15: nieznana komenda \"1\" (1 linia w 1 pliku)"})
          .Przygotuj(Przyklad)
          .ZOpcjami([] {
            Opcje o;
            o.jezyk = "pl_PL.UTF-8";
            return o;
          }()),
      // Control bytes in a name reach the terminal escaped: a CR CR LF list
      // names a file ending in CR, and an escape sequence retitles nothing.
      Wiersz{"ControlBytesInNamesEscaped"}
          .Raport([] {
            return kStart + "\nNie udalo sie otworzyc: npc/a.txt\r" +
                   "\nNie udalo sie otworzyc: npc/\x1b]0;title\a\nIlosc bledow: 2";
          })
          .Bledy({Diag("npc/a.txt\\r", "cannot be read: no such file"),
                  Diag("npc/\\x1b]0;title\\x07", "cannot be read: no such file")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            Zapisz(f, "npc/lista.ini", "x=a.txt\r\r\nt=\x1b]0;title\a\n");
            Zapisz(f, "npc/a.txt", "[dialog]\n1=\x1b[2J\n");
          }),
      Wiersz{"ArgumentsAreIgnoredAndSaidSo"}
          .Raport([] { return kPelny; })
          .Bledy({"npc-check: npc-check * takes no arguments and ignores them; "
                  "run it in the game's data folder, as npc-check --help says"})
          .Przygotuj(Podstawa)
          .ZOpcjami([] {
            Opcje o;
            // Help is asked for alone; with more, it is an argument too.
            o.argumenty = {"--help", "--version"};
            return o;
          }()),

      // What cannot be the report file is never written through, and the
      // report still reaches standard output.
      Wiersz{"ReportFileIsFolder"}
          .Raport([] { return kPelny; })
          .Bledy({nie_utworzony("it is a folder")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            fs::create_directories(f / "dir" / "output.txt");
          })
          .Sprawdz([](const fs::path& f, const Wynik&) {
            EXPECT_TRUE(fs::is_directory(f / "dir" / "output.txt"));
          }),
      Wiersz{"ReportFileIsSymbolicLink"}
          .Raport([] { return kPelny; })
          .Bledy({nie_utworzony("it is a symbolic link")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            Zapisz(f, "cel.txt", "keep me\n");
            ZrobDowiazanie("cel.txt", f / "dir" / "output.txt");
          })
          .Gdy(Warunek::kDowiazania)
          .Sprawdz(Nietkniety("cel.txt", "keep me\n")),
      Wiersz{"ReportFileIsLinkToCommandList"}
          .Raport([] { return kPelny; })
          .Bledy({nie_utworzony("it is a symbolic link")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            ZrobDowiazanie("komendy.txt", f / "dir" / "output.txt");
          })
          .Gdy(Warunek::kDowiazania)
          .Sprawdz(Nietkniety("komendy.txt", "abc")),
      Wiersz{"ReportFileIsDanglingLink"}
          .Raport([] { return kPelny; })
          .Bledy({nie_utworzony("it is a symbolic link")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            ZrobDowiazanie("../nowy.txt", f / "dir" / "output.txt");
          })
          .Gdy(Warunek::kDowiazania)
          .Sprawdz([](const fs::path& f, const Wynik& w) {
            EXPECT_FALSE(w.jest_raport);
            EXPECT_FALSE(fs::exists(f / "nowy.txt")) << "the link's target was created";
          }),
      Wiersz{"ReportFileIsHardLinkToCommandList"}
          .Raport([] { return kPelny; })
          // Windows finds it is the command list before it asks for its
          // other names.
          .Bledy({Posix()
                      ? nie_utworzony("it is a hard link: the same file has another name too", true)
                      : nie_utworzony("it is komendy.txt too, which the run reads")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            fs::create_hard_link(f / "dir" / "komendy.txt", f / "dir" / "output.txt");
          })
          .Sprawdz([](const fs::path& f, const Wynik&) {
            EXPECT_EQ(Czytaj(f / "dir" / "komendy.txt"), "abc");
          }),
      Wiersz{"ReportFileIsFifo"}
          .Raport([] { return kPelny; })
          .Bledy({nie_utworzony("it is not a regular file (a FIFO, device or socket)")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            ZrobFifo(f / "dir" / "output.txt");
          })
          .Gdy(Warunek::kPosix, "a FIFO")
          .Sprawdz([](const fs::path& f, const Wynik&) {
            EXPECT_TRUE(JestFifo(f / "dir" / "output.txt"));
          }),
      Wiersz{"ReportFileIsSocket"}
          .Raport([] { return kPelny; })
          .Bledy({nie_utworzony("it is not a regular file (a FIFO, device or socket)")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            ZrobGniazdo(f / "dir" / "output.txt");
          })
          .Gdy(Warunek::kPosix, "a UNIX socket")
          .Sprawdz([](const fs::path&, const Wynik& w) { EXPECT_FALSE(w.jest_raport); }),
      Wiersz{"ReportFileIsDevice"}
          .Raport([] { return kPelny; })
          .Bledy({nie_utworzony("it is not a regular file (a FIFO, device or socket)")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            std::string dlaczego;
            ASSERT_TRUE(ZrobUrzadzenie(f / "dir" / "output.txt", dlaczego)) << dlaczego;
          })
          .Gdy(Warunek::kUrzadzenia)
          .Sprawdz([](const fs::path&, const Wynik& w) { EXPECT_FALSE(w.jest_raport); }),

      // One report, one writer: output.txt is never one of the run's inputs
      // or its standard error, and a run leaves another run's report alone.
      Wiersz{"CommandListIsReportFile"}
          .Raport([] { return kPelny; })
          .Bledy({nie_utworzony("it is komendy.txt too, which the run reads")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            fs::rename(f / "dir" / "komendy.txt", f / "dir" / "output.txt");
            ZrobDowiazanie("output.txt", f / "dir" / "komendy.txt");
          })
          .Gdy(Warunek::kDowiazania)
          .Sprawdz([](const fs::path&, const Wynik& w) { EXPECT_EQ(w.raport, "abc"); }),
      Wiersz{"NpcListIsReportFile"}
          .Raport([] { return kPelny; })
          .Bledy({nie_utworzony("it is npc/lista.ini too, which the run reads")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            fs::rename(f / "dir" / "npc" / "lista.ini", f / "dir" / "output.txt");
            ZrobDowiazanie("../output.txt", f / "dir" / "npc" / "lista.ini");
          })
          .Gdy(Warunek::kDowiazania)
          .Sprawdz(
              [](const fs::path&, const Wynik& w) { EXPECT_EQ(w.raport, "x=a.txt\ny=b.txt\n"); }),
      Wiersz{"NpcFileIsReportFile"}
          .Raport([] {
            return kStart + kBladA + "\nNie udalo sie otworzyc: npc/../output.txt" + kBladB +
                   "\nIlosc bledow: 3";
          })
          .Bledy({Diag("npc/../output.txt",
                       "cannot be read: it is the report file, output.txt, which the run writes")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            Zapisz(f, "npc/lista.ini", "x=a.txt\nr=../output.txt\ny=b.txt\n");
            Zapisz(f, "output.txt", "[dialog]\n1=earlier\n");
          }),
      Wiersz{"NpcFileIsLinkToReportFile"}
          .Raport([] {
            return kStart + kBladA + "\nNie udalo sie otworzyc: npc/r.txt" + kBladB +
                   "\nIlosc bledow: 3";
          })
          .Bledy({Diag("npc/r.txt",
                       "cannot be read: it is the report file, output.txt, which the run writes")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            Zapisz(f, "npc/lista.ini", "x=a.txt\nr=r.txt\ny=b.txt\n");
            ZrobDowiazanie("../output.txt", f / "dir" / "npc" / "r.txt");
          })
          .Gdy(Warunek::kDowiazania),
      Wiersz{"StandardErrorIsReportFile"}
          .Bledy({nie_utworzony("it is where standard error goes too")})
          .Przygotuj(Podstawa)
          .ZOpcjami([] {
            Opcje o;
            o.bledy_do_raportu = true;
            return o;
          }())
          .Sprawdz(
              [](const fs::path&, const Wynik& w) { EXPECT_EQ(w.wyjscie, ZKoncamiLinii(kPelny)); }),
      // `npc-check >> output.txt`: what the file held stays, and the
      // report follows it.
      Wiersz{"AppendedStandardOutputKeepsEarlierText"}
          .Raport([] { return kPelny; })
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            Zapisz(f, "output.txt", "earlier text\n");
          })
          .ZOpcjami(Wyjsciem(Wyjscie::kDopisany))
          .Sprawdz([](const fs::path&, const Wynik& w) {
            EXPECT_EQ(w.raport, "earlier text\n" + ZKoncamiLinii(kPelny));
          }),
      // `npc-check > output.txt` gets the report there once.
      Wiersz{"StandardOutputIsReportFile"}
          .Raport([] { return kPelny; })
          .Przygotuj(Podstawa)
          .ZOpcjami(Wyjsciem(Wyjscie::kRaport)),
      // A second run while the first is held up writing its report: the
      // second reports on standard output only, and the first's report
      // stays whole.
      Wiersz{"SecondRunLeavesFirstRunsReport"}
          .Raport([] { return DuzyRaport(30000); })
          .Przygotuj([](const fs::path& f) { DuzaPodstawa(f, 30000); })
          .ZOpcjami([] {
            Opcje o;
            o.wyjscie = Wyjscie::kPotok;
            o.gdy_wstrzymany = [](const fs::path& praca, int) {
              const fs::path druga = praca.parent_path() / "druga";
              fs::create_directories(druga);
              Opcje o2;
              o2.praca = praca;
              const Wynik w2 = Uruchom(druga, o2);
              EXPECT_EQ(w2.status, 0);
              EXPECT_TRUE(w2.wyjscie == ZKoncamiLinii(DuzyRaport(30000)))
                  << "the second run's standard output";
              ZgadzaSie(w2.bledy, {Diag("output.txt",
                                        "cannot be created or emptied: another run (or another "
                                        "program) is writing it; the report is on standard output "
                                        "only")});
            };
            return o;
          }()),
      Wiersz{"ReportFileLockedByAnotherProgram"}
          .Raport([] { return kPelny; })
          .Bledy({nie_utworzony("another run (or another program) is writing it")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            Zapisz(f, "output.txt", "another program's");
          })
          .ZOpcjami([] {
            Opcje o;
            o.trzymany = "output.txt";
            return o;
          }())
          .Gdy(Warunek::kFlock)
          .Sprawdz(
              [](const fs::path&, const Wynik& w) { EXPECT_EQ(w.raport, "another program's"); }),
      // Permissions: run as a user without them.
      Wiersz{"ReadOnlyFolder"}
          .Raport([] { return kPelny; })
          .Bledy({nie_utworzony("permission denied")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            fs::permissions(
                f / "dir",
                fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                fs::perm_options::remove);
          })
          .ZOpcjami(BezUprawnien())
          .Gdy(Warunek::kPosix, "permissions that root does not pass (a run as nobody)")
          .Sprawdz([](const fs::path&, const Wynik& w) { EXPECT_FALSE(w.jest_raport); }),
      Wiersz{"ReadOnlyReportKeepsEarlierReport"}
          .Raport([] { return kPelny; })
          .Bledy({nie_utworzony("permission denied", true)})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            Zapisz(f, "output.txt", "an earlier report");
            fs::permissions(f / "dir" / "output.txt",
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
          })
          .ZOpcjami(BezUprawnien())
          .Gdy(Warunek::kPosix, "permissions that root does not pass (a run as nobody)")
          .Sprawdz(
              [](const fs::path&, const Wynik& w) { EXPECT_EQ(w.raport, "an earlier report"); }),
      Wiersz{"UnreadableNpcFile"}
          .Raport([] {
            return kStart + "\nNie udalo sie otworzyc: npc/a.txt" + kBladB + "\nIlosc bledow: 2";
          })
          .Bledy({Diag("npc/a.txt", "cannot be read: permission denied")})
          // The report file can be made by anyone.
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            fs::permissions(f / "dir" / "npc" / "a.txt", fs::perms::none);
            fs::permissions(f / "dir", fs::perms::all);
          })
          .ZOpcjami(BezUprawnien())
          .Gdy(Warunek::kPosix, "permissions that root does not pass (a run as nobody)"),

      // Standard output that fails or makes the run wait.
      Wiersz{"StandardOutputOnFullDevice"}
          .Raport([] { return kPelny; })
          .Bledy({Diag("standard output",
                       "writing failed: no space left on the disk; the rest of the "
                       "report is in output.txt only")})
          .Przygotuj(Podstawa)
          .ZOpcjami(Wyjsciem(Wyjscie::kPelne))
          .Gdy(Warunek::kPosix, "/dev/full as standard output"),
      Wiersz{"NonBlockingStandardOutputReadLate"}
          .Raport([] { return DuzyRaport(30000); })
          .Przygotuj([](const fs::path& f) { DuzaPodstawa(f, 30000); })
          .ZOpcjami(Wyjsciem(Wyjscie::kNieblokujacyPotok))
          .Gdy(Warunek::kPosix, "a non-blocking pipe as standard output"),

      // A message far longer than the pipe's free space arrives whole.
      Wiersz{"LongMessageThroughNonBlockingPipe"}
          .Raport([] {
            return kStart + "\n> npc/a.txt\nB=1\tFl=0\t" + std::string(300000, 'q') +
                   "\t Zla komenda" + kBladB + "\nIlosc bledow: 2";
          })
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            Zapisz(f, "npc/a.txt", "[dialog]\n1=" + std::string(300000, 'q') + "\n");
          })
          .ZOpcjami(Wyjsciem(Wyjscie::kNieblokujacyPotok))
          .Gdy(Warunek::kPosix, "a non-blocking pipe as standard output"),

      // The report file cut short: what was written stays, and it is said.
      // A report smaller than the buffer fails only as the file is closed.
      Wiersz{"ReportFileFailsWhenClosed"}
          .Raport([] { return RaportTejSamej(100); })
          .Bledy({Diag("output.txt",
                       "writing failed: the file size limit was reached; it holds only the "
                       "start of the report")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            Zapisz(f, "npc/lista.ini", "x=a.txt\n");
            Zapisz(f, "npc/a.txt", DialogTejSamej(100));
          })
          .ZOpcjami([] {
            Opcje o;
            o.wyjscie = Wyjscie::kPotok;
            o.limit_pliku = 1000;
            return o;
          }())
          .Gdy(Warunek::kPosix, "a file-size limit (setrlimit) and a pipe as standard output")
          .Sprawdz([](const fs::path&, const Wynik& w) {
            EXPECT_EQ(w.raport, RaportTejSamej(100).substr(0, 1000));
          }),
      Wiersz{"ReportFileHitsFileSizeLimit"}
          .Raport([] { return DuzyRaport(5000); })
          .Bledy({Diag("output.txt",
                       "writing failed: the file size limit was reached; it holds only the "
                       "start of the report")})
          .Przygotuj([](const fs::path& f) { DuzaPodstawa(f, 5000); })
          .ZOpcjami([] {
            Opcje o;
            o.wyjscie = Wyjscie::kPotok;
            o.limit_pliku = 10000;
            return o;
          }())
          .Gdy(Warunek::kPosix, "a file-size limit (setrlimit) and a pipe as standard output")
          .Sprawdz([](const fs::path&, const Wynik& w) {
            EXPECT_EQ(w.raport.size(), 10000u);
            EXPECT_TRUE(DuzyRaport(5000).compare(0, w.raport.size(), w.raport) == 0)
                << "output.txt is not the start of the report";
          }),

      // A read that fails part-way is a failure to read the file, not its
      // end. Each file is longer than the tool's first read.
      Wiersz{"ReadErrorPartWayThroughNpcFile"}
          .Raport([] { return kANieDoKonca; })
          .Bledy({kANieDoKoncaDiag})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            Zapisz(f, "npc/a.txt", "[dialog]\n1=zzz\n" + std::string(100000, '\n') + "3=qqq\n");
          })
          .ZOpcjami(ZlyOdczyt("npc/a.txt", 2))
          .Gdy(Warunek::kStrace),
      Wiersz{"ReadErrorAtFirstReadOfNpcFile"}
          .Raport([] {
            return kStart + "\nNie udalo sie otworzyc: npc/a.txt" + kBladB + "\nIlosc bledow: 2";
          })
          .Bledy({Diag("npc/a.txt", "cannot be read: read error (Input/output error)")})
          .Przygotuj(Podstawa)
          .ZOpcjami(ZlyOdczyt("npc/a.txt", 1))
          .Gdy(Warunek::kStrace),
      Wiersz{"ReadErrorPartWayThroughNpcList"}
          .Status(1)
          .Raport([] { return kStart + kBladA + "\nNie udalo sie otworzyc listy npc"; })
          .Bledy({Diag("npc/lista.ini",
                       "reading stopped part-way: read error (Input/output error); "
                       "the rest of it was not read")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            Zapisz(f, "npc/lista.ini", "x=a.txt\n" + std::string(100000, '\n') + "y=b.txt\n");
          })
          .ZOpcjami(ZlyOdczyt("npc/lista.ini", 2))
          .Gdy(Warunek::kStrace),
      Wiersz{"ReadErrorInFirstLineOfCommandList"}
          .Status(2)
          .Raport([] { return kStart + "\nNie udalo sie otworzyc listy komend"; })
          .Bledy({Diag("komendy.txt",
                       "reading stopped part-way: read error (Input/output error); the "
                       "rest of it was not read")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            std::string komendy;
            for (int i = 0; komendy.size() < 100000; ++i) komendy += "k" + std::to_string(i) + " ";
            Zapisz(f, "komendy.txt", komendy + "abc\n");
          })
          .ZOpcjami(ZlyOdczyt("komendy.txt", 2))
          .Gdy(Warunek::kStrace),

      // A read that fails after a file's last byte, as a failing disk's
      // may: the file is read part-way, not whole. The file fills the
      // tool's first read exactly, so a second read is made.
      Wiersz{"ReadErrorAfterLastByteOfNpcFile"}
          .Raport([] { return kANieDoKonca; })
          .Bledy({kANieDoKoncaDiag})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            const std::string poczatek = "[dialog]\n1=zzz\n";
            Zapisz(f, "npc/a.txt", poczatek + std::string(64 * 1024 - poczatek.size(), '\n'));
          })
          .ZOpcjami(ZlyOdczyt("npc/a.txt", 2))
          .Gdy(Warunek::kStrace),

      // Too little memory for the hints costs only the hints: the report is
      // whole and closed before they are made, and the status is 0. (Here
      // they are made from what could be counted; with a little less
      // memory they run out themselves, and one line says so.)
      Wiersz{"HintsInLittleMemoryLeaveTheReportWhole"}
          .Raport([] { return MnostwoNazwRaport(); })
          .Przygotuj([](const fs::path& f) { MnostwoNazwPodstawa(f); })
          .ZOpcjami(ZPamiecia(8000 * 1024))
          .Gdy(Warunek::kBezSanitizerow)
          .DowolneDiagnostyki(),
      // A very long line's storage is given back once its file is checked:
      // the list's long line after it fits only in the same memory.
      Wiersz{"LongLineStorageGivenBackAfterItsFile"}
          .Raport([] {
            return kStart + kBladA + "\nNie udalo sie otworzyc: npc/" + std::string(60 * kMB, 'q') +
                   kBladB + "\nIlosc bledow: 3";
          })
          .Bledy({Diag("npc/" + std::string(4092, 'q') + "...",
                       "cannot be read: the name is longer than any system allows")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            Zapisz(f, "npc/lista.ini", "x=a.txt\ny=" + std::string(60 * kMB, 'q') + "\nz=b.txt\n");
            Zapisz(f, "npc/a.txt", "[dialog]\n1=zzz\n#" + std::string(60 * kMB, 'q') + "\n");
          })
          .ZOpcjami(ZPamiecia(100 * kMB))
          .Gdy(Warunek::kBezSanitizerow),

      // Too little memory for a line: that file fails as on a read error.
      // A command list takes no more memory than its own size and a few
      // megabytes, whatever it holds: 80 MB of distinct names, or of one
      // name given over and over.
      Wiersz{"CommandListTakesItsSizeInMemory"}
          .Raport([] { return kPelny; })
          .Przygotuj(DuzaListaKomend(Rozne))
          .ZOpcjami(ZPamiecia(100 * kMB))
          .Gdy(Warunek::kBezSanitizerow),
      Wiersz{"CommandListOfOneNameRepeatedTakesLittle"}
          .Raport([] { return kPelny; })
          .Przygotuj(DuzaListaKomend(TaSama))
          .ZOpcjami(ZPamiecia(100 * kMB))
          .Gdy(Warunek::kBezSanitizerow),
      Wiersz{"CommandListTooLargeForMemory"}
          .Status(2)
          .Raport([] { return kStart + "\nNie udalo sie otworzyc listy komend"; })
          .Bledy({Diag("komendy.txt",
                       "reading stopped part-way: out of memory; the rest of it was not read")})
          .Przygotuj(DuzaListaKomend(Rozne))
          .ZOpcjami(ZPamiecia(60 * kMB))
          .Gdy(Warunek::kBezSanitizerow),
      // A line of the NPC list takes its own size, and a few megabytes: at
      // 84 MB, growing its storage by half would pass the limit, and what
      // the line needs is asked for instead.
      Wiersz{"NpcListLineTakesItsSizeInMemory"}
          .Raport([] {
            return kStart + "\nNie udalo sie otworzyc: npc/" + std::string(84 * kMB, 'q') + kBladB +
                   "\nIlosc bledow: 2";
          })
          .Bledy({Diag("npc/" + std::string(4092, 'q') + "...",
                       "cannot be read: the name is longer than any system allows")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            Zapisz(f, "npc/lista.ini", "x=" + std::string(84 * kMB, 'q') + "\ny=b.txt\n");
          })
          .ZOpcjami(ZPamiecia(100 * kMB))
          .Gdy(Warunek::kBezSanitizerow),
      Wiersz{"NpcFileLineTooLargeForMemory"}
          .Raport([] { return kANieDoKonca; })
          .Bledy({Diag("npc/a.txt",
                       "reading stopped part-way: out of memory; the rest of it was not read")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            Zapisz(f, "npc/a.txt", "[dialog]\n1=zzz\n2=" + std::string(300 * kMB, 'q') + "\n");
          })
          .ZOpcjami(ZPamiecia(200 * kMB))
          .Gdy(Warunek::kBezSanitizerow),
      // A bad line that can be read but whose message does not fit: it is
      // not in the report, so it is not in the count either.
      Wiersz{"NpcFileLineWhoseMessageDoesNotFit"}
          .Raport([] { return kANieDoKonca; })
          .Bledy({Diag("npc/a.txt",
                       "reading stopped part-way: out of memory; the rest of it was not read")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            Zapisz(f, "npc/a.txt", "[dialog]\n1=zzz\n2=" + std::string(120 * kMB, 'q') + "\n");
          })
          .ZOpcjami(ZPamiecia(200 * kMB))
          .Gdy(Warunek::kBezSanitizerow),
      Wiersz{"NpcListLineTooLargeForMemory"}
          .Status(1)
          .Raport([] { return kStart + kBladA + "\nNie udalo sie otworzyc listy npc"; })
          .Bledy({Diag("npc/lista.ini",
                       "reading stopped part-way: out of memory; the rest of it was not read")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            Zapisz(f, "npc/lista.ini", "x=a.txt\n" + std::string(300 * kMB, 'q') + "\ny=b.txt\n");
          })
          .ZOpcjami(ZPamiecia(200 * kMB))
          .Gdy(Warunek::kBezSanitizerow),

      // Names saved as UTF-8, with a byte order mark or without, are found
      // whatever the system's code page, and shown as the list spells them.
      Wiersz{"Utf8NamesAreFound"}
          .Raport([] { return RaportNazwUtf8(); })
          .Przygotuj([](const fs::path& f) { NazwyUtf8(f, ""); }),
      Wiersz{"Utf8NamesAfterByteOrderMarkAreFound"}
          .Raport([] { return RaportNazwUtf8(); })
          .Przygotuj([](const fs::path& f) { NazwyUtf8(f, "\xEF\xBB\xBF"); }),
      // A list saved in the Polish code page, on a Polish Windows.
      Wiersz{"Cp1250NameIsFound"}
          .Raport([] {
            return kStart +
                   "\n> npc/\xBF\xF3\xB3w.ini\nB=1\tFl=0\tzzz\t Zla komenda\nIlosc bledow: 1";
          })
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            Zapisz(f, "npc/lista.ini", "z=\xBF\xF3\xB3w.ini\n");
            Zapisz(f, Posix() ? "npc/\xBF\xF3\xB3w.ini" : "npc/" + kZolw, "[dialog]\n1=zzz\n");
          })
          .Gdy(Warunek::kPolskaStronaKodowa),

      // A name of a megabyte: the report names it whole, standard error
      // shows its start.
      Wiersz{"HugeNameShownAsItsStart"}
          .Raport([] {
            return kStart + "\nNie udalo sie otworzyc: npc/" + std::string(1 << 20, 'q') + kBladB +
                   "\nIlosc bledow: 2";
          })
          .Bledy({Diag("npc/" + std::string(4092, 'q') + "...",
                       "cannot be read: the name is longer than any system allows")})
          .Przygotuj([](const fs::path& f) {
            Podstawa(f);
            Zapisz(f, "npc/lista.ini", "x=" + std::string(1 << 20, 'q') + "\ny=b.txt\n");
          }),
      // A path longer than Windows' old limit of 260 characters is opened.
      Wiersz{"LongPathIsOpened"}
          .Raport([kDlugaNazwa] {
            return kStart + "\n> npc/" + kDlugaNazwa + "\nB=1\tFl=0\tzzz\t Zla komenda" + kBladB +
                   "\nIlosc bledow: 2";
          })
          .Przygotuj([kDlugaNazwa](const fs::path& f) {
            Podstawa(f);
            Zapisz(f, "npc/lista.ini", "x=" + kDlugaNazwa + "\ny=b.txt\n");
            Zapisz(f, "npc/" + kDlugaNazwa, "[dialog]\n1=zzz\n");
          }),
  };
#ifndef _WIN32
  // Stopped in the middle of a long report: output.txt holds what the
  // console got, and the run ends as the signal ends it.
  // Every signal whose default action ends the process does so, and keeps
  // the report: the terminal's keys, kill's, limits', a program's own. A
  // sanitizer keeps SIGSEGV for itself.
  const struct {
    const char* nazwa;
    int sygnal;
    Warunek warunek;
  } sygnaly[] = {
      {"Sigint", SIGINT, Warunek::kPosix},
      {"Sigterm", SIGTERM, Warunek::kPosix},
      {"Sighup", SIGHUP, Warunek::kPosix},
      {"Sigquit", SIGQUIT, Warunek::kPosix},
      {"Sigalrm", SIGALRM, Warunek::kPosix},
      {"Sigusr1", SIGUSR1, Warunek::kPosix},
      {"Sigusr2", SIGUSR2, Warunek::kPosix},
      {"Sigxcpu", SIGXCPU, Warunek::kPosix},
      {"Sigvtalrm", SIGVTALRM, Warunek::kPosix},
      {"Sigprof", SIGPROF, Warunek::kPosix},
      {"SigsegvSentByAnotherProcess", SIGSEGV, Warunek::kBezSanitizerow},
      {"FirstRealTimeSignal", SIGRTMIN, Warunek::kPosix},
  };
  for (const auto& s : sygnaly) {
    p.push_back(Wiersz{std::string("InterruptedBy") + s.nazwa}
                    .Status(-s.sygnal)
                    .Przygotuj([](const fs::path& f) { DuzaPodstawa(f, 100000); })
                    .ZOpcjami(Przerwany(s.sygnal))
                    .Gdy(s.warunek)
                    .Sprawdz(PrzerwanyRaport));
  }
  // Ctrl+C ends a run whose console reads nothing (`| sleep 1000`), and
  // output.txt holds no part of a message the console never got.
  p.push_back(Wiersz{"InterruptedWhileNothingReadsIt"}
                  .Status(-SIGINT)
                  .Przygotuj([](const fs::path& f) { DuzaPodstawa(f, 100000); })
                  .ZOpcjami(PrzerwanyBezCzytelnika(SIGINT))
                  .Gdy(Warunek::kPosix, "signals, sent while the run is held up on a pipe")
                  .Sprawdz(PrzerwanyRaport));
  // Under nohup, which ignores SIGHUP from the start, a hang-up changes
  // nothing: the run goes on to its end.
  p.push_back(Wiersz{"HangUpIgnoredUnderNohup"}
                  .Raport([] { return DuzyRaport(100000); })
                  .Przygotuj([](const fs::path& f) { DuzaPodstawa(f, 100000); })
                  .ZOpcjami([] {
                    Opcje o = Przerwany(SIGHUP);
                    o.przez = {"nohup"};
                    return o;
                  }())
                  .Gdy(Warunek::kPosix, "signals, and nohup"));
#endif
  return p;
}

class Awarie : public testing::TestWithParam<Wiersz> {};

TEST_P(Awarie, ReportStaysAndStandardErrorSaysWhy) {
  SprawdzWiersz(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, Awarie, testing::ValuesIn(Przypadki()), NazwaWiersza());

}  // namespace

namespace {

// Whatever the memory, the hints never cost the report: at every limit
// where the check itself fits, up to where the hints fit, the run ends
// with status 0 and output.txt whole, and standard error holds only
// diagnostics (the hints, those that could be made, or the line that they
// were dropped: here at about 5 MB).
TEST(Pamiec, HintsNeverCostTheReport) {
#ifdef NPC_CHECK_SANITIZED
  GTEST_SKIP() << "memory limits need a build without sanitizers";
#endif
  if (!Posix())
    GTEST_SKIP() << "needs POSIX: a limit on the run's memory (setrlimit; Wine ignores a job's)";
  const fs::path folder = NowyFolder("HintsNeverCostTheReport");
  MnostwoNazwPodstawa(folder, 100000);
  const std::string raport = MnostwoNazwRaport(100000);
  int uruchomione = 0;
  for (long kb = 4000; kb <= 7000; kb += 250) {
    SCOPED_TRACE(std::to_string(kb) + " KB");
    const Wynik w = Uruchom(folder, ZPamiecia(kb * 1024));
    // Too little for the program that starts the tool, for the tool to
    // load, or for the check itself: no hints to judge.
    if (w.status == -1 ||
        w.bledy.find("error while loading shared libraries") != std::string::npos ||
        w.bledy.find("part-way: out of memory") != std::string::npos) {
      continue;
    }
    ++uruchomione;
    EXPECT_EQ(w.status, 0);
    EXPECT_TRUE(w.raport == raport) << "output.txt holds " << w.raport.size() << " bytes";
    SameDiagnostyki(w.bledy);
  }
  EXPECT_GT(uruchomione, 0);
  if (!HasFailure()) UsunFolder(folder);
}

}  // namespace
