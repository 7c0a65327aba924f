// The report pair in process: a report file whose Nth write fails keeps
// what reached it, the failure is handed up once, and standard output
// still gets every message.

#include "raport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
int Dup(int fd) {
  return _dup(fd);
}
int Dup2(int z, int na) {
  // In text mode, as standard output is at start: the copy takes the mode
  // of the file it copies.
  const int w = _dup2(z, na);
  _setmode(na, _O_TEXT);
  return w;
}
int Zamknij(int fd) {
  return _close(fd);
}
int Pid() {
  return _getpid();
}
#else
int Dup(int fd) {
  return dup(fd);
}
int Dup2(int z, int na) {
  return dup2(z, na);
}
int Zamknij(int fd) {
  return close(fd);
}
int Pid() {
  return static_cast<int>(getpid());
}
#endif

namespace fs = std::filesystem;

std::string Czytaj(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Standard output goes to the file `sciezka` while this lives.
class WyjscieDoPliku {
 public:
  explicit WyjscieDoPliku(const fs::path& sciezka) {
    std::fflush(stdout);
    dawne = Dup(1);
    std::FILE* f = std::fopen(sciezka.string().c_str(), "wb");
    Dup2(fileno(f), 1);
    std::fclose(f);
  }
  ~WyjscieDoPliku() {
    std::fflush(stdout);
    Dup2(dawne, 1);
    Zamknij(dawne);
  }

 private:
  int dawne = -1;
};

// A report file whose write number `zawiedz` (from 1) fails as a full
// disk's does; what reached it before is kept in `tresc`.
class Zawodny : public PlikRaportu {
 public:
  explicit Zawodny(std::size_t zawiedz) : zawiedz_(zawiedz) {}
  bool zapisz(std::string_view tekst, Blad& blad) override {
    if (++zapisy_ == zawiedz_) {
      blad = Blad{Powod::kBrakMiejsca};
      return false;
    }
    tresc.append(tekst);
    return true;
  }
  bool zamknij(Blad&) override { return true; }
  int deskryptor() const override { return -1; }
  dysk::Tozsamosc tozsamosc() const override { return dysk::Tozsamosc(); }
  std::string tresc;

 private:
  std::size_t zawiedz_;
  std::size_t zapisy_ = 0;
};

// The text-mode bytes of `tekst`: CR LF for each line feed on Windows.
std::string ZKoncami(const std::string& tekst) {
#ifdef _WIN32
  std::string w;
  for (char c : tekst) {
    if (c == '\n') w += '\r';
    w += c;
  }
  return w;
#else
  return tekst;
#endif
}

TEST(Raport, AFailedWriteKeepsWhatReachedTheFileAndIsToldOnce) {
  const fs::path folder = fs::temp_directory_path() / ("npc-check-raport-" + std::to_string(Pid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string wiadomosc = "\nB=1\tFl=0\tzzz\t Zla komenda";  // 26 bytes
  constexpr int kIle = 6000;                                       // about 2.4 buffers of 64 KiB
  std::string wszystko = "Uruchomione";
  int powiedziane = 0;
  Powod powod = Powod::kInny;
  Zawodny plik(2);
  {
    const WyjscieDoPliku wyjscie(folder / "stdout.bin");
    Raport r;
    r.otworz(plik);
    const auto licz = [&](const Raport::Nowe& n) {
      EXPECT_EQ(n.wyjscie, nullptr);
      if (n.plik != nullptr) {
        ++powiedziane;
        powod = n.plik->powod;
      }
    };
    licz(r.pisz("Uruchomione"));
    for (int i = 0; i < kIle; ++i) {
      licz(r.pisz(wiadomosc));
      wszystko += wiadomosc;
    }
    licz(r.zamknij());
  }
  EXPECT_EQ(powiedziane, 1) << "the failure is told once, when it is met";
  EXPECT_EQ(powod, Powod::kBrakMiejsca);
  EXPECT_TRUE(Czytaj(folder / "stdout.bin") == ZKoncami(wszystko))
      << "standard output lost messages: " << Czytaj(folder / "stdout.bin").size() << " bytes of "
      << ZKoncami(wszystko).size();
  // The first buffer reached the file; nothing after the failed write did.
  const std::string& raport = plik.tresc;
  EXPECT_GT(raport.size(), 0u);
  EXPECT_LE(raport.size(), wszystko.size() / 2);
  EXPECT_TRUE(wszystko.compare(0, raport.size(), raport) == 0)
      << "output.txt is not the start of the report";
  if (!HasFailure()) fs::remove_all(folder);
}

TEST(Raport, ACloseThatFailsIsTold) {
  const fs::path folder =
      fs::temp_directory_path() / ("npc-check-raport-zamkniecie-" + std::to_string(Pid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  Raport::Nowe przy_zamknieciu;
  Zawodny plik(1);  // the report fits in the buffer: its one write
  {
    const WyjscieDoPliku wyjscie(folder / "stdout.bin");
    Raport r;
    r.otworz(plik);
    EXPECT_EQ(r.pisz("Uruchomione").plik, nullptr);
    przy_zamknieciu = r.zamknij();
    EXPECT_NE(przy_zamknieciu.plik, nullptr) << "a report lost at its close was not told";
  }
  EXPECT_EQ(plik.tresc, "");
  EXPECT_EQ(Czytaj(folder / "stdout.bin"), "Uruchomione");
  if (!HasFailure()) fs::remove_all(folder);
}

}  // namespace
