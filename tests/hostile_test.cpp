// Inputs meant to break the tool: binary junk, huge lines, many files, odd
// names, a closed standard output or one whose reader has gone. The tool must not crash or hang,
// must set the usual exit status, must write every message to both standard output and output.txt,
// and must keep its memory bounded by the longest line.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "uruchom.h"

namespace {

constexpr long kMB = 1024 * 1024;
const std::string kBlad = "\t Zla komenda";

// The same seed gives the same bytes with any standard library: std::mt19937's sequence is fixed
// by the standard, and the remainder is taken by hand because the standard distributions may
// differ between libraries.
std::string Losowe(std::size_t n, unsigned ziarno) {
  std::mt19937 los(ziarno);
  std::string s(n, '\0');
  // Mostly a small alphabet, so that lines, "=" and spaces come often.
  const char alfabet[] = {'\0', '\xff', '\r', '\n', ' ', '=', 'a', 'b', '\x1a', '\x80'};
  // The array has no closing NUL of its own, so sizeof gives the 10 characters listed; a string
  // literal would add an eleventh.
  for (char& c : s) c = alfabet[los() % sizeof(alfabet)];
  return s;
}

// Distinct names "k0 k1 k2 ...", at least `bajty` bytes of them. The last one may run over by at
// most 11 bytes ("k", ten digits and a space are 12), which the 16 spare bytes take without a new
// allocation. The closing space lets a caller append a further name as it is.
std::string Slowa(std::size_t bajty) {
  std::string s;
  s.reserve(bajty + 16);
  for (int i = 0; s.size() < bajty; ++i) s += "k" + std::to_string(i) + " ";
  return s;
}

// In each row, Przygotuj's lambda writes the input files under the folder it is given, and
// Raport's builds the text expected from them, so the two must be changed together. The two rows
// of random bytes name no report.
std::vector<Wiersz> Przypadki() {
  return {
      Wiersz{"RandomBinaryNpcFile"}
          .Przygotuj([](const fs::path& f) {
            Zapisz(f, "komendy.txt", "a b ab");
            Zapisz(f, "npc/lista.ini", "x=bin.dat\n");
            Zapisz(f, "npc/bin.dat", "[dialog]\n" + Losowe(1 * kMB, 7));
          })
          .ZOpcjami(Wyjsciem(Wyjscie::kPlik))
          .DowolneDiagnostyki(),
      Wiersz{"RandomBinaryLists"}
          .Przygotuj([](const fs::path& f) {
            Zapisz(f, "komendy.txt", Losowe(4096, 11));
            Zapisz(f, "npc/lista.ini", Losowe(64 * 1024, 13));
          })
          .ZOpcjami(Wyjsciem(Wyjscie::kPlik))
          .DowolneDiagnostyki(),
      Wiersz{"HugeLineInNpcFile"}
          .Raport([] {
            return "Uruchomione\n> npc/a.txt\nB=1\tFl=0\t" + std::string(50 * kMB, 'q') + kBlad +
                   "\nIlosc bledow: 1";
          })
          .Przygotuj([](const fs::path& f) {
            Zapisz(f, "komendy.txt", "abc");
            Zapisz(f, "npc/lista.ini", "x=a.txt\n");
            // The 50 MB name is itself the unknown command, so the report repeats it in full; its
            // length must stay equal to the one in Raport.
            Zapisz(f, "npc/a.txt", "[dialog]\n1=" + std::string(50 * kMB, 'q'));
          })
          .ZOpcjami(Wyjsciem(Wyjscie::kPlik))
          .NajwiecejMb(200),
      Wiersz{"HugeCommandList"}
          .Raport([] {
            return "Uruchomione\n> npc/a.txt\nB=3\tFl=0\tzzz" + kBlad + "\nIlosc bledow: 1";
          })
          .Przygotuj([](const fs::path& f) {
            Zapisz(f, "komendy.txt", Slowa(50 * kMB) + "abc");
            Zapisz(f, "npc/lista.ini", "x=a.txt\n");
            // "abc" is the list's last name, found only if the 50 MB line was read to its end.
            // "k5000" is one of the numbered names, so "zzz" alone is reported.
            Zapisz(f, "npc/a.txt", "[dialog]\n1=abc\n2=k5000\n3=zzz\n");
          })
          .ZOpcjami(Wyjsciem(Wyjscie::kPlik))
          // Some 5.7 million commands, held in about their own size.
          .NajwiecejMb(240),
      Wiersz{"ShortNamesAtTheirTablesLimit"}
          .Raport([] {
            return "Uruchomione\n> npc/a.txt\nB=2\tFl=0\tzzzz" + kBlad + "\nIlosc bledow: 1";
          })
          // 131,072 distinct names of three bytes, all in the short names'
          // own table: 0.5 MB of list.
          .Przygotuj([](const fs::path& f) {
            const std::string znaki =
                "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
            std::string lista;
            // 2^17 is below 62 * 62 * 62 = 238,328, so three characters are enough to give each i
            // a name of its own.
            for (std::size_t i = 0; i < (std::size_t{1} << 17); ++i) {
              // These are the digits of i in base 62, highest first: 64 is 0, 1, 2 and gives
              // "abc".
              lista += znaki[i / (62 * 62)];
              lista += znaki[i / 62 % 62];
              lista += znaki[i % 62];
              lista += ' ';
            }
            Zapisz(f, "komendy.txt", lista);
            Zapisz(f, "npc/lista.ini", "x=a.txt\n");
            // "Igd" is the last name made: 131,071 = 34 * 3,844 + 6 * 62 + 3, and places 34, 6 and
            // 3 of `znaki` are I, g and d. "zzzz" has four bytes, so it cannot be in the list.
            Zapisz(f, "npc/a.txt", "[dialog]\n1=abc\n2=zzzz\n3=Igd\n");
          })
          .ZOpcjami(Wyjsciem(Wyjscie::kPlik))
          // The list's size and 16 MB at most.
          .NajwiecejMb(17),
      Wiersz{"TenThousandFiles"}
          .Raport([] {
            std::string r = "Uruchomione";
            for (int i = 0; i < 10000; ++i) {
              const std::string sciezka = "npc/n" + std::to_string(i) + ".ini";
              // Even numbers have a file with one unknown command; odd ones are listed but not
              // written. A file that cannot be opened counts as an error too, so 5,000 of each
              // make 10,000.
              r += i % 2 == 0 ? "\n> " + sciezka + "\nB=2\tFl=0\tzzz" + kBlad
                              : "\nNie udalo sie otworzyc: " + sciezka;
            }
            return r + "\nIlosc bledow: 10000";
          })
          .Przygotuj([](const fs::path& f) {
            Zapisz(f, "komendy.txt", "abc");
            std::string lista;
            for (int i = 0; i < 10000; ++i) {
              const std::string nazwa = "n" + std::to_string(i) + ".ini";
              lista += "npc=" + nazwa + "\n";
              if (i % 2 == 0) Zapisz(f, "npc/" + nazwa, "[dialog]\n1=abc\n2=zzz\n");
            }
            Zapisz(f, "npc/lista.ini", lista);
          })
          .ZOpcjami(Wyjsciem(Wyjscie::kPlik))
          .NajwiecejMb(20)
          .DowolneDiagnostyki(),
      Wiersz{"NamesWithSpacesAndDotDot"}
          .Raport([] {
            // B is the number before the "=", not a count of entries: outside.ini holds only 2=yyy
            // and is reported with B=2. The third error is "..", which names a folder.
            return "Uruchomione\n> npc/old smith.ini\nB=1\tFl=0\tzzz" + kBlad +
                   "\n> npc/../outside.ini\nB=2\tFl=0\tyyy" + kBlad +
                   "\nNie udalo sie otworzyc: npc/..\nIlosc bledow: 3";
          })
          .Bledy({"npc-check: npc/..: cannot be read: it is a folder"})
          .Przygotuj([](const fs::path& f) {
            Zapisz(f, "komendy.txt", "abc");
            Zapisz(f, "npc/lista.ini", "a=old smith.ini\nb=../outside.ini\nc=..\n");
            Zapisz(f, "npc/old smith.ini", "[dialog]\n1=zzz\n");
            Zapisz(f, "outside.ini", "[dialog]\n2=yyy\n");
          })
          .ZOpcjami(Wyjsciem(Wyjscie::kPlik)),
      Wiersz{"NulBytesWithoutLineFeed"}
          .Raport([] {
            // zera.dat leaves neither a heading nor an error in the report. It is listed first, so
            // a.txt's lines show that the run went on after it.
            return "Uruchomione\n> npc/a.txt\nB=1\tFl=0\tzzz" + kBlad + "\nIlosc bledow: 1";
          })
          .Przygotuj([](const fs::path& f) {
            Zapisz(f, "komendy.txt", "abc");
            Zapisz(f, "npc/lista.ini", "x=zera.dat\ny=a.txt\n");
            // One line of 300 MB against a limit of 64: holding the line whole would break the
            // limit.
            Zapisz(f, "npc/zera.dat", "[dialog]\n1=" + std::string(300 * kMB, '\0'));
            Zapisz(f, "npc/a.txt", "[dialog]\n1=zzz\n");
          })
          .ZOpcjami(Wyjsciem(Wyjscie::kPlik))
          .NajwiecejMb(64),
      Wiersz{"StandardOutputClosed"}
          .Raport([] {
            return "Uruchomione\n> npc/a.txt\nB=1\tFl=0\tzzz" + kBlad + "\nIlosc bledow: 1";
          })
          .Przygotuj([](const fs::path& f) {
            Zapisz(f, "komendy.txt", "abc");
            Zapisz(f, "npc/lista.ini", "x=a.txt\n");
            Zapisz(f, "npc/a.txt", "[dialog]\n1=zzz\n");
          })
          .ZOpcjami(Wyjsciem(Wyjscie::kZamkniete))
          .Gdy(Warunek::kPosix, "standard output closed at start"),
      Wiersz{"ReaderOfStandardOutputGone"}
          .Raport([] {
            return "Uruchomione\n> npc/a.txt\nB=1\tFl=0\tzzz" + kBlad + "\nB=2\tFl=0\tyyy" + kBlad +
                   "\nIlosc bledow: 2";
          })
          .Przygotuj([](const fs::path& f) {
            Zapisz(f, "komendy.txt", "abc");
            Zapisz(f, "npc/lista.ini", "x=a.txt\n");
            Zapisz(f, "npc/a.txt", "[dialog]\n1=zzz\n2=yyy\n");
          })
          .ZOpcjami(Wyjsciem(Wyjscie::kZerwanyPotok))
          .Gdy(Warunek::kPosix, "a pipe whose reader has gone"),
  };
}

class Wrogie : public testing::TestWithParam<Wiersz> {};

TEST_P(Wrogie, SurvivesAndReportsOnBothStreams) {
  SprawdzWiersz(GetParam());
}

// gtest accepts only distinct names made of letters, digits and underscores here, so a new row
// needs such a name.
INSTANTIATE_TEST_SUITE_P(Cases, Wrogie, testing::ValuesIn(Przypadki()), NazwaWiersza());

}  // namespace
