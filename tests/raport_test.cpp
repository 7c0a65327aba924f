// The report pair in process: a report file whose Nth write fails keeps
// what reached it, the failure is handed up once, and standard output
// still gets every message.

#include "raport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <thread>

#include "przerwanie.h"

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

// A report file whose first write throws, as running out of memory would
// inside the section; the writes after it take what they are given.
class Rzucajacy : public PlikRaportu {
 public:
  bool zapisz(std::string_view, Blad&) override {
    if (!rzucil_) {
      rzucil_ = true;
      throw std::bad_alloc();
    }
    return true;
  }
  bool zamknij(Blad&) override { return true; }
  int deskryptor() const override { return -1; }
  dysk::Tozsamosc tozsamosc() const override { return dysk::Tozsamosc(); }

 private:
  bool rzucil_ = false;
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

// Writes `wiadomosc` as a bad line's is written: made in place when there
// is room, else by pisz.
Raport::Nowe WMiejscu(Raport& r, const std::string& wiadomosc) {
  char* m = r.miejsce(wiadomosc.size() + 32);
  if (m == nullptr) return r.pisz(wiadomosc);
  std::memcpy(m, wiadomosc.data(), wiadomosc.size());
  std::memset(m + wiadomosc.size(), '#', 32);  // what a move past the end leaves
  return r.pisz_w_miejscu(wiadomosc.size());
}

Raport::Nowe Zwykle(Raport& r, const std::string& wiadomosc) {
  return r.pisz(wiadomosc);
}

// Messages written either way, or both in turn, and a report file whose
// second write fails.
TEST(Raport, AFailedWriteKeepsWhatReachedTheFileAndIsToldOnce) {
  using Pisz = Raport::Nowe (*)(Raport&, const std::string&);
  const struct {
    const char* nazwa;
    Pisz parzyste, nieparzyste;
  } kSposoby[] = {
      {"pisz", Zwykle, Zwykle},
      {"in place", WMiejscu, WMiejscu},
      {"both in turn", Zwykle, WMiejscu},
  };
  for (const auto& sposob : kSposoby) {
    SCOPED_TRACE(sposob.nazwa);
    const fs::path folder =
        fs::temp_directory_path() / ("npc-check-raport-" + std::to_string(Pid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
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
      // About 2.4 buffers of 64 KiB, in messages of 26 to 45 bytes, so
      // that a buffer ends anywhere in one.
      for (int i = 0; i < 4000; ++i) {
        const std::string wiadomosc = "\nB=" + std::to_string(i) + "\tFl=0\t" +
                                      std::string(3 + i % 17, 'z') + "\t Zla komenda";
        licz((i % 2 == 0 ? sposob.parzyste : sposob.nieparzyste)(r, wiadomosc));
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
}

// Every message, however written, reaches the file whole and in order;
// without a report file, standard output still gets them all.
TEST(Raport, MessagesMadeInPlaceReachBothSides) {
  for (const bool z_plikiem : {true, false}) {
    SCOPED_TRACE(z_plikiem ? "with a report file" : "without one");
    const fs::path folder =
        fs::temp_directory_path() / ("npc-check-raport-miejsce-" + std::to_string(Pid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::string wszystko;
    Zawodny plik(0);  // never fails
    {
      const WyjscieDoPliku wyjscie(folder / "stdout.bin");
      Raport r;
      if (z_plikiem) r.otworz(plik);
      // The room is the rest of the buffer, to its last byte; without a
      // report file, the whole buffer each time.
      char* const poczatek = r.miejsce(1);
      ASSERT_NE(poczatek, nullptr);
      WMiejscu(r, "\nB=1");
      wszystko += "\nB=1";
      const std::size_t zajete = z_plikiem ? 4 : 0;
      EXPECT_EQ(r.miejsce(64 * 1024 - zajete), poczatek + zajete);
      EXPECT_EQ(r.miejsce(64 * 1024 - zajete + 1), nullptr);
      // 150,000 bytes: the buffer goes to the file twice, and a message
      // as long as the whole buffer is never made in place.
      for (int i = 0; i < 3000; ++i) {
        const std::string wiadomosc = "\nB=" + std::to_string(i) + std::string(i % 97, 'x');
        const Raport::Nowe n = WMiejscu(r, wiadomosc);
        EXPECT_EQ(n.wyjscie, nullptr);
        EXPECT_EQ(n.plik, nullptr);
        wszystko += wiadomosc;
      }
      EXPECT_EQ(r.miejsce(64 * 1024 + 1), nullptr);
      const std::string dluga(70 * 1024, 'd');
      WMiejscu(r, dluga);
      wszystko += dluga;
      WMiejscu(r, "\nkoniec");
      wszystko += "\nkoniec";
      EXPECT_EQ(r.zamknij().plik, nullptr);
    }
    EXPECT_TRUE(Czytaj(folder / "stdout.bin") == ZKoncami(wszystko))
        << Czytaj(folder / "stdout.bin").size() << " bytes of " << ZKoncami(wszystko).size();
    EXPECT_TRUE(plik.tresc == (z_plikiem ? wszystko : ""))
        << plik.tresc.size() << " bytes of " << wszystko.size();
    if (!HasFailure()) fs::remove_all(folder);
  }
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

// A failure thrown while a message is written leaves the section it was
// written in: the next message, on any thread, is not held up by it (on
// Windows the section is a lock, which the thread that held it would wait
// on forever).
TEST(Raport, AFailureThrownInsideTheSectionLeavesIt) {
  const fs::path folder =
      fs::temp_directory_path() / ("npc-check-raport-rzut-" + std::to_string(Pid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  Rzucajacy plik;
  {
    const WyjscieDoPliku wyjscie(folder / "stdout.bin");
    Raport r;
    r.otworz(plik);
    // More than the buffer holds: its writing out throws.
    const std::string dluga(100 * 1024, 'x');
    EXPECT_THROW(r.pisz(dluga), std::bad_alloc);
    std::atomic<bool> weszla{false};
    std::thread inna([&] {
      const przerwanie::Sekcja sekcja;
      weszla = true;
    });
    const auto koniec = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!weszla && std::chrono::steady_clock::now() < koniec) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!weszla) {
      // This thread would wait on it too, at its next message: the case
      // ends the test process, failed.
      std::fprintf(stderr, "the section was left held after a failure thrown inside it\n");
      std::fflush(stderr);
      std::_Exit(1);
    }
    inna.join();
    // The same thread writes again.
    EXPECT_EQ(r.pisz("Ilosc bledow: 0").plik, nullptr);
  }
  if (!HasFailure()) fs::remove_all(folder);
}

}  // namespace
