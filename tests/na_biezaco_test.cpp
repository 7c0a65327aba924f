// Each message reaches standard output as soon as it is written, not at the
// end of the run. Watched from outside: standard output is a pipe read while
// the run goes on, and output.txt is a FIFO that the test leaves unread
// until it has seen enough, so the run cannot have ended before then.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "uruchom.h"

namespace {

// Reads what `fd` has now, or waits up to `ms` for it; false at its end or
// when nothing came in time.
bool Doczytaj(int fd, std::string& dokad, int ms) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, ms) <= 0) return false;
  static std::vector<char> bufor(1 << 20);
  const ssize_t n = read(fd, bufor.data(), bufor.size());
  if (n <= 0) return false;
  dokad.append(bufor.data(), static_cast<std::size_t>(n));
  return true;
}

TEST(NaBiezaco, EachMessageReachesStandardOutputWhole) {
  if (!Natywnie()) GTEST_SKIP() << "needs a native process";
  const fs::path folder = NowyFolder("MessagesAsWritten");
  // Far more report than the FIFO holds: the run blocks on output.txt long
  // before its end.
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
  const fs::path fifo = folder / "dir" / "output.txt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);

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
  // A reader for the FIFO, so that the tool can open it; nothing is read
  // from it yet.
  const int plik = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(plik, 0);

  // Whatever has come so far is whole messages, and more comes while the
  // run is held up on output.txt.
  std::string wyjscie;
  while (wyjscie.size() < 32 * 1024 && Doczytaj(potok[0], wyjscie, 10000)) {
    ASSERT_TRUE(granice.count(wyjscie.size()) == 1 &&
                raport.compare(0, wyjscie.size(), wyjscie) == 0)
        << "standard output stops inside a message, after " << wyjscie.size() << " bytes";
  }
  EXPECT_GE(wyjscie.size(), 32u * 1024) << "messages were held back while the run went on";

  // Let the run end, reading both as it writes them.
  fcntl(plik, F_SETFL, 0);
  std::string w_pliku;
  bool otwarte[2] = {true, true};
  while (otwarte[0] || otwarte[1]) {
    pollfd p[2] = {{otwarte[0] ? potok[0] : -1, POLLIN, 0}, {otwarte[1] ? plik : -1, POLLIN, 0}};
    if (poll(p, 2, 10000) <= 0) break;
    if (p[0].revents != 0) otwarte[0] = Doczytaj(potok[0], wyjscie, 0);
    if (p[1].revents != 0) otwarte[1] = Doczytaj(plik, w_pliku, 0);
  }
  close(plik);
  close(potok[0]);
  int stan = 0;
  waitpid(pid, &stan, 0);
  EXPECT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0);
  EXPECT_TRUE(wyjscie == raport) << "standard output differs";
  EXPECT_TRUE(w_pliku == raport) << "output.txt differs";
  if (!HasFailure()) fs::remove_all(folder);
}

}  // namespace
