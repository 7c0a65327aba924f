// The command set: which names it holds, however the list's line reaches
// it (in blocks of any size, names of any length), and that no list, even
// one made to collide, piles its names into one bucket.

#include "komendy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cechy.h"
#include "czytnik.h"
#include "pamiec.h"
#include "wyscielony.h"

namespace {

// The set of `tekst`'s first line, read in blocks of `blok` bytes, with
// names longer than `skladana` written straight into place.
void Wczytaj(ListaKomend& lista, const std::string& tekst, std::size_t blok) {
  Pamiec m(tekst, blok);
  Czytnik c;
  Blad b;
  ASSERT_TRUE(c.otworz(m, b));
  ASSERT_TRUE(lista.wczytaj(c, b));
}

// Asks with a line's padding after the name, bytes that would match if
// they were read as part of it; the AVX2 lookup, where this processor has
// it, must answer the same.
bool Zawiera(const ListaKomend& lista, const std::string& nazwa) {
  const Wyscielenie w(nazwa, "q");
  const bool jest = lista.zawiera(w.widok());
  if (cechy::avx2()) {
    EXPECT_EQ(lista.zawiera_avx2(w.widok()), jest) << nazwa;
  }
  return jest;
}

struct Przypadek {
  std::string nazwa;
  std::string plik;  // the command list's bytes
  std::size_t ile;   // distinct names
  std::vector<std::string> sa;
  std::vector<std::string> nie_ma;
};

void PrintTo(const Przypadek& p, std::ostream* os) {
  *os << p.nazwa;
}

std::vector<Przypadek> Przypadki() {
  const std::string dlugie(70, 'd');
  return {
      {"SplitAtSpaces",
       "abc  def ghi\nsecond line\n",
       3,
       {"abc", "def", "ghi"},
       {"ab", "abcd", "ABC", "second", "line", "abc  def", "", " abc"}},
      {"GivenTwiceKeptOnce",
       "a b a b a give_item give_item\n",
       3,
       {"a", "b", "give_item"},
       {"ab", "give"}},
      {"TabAndHighBytesArePartOfName",
       "a\tb \xC5\xBC\xC3\xB3\xC5\x82w\n",
       2,
       {"a\tb", "\xC5\xBC\xC3\xB3\xC5\x82w"},
       {"a", "b", "\xC5\xBC"}},
      {"CrBeforeLineFeedIsNot", "say ask\r\n", 2, {"say", "ask"}, {"ask\r"}},
      {"CrElsewhereIs", "say\r ask\r\r\n", 2, {"say\r", "ask\r"}, {"say", "ask"}},
      {"LastLineKeepsItsCr", "say ask\r", 2, {"say", "ask\r"}, {"ask"}},
      {"UsedUpToNul", std::string("say a\0sk trade\n", 15), 2, {"say", "a"}, {"sk", "trade"}},
      {"ByteOrderMarkIsNotAName", "\xEF\xBB\xBFsay\n", 1, {"say"}, {"\xEF\xBB\xBFsay"}},
      {"EmptyList", "\nsay\n", 0, {}, {"say", "a"}},
      {"OnlySpaces", "    ", 0, {}, {" ", "a"}},
      {"EmptyFile", "", 0, {}, {"a"}},
      // Names that share their first or last eight bytes, or fit a word
      // with bytes to spare: only the same bytes, the same length, match.
      {"PrefixesAndSuffixes",
       "aa abb abcdabcd abcdcdef abcdefgh " + dlugie + " start_quest_01 start_quest_02\n",
       8,
       {"aa", "abb", "abcdabcd", "abcdcdef", "abcdefgh", dlugie, "start_quest_01",
        "start_quest_02"},
       {"a", "ab", "aab", "abcd", "abcdabc", "abcdef", "abcdefg", "abcdefghi", dlugie + "d",
        dlugie.substr(1), "start_quest_0", "start_quest_03", "start_quest_010"}},
      // Lengths where a name's stored length takes one byte more (128 and
      // 16,384), and two names that differ only in their last byte.
      {"LengthsAroundTheirStoredSize",
       std::string(127, 'a') + " " + std::string(128, 'b') + " " + std::string(16383, 'c') + " " +
           std::string(16384, 'd') + "\n",
       4,
       {std::string(127, 'a'), std::string(128, 'b'), std::string(16383, 'c'),
        std::string(16384, 'd')},
       {std::string(128, 'a'), std::string(127, 'b'), std::string(129, 'b'),
        std::string(16384, 'c'), std::string(16383, 'd'), std::string(16385, 'd')}},
      // Lengths where a name moves from one table to the next (16, 32),
      // each beside names one byte shorter and longer, and the same length
      // with another last byte.
      {"AroundEachTablesLongestName",
       std::string(15, 's') + "x " + std::string(16, 's') + "x " + std::string(30, 's') + "x " +
           std::string(31, 's') + "x " + std::string(32, 's') + "x\n",
       5,
       {std::string(15, 's') + "x", std::string(16, 's') + "x", std::string(30, 's') + "x",
        std::string(31, 's') + "x", std::string(32, 's') + "x"},
       {std::string(15, 's') + "y", std::string(16, 's'), std::string(15, 's'),
        std::string(14, 's') + "x", std::string(16, 's') + "y", std::string(17, 's') + "x",
        std::string(31, 's') + "y", std::string(32, 's'), std::string(33, 's') + "x"}},
      {"FortyBytesDifferingInTheLast",
       std::string(39, 'm') + "a " + std::string(39, 'm') + "b\n",
       2,
       {std::string(39, 'm') + "a", std::string(39, 'm') + "b"},
       {std::string(39, 'm') + "c", std::string(39, 'm'), std::string(39, 'm') + "ab",
        std::string(40, 'm')}},
  };
}

class Lista : public testing::TestWithParam<Przypadek> {};

// Every row read whole, a byte at a time, in blocks that cut names and the
// CR LF apart, and with every name longer than three bytes written
// straight into place.
TEST_P(Lista, HoldsExactlyItsNames) {
  const Przypadek& p = GetParam();
  for (const std::size_t blok :
       {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, Czytnik::kRozmiarBloku}) {
    for (const std::size_t skladana : {std::size_t{3}, std::size_t{64 * 1024}}) {
      SCOPED_TRACE("blocks of " + std::to_string(blok) + ", names over " +
                   std::to_string(skladana) + " bytes in place");
      ListaKomend lista(skladana);
      Wczytaj(lista, p.plik, blok);
      EXPECT_EQ(lista.ile(), p.ile);
      for (const std::string& s : p.sa) EXPECT_TRUE(Zawiera(lista, s)) << "'" << s << "'";
      for (const std::string& s : p.nie_ma) EXPECT_FALSE(Zawiera(lista, s)) << "'" << s << "'";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Lista, testing::ValuesIn(Przypadki()),
                         [](const auto& info) { return info.param.nazwa; });

// The short names' index wraps from its last place to its first: a name
// whose search crosses the end is found. Each set keys its hash anew, so
// the places differ from set to set; with four names in sixteen places,
// about one set in forty has a search that crosses the end, and these
// thousands of sets hold many such.
TEST(ListaKomend, SearchThatCrossesTheEndOfTheIndexFindsItsName) {
  const std::string tekst = "say ask give_item take_item\n";
  for (int i = 0; i < 4000; ++i) {
    ListaKomend lista;
    Wczytaj(lista, tekst, Czytnik::kRozmiarBloku);
    ASSERT_GT(lista.najdluzsze_szukanie(), 0u);
    for (const char* nazwa : {"say", "ask", "give_item", "take_item"}) {
      ASSERT_TRUE(Zawiera(lista, nazwa)) << nazwa << " in set " << i;
    }
    ASSERT_FALSE(Zawiera(lista, "sya"));
  }
}

// Two sets key their hash differently: a list made to collide under one
// run's keys is harmless in the next.
TEST(ListaKomend, EachSetKeysItsHashAnew) {
  ListaKomend a, b;
  Wczytaj(a, "say\n", Czytnik::kRozmiarBloku);
  Wczytaj(b, "say\n", Czytnik::kRozmiarBloku);
  int rowne = 0;
  for (const char* nazwa : {"say", "ask", "give_item", "k1", "k2", "start_quest_01"}) {
    const Wyscielenie n(nazwa, " ");
    rowne += a.skrot(n.widok()) == b.skrot(n.widok());
  }
  EXPECT_EQ(rowne, 0);
}

// Lists of every small size, where the table is full to its limit, and
// names of every length around a word: each name is found, and names one
// byte off are not.
TEST(ListaKomend, FindsEveryNameOfListsOfEverySize) {
  for (std::size_t ile = 1; ile <= 64; ++ile) {
    std::string tekst;
    for (std::size_t i = 0; i < ile; ++i) tekst += "k" + std::to_string(i) + " ";
    ListaKomend lista;
    Wczytaj(lista, tekst, Czytnik::kRozmiarBloku);
    ASSERT_EQ(lista.ile(), ile);
    for (std::size_t i = 0; i < ile; ++i) ASSERT_TRUE(Zawiera(lista, "k" + std::to_string(i)));
    ASSERT_FALSE(Zawiera(lista, "k" + std::to_string(ile)));
  }
  for (std::size_t k = 0; k <= 12; ++k) {
    const std::size_t ile = std::size_t{1} << k;
    std::string tekst;
    const auto nazwa = [](std::size_t i) { return "camera_fade_out_" + std::to_string(i); };
    for (std::size_t i = 0; i < ile; ++i) tekst += nazwa(i) + " ";
    ListaKomend lista;
    Wczytaj(lista, tekst, Czytnik::kRozmiarBloku);
    for (std::size_t i = 0; i < ile; ++i) ASSERT_TRUE(Zawiera(lista, nazwa(i))) << nazwa(i);
    ASSERT_FALSE(Zawiera(lista, nazwa(ile)));
  }
  for (std::size_t n = 1; n <= 40; ++n) {
    const std::string s(n, 'q');
    ListaKomend lista;
    Wczytaj(lista, s + "\n", Czytnik::kRozmiarBloku);
    EXPECT_TRUE(Zawiera(lista, s)) << n;
    EXPECT_FALSE(Zawiera(lista, s + "q")) << n;
    EXPECT_FALSE(Zawiera(lista, s.substr(1))) << n;
    EXPECT_FALSE(Zawiera(lista, s.substr(1) + "r")) << n;
  }
}

// The list's line is read in three passes: a read that fails in any of
// them fails the whole list, with its reason, never a list cut short.
TEST(ListaKomend, AFailedReadInAnyPassFailsTheList) {
  // The first line is 5 blocks of 4 bytes, read 3 times: 15 reads.
  const std::string tekst = "say ask give_item\nrest\n";
  for (std::size_t zawiedz = 2; zawiedz <= 15; ++zawiedz) {
    Pamiec m(tekst, 4, zawiedz);
    Czytnik c;
    Blad b;
    ASSERT_TRUE(c.otworz(m, b));
    ListaKomend lista;
    EXPECT_FALSE(lista.wczytaj(c, b)) << "the read of block " << zawiedz << " failed";
    EXPECT_EQ(b.powod, Powod::kOdczyt) << zawiedz;
  }
  // What follows the first line is never read.
  Pamiec m(tekst, 4, 16);
  Czytnik c;
  Blad b;
  ASSERT_TRUE(c.otworz(m, b));
  ListaKomend lista;
  EXPECT_TRUE(lista.wczytaj(c, b));
  EXPECT_TRUE(Zawiera(lista, "give_item"));
}

// The short names' table is searched on from a name's place: with 50,000
// names a quarter of it full, the longest search, which the run's keys
// decide, is some 10 to 15 names, and over 60 about never; with a few keys
// in a thousand, numbered names run longer, and the table is keyed anew.
// Names that piled up would take thousands.
constexpr std::size_t kNajdluzszeSzukanie = 64;

// Names made to land in one slot of a table whose hash is fixed (eight
// bytes times the golden-ratio multiplier, the top bits picking the slot):
// with keys of the run's own, they spread like any others.
TEST(ListaKomend, NoListPilesItsNamesIntoOneBucket) {
  constexpr std::uint64_t kMnoznik = 0x9e3779b97f4a7c15ull;
  std::uint64_t odwrotnosc = kMnoznik;  // kMnoznik's inverse, mod 2^64
  for (int i = 0; i < 6; ++i) odwrotnosc *= 2 - kMnoznik * odwrotnosc;
  std::string tekst;
  std::size_t ile = 0;
  for (std::uint64_t i = 1; ile < 50000; ++i) {
    const std::uint64_t w = i * odwrotnosc;  // w * kMnoznik == i: the top bits are all 0
    std::string s(8, '\0');
    for (int b = 0; b < 8; ++b) s[b] = static_cast<char>(w >> (8 * b));
    if (s.find_first_of(std::string(" \0\n\r", 4)) != std::string::npos) continue;
    tekst += s + " ";
    ++ile;
  }
  ListaKomend lista;
  Wczytaj(lista, tekst, Czytnik::kRozmiarBloku);
  EXPECT_EQ(lista.ile(), ile);
  EXPECT_LE(lista.najdluzszy_kubelek(), 12u);
  EXPECT_GT(lista.najdluzsze_szukanie(), 0u);
  EXPECT_LE(lista.najdluzsze_szukanie(), kNajdluzszeSzukanie);
  EXPECT_TRUE(Zawiera(lista, tekst.substr(0, 8)));
}

// Names that differ in one byte, at each place of a slot, as games number
// their commands: spread like any others, whatever the run's keys (a key
// that leaves a long run is replaced).
TEST(ListaKomend, NumberedNamesSpread) {
  for (const std::string& wzor :
       {std::string("q"), std::string(11, 'q'), std::string(15, 'q'), std::string(27, 'q')}) {
    std::string tekst;
    for (int i = 0; i < 50000; ++i) tekst += wzor + std::to_string(i) + " ";
    ListaKomend lista;
    Wczytaj(lista, tekst, Czytnik::kRozmiarBloku);
    EXPECT_LE(lista.najdluzsze_szukanie(), kNajdluzszeSzukanie) << wzor.size();
    EXPECT_TRUE(Zawiera(lista, wzor + "49999"));
    EXPECT_FALSE(Zawiera(lista, wzor + "50000"));
  }
}

// Short names beyond what their own table takes are looked up in the
// buckets, as long ones always are: the same answers either way. Names of
// 17 to 32 bytes have a table while there are at most half as many.
TEST(ListaKomend, ListsTooLargeForTheShortTable) {
  for (const std::size_t ile :
       {ListaKomend::kNajwiecejKrotkich / 2, ListaKomend::kNajwiecejKrotkich / 2 + 1}) {
    std::string tekst;
    const auto nazwa = [](std::size_t i) { return "command_number_" + std::to_string(i); };
    for (std::size_t i = 0; i < ile; ++i) tekst += nazwa(i) + " ";
    ListaKomend lista;
    Wczytaj(lista, tekst, Czytnik::kRozmiarBloku);
    ASSERT_EQ(lista.ile(), ile);
    for (std::size_t i = 0; i < ile; i += 97) ASSERT_TRUE(Zawiera(lista, nazwa(i))) << i;
    EXPECT_TRUE(Zawiera(lista, nazwa(ile - 1)));
    EXPECT_FALSE(Zawiera(lista, nazwa(ile)));
    EXPECT_FALSE(Zawiera(lista, "command_number_"));
  }
  for (const std::size_t ile :
       {ListaKomend::kNajwiecejKrotkich, ListaKomend::kNajwiecejKrotkich + 1}) {
    std::string tekst;
    const auto nazwa = [](std::size_t i) { return "c" + std::to_string(i); };
    for (std::size_t i = 0; i < ile; ++i) tekst += nazwa(i) + " ";
    tekst += std::string(40, 'd');  // one long name, in the buckets in both
    ListaKomend lista;
    Wczytaj(lista, tekst, Czytnik::kRozmiarBloku);
    ASSERT_EQ(lista.ile(), ile + 1);
    EXPECT_EQ(lista.najdluzsze_szukanie() > 0, ile <= ListaKomend::kNajwiecejKrotkich) << ile;
    for (std::size_t i = 0; i < ile; i += 97) ASSERT_TRUE(Zawiera(lista, nazwa(i))) << i;
    EXPECT_TRUE(Zawiera(lista, nazwa(ile - 1)));
    EXPECT_TRUE(Zawiera(lista, std::string(40, 'd')));
    EXPECT_FALSE(Zawiera(lista, nazwa(ile)));
    EXPECT_FALSE(Zawiera(lista, std::string(39, 'd')));
  }
}

}  // namespace

// Every byte of a name counts, at every place of names up to 16 bytes
// (those compared in one piece): names that differ in one byte only, half
// of them listed, so that lookups meet their neighbours on the way.
TEST(ListaKomend, EveryByteOfAShortNameCounts) {
  for (const std::size_t dlugosc : {std::size_t{8}, std::size_t{15}, std::size_t{16}}) {
    for (std::size_t gdzie = 0; gdzie < dlugosc; ++gdzie) {
      const std::string wzor(dlugosc, 'k');
      std::string plik;
      for (int c = 0x22; c < 0x100; c += 2) {
        std::string n = wzor;
        n[gdzie] = static_cast<char>(c);
        plik += n + " ";
      }
      ListaKomend lista;
      Wczytaj(lista, plik + "\n", 1 << 16);
      for (int c = 0x21; c < 0x100; ++c) {
        std::string n = wzor;
        n[gdzie] = static_cast<char>(c);
        EXPECT_EQ(Zawiera(lista, n), c % 2 == 0)
            << dlugosc << " bytes, byte " << gdzie << " is " << c;
      }
    }
  }
}
