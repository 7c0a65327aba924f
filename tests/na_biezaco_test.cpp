// How the report and the diagnostics reach their reader as the run goes on.
//
// Each message reaches standard output whole as soon as it is written, not
// at the end of the run. Watched from outside: standard output is a pipe
// that the test leaves unread until it is full and the run, with far more
// report than the pipe holds, is held up writing to it. What the pipe holds
// then must be whole messages, while the run has not ended.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "uruchom.h"

namespace {

std::string CzytajWszystko(int fd) {
  std::string s;
  std::vector<char> bufor(1 << 20);
  for (;;) {
    const ssize_t n = read(fd, bufor.data(), bufor.size());
    if (n <= 0) return s;
    s.append(bufor.data(), static_cast<std::size_t>(n));
  }
}

TEST(NaBiezaco, EachMessageReachesStandardOutputWhole) {
  const fs::path folder = NowyFolder("MessagesAsWritten");
  std::string dialog = "[dialog]\n";
  std::string raport = "Uruchomione";
  std::set<std::size_t> granice = {raport.size()};
  raport += "\n> npc/a.txt";
  granice.insert(raport.size());
  for (int i = 0; i < 20000; ++i) {
    dialog += std::to_string(i) + "=zz" + std::to_string(i) + "\n";
    raport += "\nB=" + std::to_string(i) + "\tFl=0\tzz" + std::to_string(i) + "\t Zla komenda";
    granice.insert(raport.size());
  }
  raport += "\nIlosc bledow: 20000";
  Zapisz(folder, "komendy.txt", "abc");
  Zapisz(folder, "npc/lista.ini", "x=a.txt\n");
  Zapisz(folder, "npc/a.txt", dialog);

  int potok[2];
  ASSERT_EQ(pipe(potok), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    const int nic = open("/dev/null", O_RDWR);
    if (chdir((folder / "dir").c_str()) != 0 || dup2(potok[1], 1) < 0 || dup2(nic, 0) < 0 ||
        dup2(nic, 2) < 0) {
      _exit(126);
    }
    close(potok[0]);
    close(potok[1]);
    execl(NPC_CHECK_EXE_PATH, NPC_CHECK_EXE_PATH, static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  close(potok[1]);

  // Until the pipe is full and the run held up on it: a run that held its
  // messages back would end, or fill the pipe in pieces of messages.
  int stan = 0;
  ASSERT_TRUE(CzekajNaPelny(potok[0], pid, stan)) << "the run ended with its report unread";
  // All it holds, in one read: the pipe holds far less than the buffer.
  std::vector<char> bufor(1 << 20);
  const ssize_t n = read(potok[0], bufor.data(), bufor.size());
  ASSERT_GT(n, 0);
  std::string wyjscie(bufor.data(), static_cast<std::size_t>(n));
  EXPECT_TRUE(granice.count(wyjscie.size()) == 1 && raport.compare(0, wyjscie.size(), wyjscie) == 0)
      << "standard output stops inside a message, after " << wyjscie.size() << " bytes";

  wyjscie += CzytajWszystko(potok[0]);
  close(potok[0]);
  waitpid(pid, &stan, 0);
  EXPECT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0);
  EXPECT_TRUE(wyjscie == raport) << "standard output differs";
  EXPECT_TRUE(fs::is_regular_file(folder / "dir" / "output.txt"));
  if (!HasFailure()) fs::remove_all(folder);
}

// Which of the tool's standard streams a console shows; the other goes to
// the file out.txt beside the folder.
enum class NaEkranie { kOba, kBledy, kWyjscie };

// Runs the tool in `folder` with the streams `ktore` says on a console, in
// the language `jezyk` (LC_ALL); what the console showed, until the last
// writer closed it. The console writes each line break as CR LF.
std::string NaKonsoli(const fs::path& folder, NaEkranie ktore, const char* argument,
                      const char* jezyk = "C") {
  int glowny = -1;
  int podrzedny = -1;
  EXPECT_EQ(openpty(&glowny, &podrzedny, nullptr, nullptr, nullptr), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    const int plik = ktore == NaEkranie::kOba
                         ? -1
                         : open((folder / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int wyjscie = ktore == NaEkranie::kBledy ? plik : podrzedny;
    const int bledy = ktore == NaEkranie::kWyjscie ? plik : podrzedny;
    if (chdir((folder / "dir").c_str()) != 0 || wyjscie < 0 || bledy < 0 || dup2(wyjscie, 1) < 0 ||
        dup2(bledy, 2) < 0) {
      _exit(126);
    }
    close(glowny);
    close(podrzedny);
    if (plik >= 0) close(plik);
    setenv("LC_ALL", jezyk, 1);
    execl(NPC_CHECK_EXE_PATH, NPC_CHECK_EXE_PATH, argument, static_cast<char*>(nullptr));
    _exit(127);
  }
  EXPECT_GT(pid, 0);
  close(podrzedny);
  std::string ekran;
  char bufor[4096];
  ssize_t n;
  while ((n = read(glowny, bufor, sizeof(bufor))) > 0) {
    ekran.append(bufor, static_cast<std::size_t>(n));
  }
  close(glowny);
  int stan = 0;
  waitpid(pid, &stan, 0);
  EXPECT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0);
  return ekran;
}

void PodstawaKonsoli(const fs::path& folder) {
  Zapisz(folder, "komendy.txt", "abc");
  Zapisz(folder, "npc/lista.ini", "x=a.txt\ny=missing.ini\n");
  Zapisz(folder, "npc/a.txt", "[dialog]\n1=zzz\n");
}

std::string Przeczytaj(const fs::path& plik) {
  std::ifstream f(plik, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// On a console that shows both, the report's messages and the diagnostics
// stand each on a line of its own, in the order they were written: a
// diagnostic before the report has begun ends its line, one after a report
// message begins a new one. The run ends its last line, so that the
// shell's prompt is not written after it.
TEST(NaBiezaco, OnAConsoleEachDiagnosticStandsOnALineOfItsOwn) {
  const fs::path folder = NowyFolder("Console");
  PodstawaKonsoli(folder);
  EXPECT_EQ(NaKonsoli(folder, NaEkranie::kOba, "--pomoc"),
            "npc-check: npc-check " NPC_CHECK_WERSJA_TESTU
            " takes no arguments and ignores them; run it in the game's data folder, as "
            "npc-check --help says\r\n"
            "Uruchomione\r\n"
            "> npc/a.txt\r\n"
            "B=1\tFl=0\tzzz\t Zla komenda\r\n"
            "Nie udalo sie otworzyc: npc/missing.ini\r\n"
            "npc-check: npc/missing.ini: cannot be read: no such file\r\n"
            "Ilosc bledow: 2\r\n"
            "npc-check: npc/a.txt:2: unknown command \"zzz\" (1 line in 1 file)\r\n");
  if (!HasFailure()) fs::remove_all(folder);
}

// The same in Polish, for a user whose language is Polish: the report is
// the same, standard error speaks Polish, with its letters in UTF-8 and
// without them in another character set.
TEST(NaBiezaco, OnAConsoleAPolishUserReadsPolish) {
  const fs::path folder = NowyFolder("ConsolePolish");
  PodstawaKonsoli(folder);
  const std::string raport =
      "Uruchomione\r\n"
      "> npc/a.txt\r\n"
      "B=1\tFl=0\tzzz\t Zla komenda\r\n"
      "Nie udalo sie otworzyc: npc/missing.ini\r\n";
  EXPECT_EQ(NaKonsoli(folder, NaEkranie::kOba, nullptr, "pl_PL.UTF-8"),
            raport +
                "npc-check: npc/missing.ini: nie można go odczytać: nie ma takiego pliku\r\n"
                "Ilosc bledow: 2\r\n"
                "npc-check: npc/a.txt:2: nieznana komenda \"zzz\" (1 linia w 1 pliku)\r\n");
  EXPECT_EQ(NaKonsoli(folder, NaEkranie::kOba, nullptr, "pl_PL.ISO-8859-2"),
            raport +
                "npc-check: npc/missing.ini: nie mozna go odczytac: nie ma takiego pliku\r\n"
                "Ilosc bledow: 2\r\n"
                "npc-check: npc/a.txt:2: nieznana komenda \"zzz\" (1 linia w 1 pliku)\r\n");
  if (!HasFailure()) fs::remove_all(folder);
}

// With only standard error on a console (`npc-check > out.txt`), the
// diagnostics are ordinary lines: each ends its line, and none starts with
// an empty one. The file gets the report's bytes alone.
TEST(NaBiezaco, WithOnlyStandardErrorOnAConsoleDiagnosticsAreOrdinaryLines) {
  const fs::path folder = NowyFolder("ConsoleForErrorsOnly");
  PodstawaKonsoli(folder);
  EXPECT_EQ(NaKonsoli(folder, NaEkranie::kBledy, nullptr),
            "npc-check: npc/missing.ini: cannot be read: no such file\r\n"
            "npc-check: npc/a.txt:2: unknown command \"zzz\" (1 line in 1 file)\r\n");
  EXPECT_EQ(Przeczytaj(folder / "out.txt"), Przeczytaj(folder / "dir" / "output.txt"));
  if (!HasFailure()) fs::remove_all(folder);
}

// With only standard output on a console (`npc-check 2> log`), the report
// gets its last line ended there, and the log exactly the diagnostics.
TEST(NaBiezaco, WithOnlyStandardOutputOnAConsoleTheReportEndsItsLine) {
  const fs::path folder = NowyFolder("ConsoleForReportOnly");
  PodstawaKonsoli(folder);
  EXPECT_EQ(NaKonsoli(folder, NaEkranie::kWyjscie, nullptr),
            "Uruchomione\r\n"
            "> npc/a.txt\r\n"
            "B=1\tFl=0\tzzz\t Zla komenda\r\n"
            "Nie udalo sie otworzyc: npc/missing.ini\r\n"
            "Ilosc bledow: 2\r\n");
  EXPECT_EQ(Przeczytaj(folder / "out.txt"),
            "npc-check: npc/missing.ini: cannot be read: no such file\n"
            "npc-check: npc/a.txt:2: unknown command \"zzz\" (1 line in 1 file)\n");
  if (!HasFailure()) fs::remove_all(folder);
}

}  // namespace
