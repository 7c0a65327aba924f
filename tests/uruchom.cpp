#include "uruchom.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#if !defined(NPC_CHECK_EXE_PATH) || !defined(NPC_CHECK_MIERZ_PATH)
#error "NPC_CHECK_EXE_PATH and NPC_CHECK_MIERZ_PATH must name the built programs"
#endif

namespace {

std::string Zmienna(const char* nazwa, const std::string& domyslna = "") {
  const char* w = std::getenv(nazwa);
  return w != nullptr && *w != '\0' ? std::string(w) : domyslna;
}

std::string Czytaj(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

bool Natywnie() {
  return Zmienna("NPC_CHECK_WINE_EXE").empty();
}

namespace {

// This process's folder of working folders, removed at exit if empty.
struct FolderProcesu {
  fs::path sciezka = fs::temp_directory_path() / ("npc-check-test-" + std::to_string(getpid()));
  ~FolderProcesu() {
    std::error_code blad;
    fs::remove(sciezka, blad);  // only if empty: failed cases stay
  }
};

}  // namespace

fs::path NowyFolder(const std::string& nazwa) {
  static FolderProcesu wspolny;
  const fs::path folder = wspolny.sciezka / nazwa;
  fs::remove_all(folder);
  fs::create_directories(folder / "dir");
  return folder;
}

void Zapisz(const fs::path& folder, const std::string& sciezka, const std::string& tresc) {
  const fs::path p = folder / "dir" / sciezka;
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary);
  f.write(tresc.data(), static_cast<std::streamsize>(tresc.size()));
}

Wynik Uruchom(const fs::path& folder, Wyjscie dokad) {
  const std::string exe =
      fs::absolute(Natywnie() ? NPC_CHECK_EXE_PATH : Zmienna("NPC_CHECK_WINE_EXE")).string();
  if (!fs::is_regular_file(exe)) {
    ADD_FAILURE() << "no tool to run: " << exe << " is missing";
    return Wynik();
  }
  const fs::path praca = folder / "dir";
  const fs::path wyjscie = folder / "stdout.bin";
  const fs::path pomiar = folder / "pomiar.txt";
  const fs::path bledy_plik = folder / "stderr.txt";

  Wynik w;
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(praca.c_str()) != 0) _exit(126);
    // Nothing the run starts (Wine's own helper processes among them) may
    // keep the test runner's pipes open.
    const int wejscie = open("/dev/null", O_RDONLY);
    const int bledy = open(bledy_plik.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (wejscie < 0 || bledy < 0 || dup2(wejscie, 0) < 0 || dup2(bledy, 2) < 0) _exit(126);
    close(wejscie);
    close(bledy);
    if (dokad == Wyjscie::kZamkniete) {
      close(1);
    } else if (dokad == Wyjscie::kZerwanyPotok) {
      int potok[2];
      if (pipe(potok) != 0 || dup2(potok[1], 1) < 0) _exit(126);
      close(potok[0]);  // no reader: the first write to it fails
      close(potok[1]);
    } else {
      const int fd = open(wyjscie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || dup2(fd, 1) < 0) _exit(126);
      close(fd);
    }
    const char* mierz = NPC_CHECK_MIERZ_PATH;
    if (Natywnie()) {
      execl(mierz, mierz, pomiar.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    } else {
      execl(mierz, mierz, pomiar.c_str(), "wine", exe.c_str(), static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  int stan = 0;
  if (pid > 0) waitpid(pid, &stan, 0);
  std::istringstream(Czytaj(pomiar)) >> w.status >> w.max_rss_kb;
  if (dokad == Wyjscie::kPlik) w.wyjscie = Czytaj(wyjscie);
  const fs::path raport = praca / "output.txt";
  w.jest_raport = fs::is_regular_file(raport);
  if (w.jest_raport) w.raport = Czytaj(raport);
  return w;
}

std::string ZKoncamiLinii(const std::string& tekst) {
  if (Natywnie()) return tekst;
  std::string wynik;
  for (char c : tekst) {
    if (c == '\n') wynik += '\r';
    wynik += c;
  }
  return wynik;
}
