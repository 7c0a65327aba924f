#include "czytnik.h"

#include <gtest/gtest.h>

#include "pamiec.h"
#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "wyscielony.h"

namespace {

namespace fs = std::filesystem;

// The lines of `dane`, read in blocks of `blok` bytes. With `razem`, a
// block's whole lines are taken at once wherever the reader gives them so
// (Czytnik::linie), and split here as it splits them, each up to its first
// NUL byte.
std::vector<std::string> Linie(std::string_view dane, std::size_t blok = Czytnik::kRozmiarBloku,
                               bool razem = false) {
  Pamiec m(dane, blok);
  Czytnik c;
  Blad otwarcie;
  EXPECT_TRUE(c.otworz(m, otwarcie));
  std::vector<std::string> wynik;
  Wyscielony l;
  for (;;) {
    if (razem && c.linie(l)) {
      const std::string_view t = l;
      EXPECT_EQ(t.back(), '\n');
      const std::string zapas(t.data() + t.size(), Wyscielony::kZapas);
      for (std::size_t od = 0; od < t.size();) {
        const std::size_t lf = t.find('\n', od);
        std::string_view linia = t.substr(od, lf - od);
        if (!linia.empty() && linia.back() == '\r') linia.remove_suffix(1);
        wynik.emplace_back(linia.substr(0, linia.find('\0')));
        od = lf + 1;
      }
      continue;
    }
    if (!c.czytaj(l)) break;
    // The padding after a line may be read: AddressSanitizer checks it.
    const std::string zapas(l.data() + l.size(), Wyscielony::kZapas);
    wynik.emplace_back(l);
  }
  return wynik;
}

using V = std::vector<std::string>;

TEST(Czytnik, SplitsLines) {
  const struct {
    std::string dane;
    V linie;
  } przypadki[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\nb", {"a", "b"}},
      {"\n", {""}},
      {"\n\n", {"", ""}},
      {"a\n\nb\n", {"a", "", "b"}},
      // One CR before the line feed is part of the line ending.
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\r\n", {"a\r"}},
      {"\r\n", {""}},
      // A CR anywhere else is an ordinary byte, also at the very end.
      {"a\rb\n", {"a\rb"}},
      {"a\r", {"a\r"}},
      // A line is used up to its first NUL byte.
      {std::string("ab\0cd\nef", 8), {"ab", "ef"}},
      {std::string("ab\r\0\r\n", 6), {"ab\r"}},
      {std::string("\0", 1), {""}},
      {std::string("ab\ncd\0ef\ngh", 11), {"ab", "cd", "gh"}},
      {std::string("ab\0cdefghijklmnop\r\nxy\0", 22), {"ab", "xy"}},
      {std::string("abc\r\0def\n", 9), {"abc\r"}},
      // A UTF-8 byte order mark at the very start is not part of the first
      // line; anywhere else it is text, as is part of one.
      {"\xEF\xBB\xBF"
       "a\nb",
       {"a", "b"}},
      {"\xEF\xBB\xBF", {}},
      {"\xEF\xBB\xBF\n", {""}},
      {"\xEF\xBB\xBF\xEF\xBB\xBF"
       "a",
       {"\xEF\xBB\xBF"
        "a"}},
      {"a\n\xEF\xBB\xBF"
       "b",
       {"a",
        "\xEF\xBB\xBF"
        "b"}},
      {"\xEF\xBB"
       "a",
       {"\xEF\xBB"
        "a"}},
      {"\xFF", {"\xFF"}},
      {"\xFF"
       "a\xFE\xFF",
       {"\xFF"
        "a\xFE\xFF"}},
      // 0x1A and high bytes are ordinary.
      {"a\x1a"
       "b\n\xff\x80",
       {"a\x1a"
        "b",
        "\xff\x80"}},
  };
  // Every block size, so that each line end also falls across a block edge;
  // line by line, and a block's whole lines at once.
  for (const auto& p : przypadki) {
    for (const std::size_t blok : {1, 2, 3, 4, 5, 6, 7, 8, 9, 64 * 1024}) {
      EXPECT_EQ(Linie(p.dane, blok), p.linie) << p.dane << " in blocks of " << blok;
      EXPECT_EQ(Linie(p.dane, blok, true), p.linie) << p.dane << " at once, blocks of " << blok;
    }
  }
}

TEST(Czytnik, ReadsLinesLongerThanItsBlock) {
  const std::string dluga(300000, 'x');
  const std::string dane = "a\n" + dluga + "\r\n" + dluga + "\r";
  EXPECT_EQ(Linie(dane), (V{"a", dluga, dluga + "\r"}));
  EXPECT_EQ(Linie(dane, Czytnik::kRozmiarBloku, true), (V{"a", dluga, dluga + "\r"}));
}

// A read that fails part-way: the whole lines before it are given, the
// line it cut is not, and the reading ends with the reason, never as the
// file's end. Blocks of 4 bytes: "ab\nc" "d\nef" "\ngh\n" ...
TEST(Czytnik, AFailedReadEndsTheLinesWithItsReason) {
  const std::string dane = "ab\ncd\nef\ngh\n";
  const struct {
    std::size_t zawiedz_przy;
    V linie;
  } przypadki[] = {
      {2, {"ab"}},
      {3, {"ab", "cd"}},
      {4, {"ab", "cd", "ef", "gh"}},  // after the last byte, before the end
  };
  for (const auto& p : przypadki) {
    Pamiec m(dane, 4, p.zawiedz_przy);
    Czytnik c;
    Blad otwarcie;
    ASSERT_TRUE(c.otworz(m, otwarcie));
    V linie;
    Wyscielony l;
    while (c.czytaj(l)) linie.emplace_back(l);
    EXPECT_EQ(linie, p.linie) << "fails at block " << p.zawiedz_przy;
    Blad b;
    EXPECT_TRUE(c.blad(b)) << "fails at block " << p.zawiedz_przy;
    EXPECT_EQ(b.powod, Powod::kOdczyt);
  }
  // The first read failing: not opened at all.
  Pamiec zawodna(dane, 4, 1);
  Czytnik c;
  Blad otwarcie;
  EXPECT_FALSE(c.otworz(zawodna, otwarcie));
  // None failing: every line, and no reason.
  Pamiec dobra(dane, 4, 0);
  ASSERT_TRUE(c.otworz(dobra, otwarcie));
  Wyscielony l;
  int ile = 0;
  while (c.czytaj(l)) ++ile;
  EXPECT_EQ(ile, 4);
  Blad b;
  EXPECT_FALSE(c.blad(b));
}

TEST(Czytnik, RefusesUtf16) {
  const std::string przypadki[] = {
      // With a byte order mark.
      std::string("\xFF\xFE", 2),
      std::string("\xFE\xFF", 2),
      std::string("\xFF\xFE"
                  "a\0\n\0",
                  6),
      std::string("\xFE\xFF\0a", 4),
      // Without one: exactly one NUL in the first two bytes.
      std::string("a\0b\0", 4),
      std::string("\0a\0b", 4),
      std::string("a\0", 2),
  };
  for (const std::string& dane : przypadki) {
    Pamiec m(dane, 1);
    Czytnik c;
    Blad otwarcie;
    EXPECT_FALSE(c.otworz(m, otwarcie)) << testing::PrintToString(dane);
    Wyscielony l;
    EXPECT_FALSE(c.czytaj(l));
  }
  // Two NUL bytes, or one alone, are ordinary bytes.
  EXPECT_EQ(Linie(std::string("\0\0ab\ncd", 7)), (V{"", "cd"}));
  EXPECT_EQ(Linie(std::string("\0", 1)), (V{""}));
}

// Why a file is not opened, for the kinds of trouble every system has.
TEST(Czytnik, SaysWhyAFileIsNotOpened) {
  const fs::path folder =
      fs::temp_directory_path() / ("czytnik-test-" + std::to_string(::getpid()));
  fs::create_directories(folder / "folder");
  const auto zapisz = [&](const char* nazwa, const std::string& tresc) {
    std::ofstream(folder / nazwa, std::ios::binary) << tresc;
  };
  zapisz("utf16.txt", std::string("\xFF\xFE"
                                  "a\0",
                                  4));
  zapisz("utf16-bez-znacznika.txt", std::string("a\0b\0", 4));
  zapisz("zwykly.txt", "abc\n");
  const struct {
    const char* nazwa;
    Powod powod;
  } przypadki[] = {
      {"no/such/file.txt", Powod::kBrakPliku},
      {"missing.txt", Powod::kBrakPliku},
      {"folder", Powod::kFolder},
      {"utf16.txt", Powod::kUtf16},
      {"utf16-bez-znacznika.txt", Powod::kUtf16},
  };
  for (const auto& p : przypadki) {
    Czytnik c;
    Blad b;
    EXPECT_FALSE(c.otworz((folder / p.nazwa).string().c_str(), b)) << p.nazwa;
    EXPECT_EQ(b.powod, p.powod) << p.nazwa;
    Wyscielony l;
    EXPECT_FALSE(c.czytaj(l)) << p.nazwa;
  }
  Czytnik c;
  Blad b;
  ASSERT_TRUE(c.otworz((folder / "zwykly.txt").string().c_str(), b));
  Wyscielony l;
  ASSERT_TRUE(c.czytaj(l));
  EXPECT_EQ(std::string_view(l), "abc");
  EXPECT_FALSE(c.czytaj(l));
  EXPECT_FALSE(c.blad(b)) << "the end of a file is no failure";
  c.zamknij();
  fs::remove_all(folder);
}

}  // namespace
