// Inputs meant to break the tool: binary junk, huge lines, many files, odd
// names, a closed standard output or one whose reader has gone. The tool must not crash or hang,
// must set the usual exit status, must write every message to both standard output and output.txt,
// and must keep its memory bounded by the longest line.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>

#include "uruchom.h"

namespace {

struct Przypadek {
  std::string nazwa;
  std::function<void(const fs::path&)> przygotuj;
  int status;
  // The whole report expected; none: only its frame is checked. Made only
  // when the case runs, as some are large.
  std::function<std::string()> raport;
  Wyjscie wyjscie = Wyjscie::kPlik;  // where standard output goes
  long max_rss_mb = 0;  // peak memory allowed, natively and unsanitized; 0: not checked
  // Standard error, a pattern for each line; none: only diagnostics, of
  // any number.
  std::optional<std::vector<std::string>> bledy = std::vector<std::string>{};
};

void PrintTo(const Przypadek& p, std::ostream* os) {
  *os << p.nazwa;
}

constexpr long kMB = 1024 * 1024;
const std::string kBlad = "\t Zla komenda";

std::string Losowe(std::size_t n, unsigned ziarno) {
  std::mt19937 los(ziarno);
  std::string s(n, '\0');
  // Mostly a small alphabet, so that lines, "=" and spaces come often.
  const char alfabet[] = {'\0', '\xff', '\r', '\n', ' ', '=', 'a', 'b', '\x1a', '\x80'};
  for (char& c : s) c = alfabet[los() % sizeof(alfabet)];
  return s;
}

std::string Slowa(std::size_t bajty) {
  std::string s;
  s.reserve(bajty + 16);
  for (int i = 0; s.size() < bajty; ++i) s += "k" + std::to_string(i) + " ";
  return s;
}

std::vector<Przypadek> Przypadki() {
  return {
      {"RandomBinaryNpcFile",
       [](const fs::path& f) {
         Zapisz(f, "komendy.txt", "a b ab");
         Zapisz(f, "npc/lista.ini", "x=bin.dat\n");
         Zapisz(f, "npc/bin.dat", "[dialog]\n" + Losowe(1 * kMB, 7));
       },
       0, nullptr, Wyjscie::kPlik, 0, std::nullopt},
      {"RandomBinaryLists",
       [](const fs::path& f) {
         Zapisz(f, "komendy.txt", Losowe(4096, 11));
         Zapisz(f, "npc/lista.ini", Losowe(64 * 1024, 13));
       },
       0, nullptr, Wyjscie::kPlik, 0, std::nullopt},
      {"HugeLineInNpcFile",
       [](const fs::path& f) {
         Zapisz(f, "komendy.txt", "abc");
         Zapisz(f, "npc/lista.ini", "x=a.txt\n");
         Zapisz(f, "npc/a.txt", "[dialog]\n1=" + std::string(50 * kMB, 'q'));
       },
       0,
       [] {
         return "Uruchomione\n> npc/a.txt\nB=1\tFl=0\t" + std::string(50 * kMB, 'q') + kBlad +
                "\nIlosc bledow: 1";
       },
       Wyjscie::kPlik, 200},
      {"HugeCommandList",
       [](const fs::path& f) {
         Zapisz(f, "komendy.txt", Slowa(50 * kMB) + "abc");
         Zapisz(f, "npc/lista.ini", "x=a.txt\n");
         Zapisz(f, "npc/a.txt", "[dialog]\n1=abc\n2=k5000\n3=zzz\n");
       },
       0, [] { return "Uruchomione\n> npc/a.txt\nB=3\tFl=0\tzzz" + kBlad + "\nIlosc bledow: 1"; },
       // Some 5.7 million commands: the text, 16 bytes of positions and a
       // lookup slot for each.
       Wyjscie::kPlik, 240},
      {"TenThousandFiles",
       [](const fs::path& f) {
         Zapisz(f, "komendy.txt", "abc");
         std::string lista;
         for (int i = 0; i < 10000; ++i) {
           const std::string nazwa = "n" + std::to_string(i) + ".ini";
           lista += "npc=" + nazwa + "\n";
           if (i % 2 == 0) Zapisz(f, "npc/" + nazwa, "[dialog]\n1=abc\n2=zzz\n");
         }
         Zapisz(f, "npc/lista.ini", lista);
       },
       0,
       [] {
         std::string r = "Uruchomione";
         for (int i = 0; i < 10000; ++i) {
           const std::string sciezka = "npc/n" + std::to_string(i) + ".ini";
           r += i % 2 == 0 ? "\n> " + sciezka + "\nB=2\tFl=0\tzzz" + kBlad
                           : "\nNie udalo sie otworzyc: " + sciezka;
         }
         return r + "\nIlosc bledow: 10000";
       },
       Wyjscie::kPlik, 20, std::nullopt},
      {"NamesWithSpacesAndDotDot",
       [](const fs::path& f) {
         Zapisz(f, "komendy.txt", "abc");
         Zapisz(f, "npc/lista.ini", "a=old smith.ini\nb=../outside.ini\nc=..\n");
         Zapisz(f, "npc/old smith.ini", "[dialog]\n1=zzz\n");
         Zapisz(f, "outside.ini", "[dialog]\n2=yyy\n");
       },
       0,
       [] {
         return "Uruchomione\n> npc/old smith.ini\nB=1\tFl=0\tzzz" + kBlad +
                "\n> npc/../outside.ini\nB=2\tFl=0\tyyy" + kBlad +
                "\nNie udalo sie otworzyc: npc/..\nIlosc bledow: 3";
       },
       Wyjscie::kPlik, 0,
       std::vector<std::string>{"npc-check: npc/..: cannot be read: it is a folder"}},
      {"NulBytesWithoutLineFeed",
       [](const fs::path& f) {
         Zapisz(f, "komendy.txt", "abc");
         Zapisz(f, "npc/lista.ini", "x=zera.dat\ny=a.txt\n");
         Zapisz(f, "npc/zera.dat", "[dialog]\n1=" + std::string(300 * kMB, '\0'));
         Zapisz(f, "npc/a.txt", "[dialog]\n1=zzz\n");
       },
       0, [] { return "Uruchomione\n> npc/a.txt\nB=1\tFl=0\tzzz" + kBlad + "\nIlosc bledow: 1"; },
       Wyjscie::kPlik, 64},
      {"StandardOutputClosed",
       [](const fs::path& f) {
         Zapisz(f, "komendy.txt", "abc");
         Zapisz(f, "npc/lista.ini", "x=a.txt\n");
         Zapisz(f, "npc/a.txt", "[dialog]\n1=zzz\n");
       },
       0, [] { return "Uruchomione\n> npc/a.txt\nB=1\tFl=0\tzzz" + kBlad + "\nIlosc bledow: 1"; },
       Wyjscie::kZamkniete},
      {"ReaderOfStandardOutputGone",
       [](const fs::path& f) {
         Zapisz(f, "komendy.txt", "abc");
         Zapisz(f, "npc/lista.ini", "x=a.txt\n");
         Zapisz(f, "npc/a.txt", "[dialog]\n1=zzz\n2=yyy\n");
       },
       0,
       [] {
         return "Uruchomione\n> npc/a.txt\nB=1\tFl=0\tzzz" + kBlad + "\nB=2\tFl=0\tyyy" + kBlad +
                "\nIlosc bledow: 2";
       },
       Wyjscie::kZerwanyPotok},
  };
}

class Wrogie : public testing::TestWithParam<Przypadek> {};

TEST_P(Wrogie, SurvivesAndReportsOnBothStreams) {
  const Przypadek& c = GetParam();
  if (c.wyjscie != Wyjscie::kPlik && !Posix()) GTEST_SKIP() << kTylkoPosix;
  const fs::path folder = NowyFolder(c.nazwa);
  c.przygotuj(folder);
  const Wynik w = Uruchom(folder, c.wyjscie);

  EXPECT_EQ(w.status, c.status);
  ASSERT_TRUE(w.jest_raport);
  if (c.raport) {
    EXPECT_TRUE(w.raport == ZKoncamiLinii(c.raport())) << "output.txt differs";
  } else {
    EXPECT_EQ(w.raport.rfind(ZKoncamiLinii("Uruchomione"), 0), 0u);
    EXPECT_NE(w.raport.rfind(ZKoncamiLinii("\nIlosc bledow: ")), std::string::npos);
  }
  if (c.wyjscie == Wyjscie::kPlik) {
    EXPECT_TRUE(w.wyjscie == w.raport) << "standard output and output.txt differ";
  }
#ifndef NPC_CHECK_SANITIZED
  if (c.max_rss_mb > 0 && Posix()) {
    EXPECT_LT(w.max_rss_kb, c.max_rss_mb * 1024);
  }
#endif
  if (c.bledy) {
    ZgadzaSie(w.bledy, *c.bledy);
  } else {
    SameDiagnostyki(w.bledy);
  }
  RecordProperty("max_rss_kb", static_cast<int>(w.max_rss_kb));
  if (!HasFailure()) fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, Wrogie, testing::ValuesIn(Przypadki()),
                         [](const testing::TestParamInfo<Przypadek>& i) { return i.param.nazwa; });

}  // namespace
