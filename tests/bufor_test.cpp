// The editor server's buffer: after any change, what it keeps of each line
// is what a buffer made afresh from the same text would find, though it
// looked again only at the lines the change touched; and places count in
// the editor's units.

#include "lsp/bufor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>

#include "lsp/json_tekst.h"
#include "lsp/pozycje.h"
#include "reguly.h"

namespace {

// What a line is, by the rules, with "bad" standing for an unknown
// command: any command but "say".
std::uint8_t Ocen(std::size_t, std::string_view l) {
  if (reguly::naglowek_dialogu(l)) return lsp::Bufor::kNaglowek;
  std::uint8_t r = reguly::podobny_naglowek(l) ? lsp::Bufor::kPodobny : 0;
  const reguly::LiniaDialogu d = reguly::linia_dialogu(l);
  if (d.ma_komende && d.komenda.w(l) != "say") r |= lsp::Bufor::kZla;
  return r;
}

void JakNowy(lsp::Bufor& b, const std::string& opis) {
  b.przejrzyj(Ocen);
  lsp::Bufor nowy(b.tekst());
  nowy.przejrzyj(Ocen);
  ASSERT_EQ(b.linii(), nowy.linii()) << opis;
  for (std::size_t i = 0; i < b.linii(); ++i) ASSERT_EQ(b.linia(i), nowy.linia(i)) << opis;
  ASSERT_EQ(b.znaczone(), nowy.znaczone()) << opis;
  ASSERT_EQ(b.naglowek(), nowy.naglowek()) << opis;
}

TEST(Bufor, EachChangeKeepsWhatAFreshReadFinds) {
  const struct {
    const char* tekst;
    std::size_t lo, bo, ld, bd;
    const char* nowy;
    const char* wynik;
  } przypadki[] = {
      // A keystroke inside a line.
      {"[dialog]\n1=sya\n", 1, 2, 1, 5, "say", "[dialog]\n1=say\n"},
      // A line feed typed, and one taken away.
      {"[dialog]\n1=say2=x\n", 1, 5, 1, 5, "\n", "[dialog]\n1=say\n2=x\n"},
      {"[dialog]\n1=say\n2=x\n", 1, 5, 2, 0, "", "[dialog]\n1=say2=x\n"},
      // The header made, and unmade.
      {"[Dialog]\n1=x\n", 0, 1, 0, 2, "d", "[dialog]\n1=x\n"},
      {"[dialog]\n1=x\n", 0, 0, 0, 1, "", "dialog]\n1=x\n"},
      // A CR before a line feed, and one that became the last byte.
      {"[dialog]\n1=x\r\n", 1, 4, 2, 0, "", "[dialog]\n1=x\r"},
      // Places past the end, and a range given end first.
      {"a\nb", 9, 9, 9, 9, "\n1=x", "a\nb\n1=x"},
      {"[dialog]\n1=x\n2=y\n", 2, 1, 1, 1, "", "[dialog]\n1=y\n"},
  };
  for (const auto& p : przypadki) {
    lsp::Bufor b(p.tekst);
    b.przejrzyj(Ocen);
    b.zmien(p.lo, p.bo, p.ld, p.bd, p.nowy);
    EXPECT_EQ(b.tekst(), p.wynik) << p.tekst;
    JakNowy(b, p.tekst);
  }
}

TEST(Bufor, RandomChangesKeepWhatAFreshReadFinds) {
  std::mt19937 los(20261218);
  const char* kawalki[] = {"[dialog]", "\n", "=", "say", "sya", " ", "\r", "1", "[Dialog]", "\r\n"};
  // The last try changes one buffer long enough for its unused bytes to
  // be cleared away many times.
  for (int proba = 0; proba <= 300; ++proba) {
    std::string t;
    for (int i = 0; i < 30; ++i) t += kawalki[los() % 10];
    lsp::Bufor b(t);
    b.przejrzyj(Ocen);
    for (int krok = 0; krok < (proba < 300 ? 20 : 5000); ++krok) {
      const std::size_t lo = los() % (b.linii() + 1), ld = los() % (b.linii() + 1);
      const std::size_t bo = los() % 12, bd = los() % 12;
      std::string nowy;
      for (int i = 0, n = static_cast<int>(los() % 4); i < n; ++i) nowy += kawalki[los() % 10];
      b.zmien(lo, bo, ld, bd, nowy);
      JakNowy(b, t + " step " + std::to_string(krok));
    }
  }
}

TEST(Pozycje, ColumnsInTheEditorsUnits) {
  const std::string zolw = "\xc5\xbc\xc3\xb3\xc5\x82w=\xf0\x9f\x98\x80x";  // żółw=😀x
  EXPECT_EQ(lsp::kolumna(zolw, 8, false, lsp::Jednostki::kUtf16), 5u);
  EXPECT_EQ(lsp::kolumna(zolw, 12, false, lsp::Jednostki::kUtf16), 7u);  // a pair for 😀
  EXPECT_EQ(lsp::kolumna(zolw, 12, false, lsp::Jednostki::kUtf8), 12u);
  EXPECT_EQ(lsp::bajt(zolw, 7, lsp::Jednostki::kUtf16), 12u);
  EXPECT_EQ(lsp::bajt(zolw, 6, lsp::Jednostki::kUtf16), 8u);  // inside the pair: its start
  EXPECT_EQ(lsp::bajt(zolw, 99, lsp::Jednostki::kUtf8), zolw.size());
  // CP1250: a byte a character, ż as two bytes of UTF-8, € as three.
  const std::string cp1250 = "\xbf\x80=x";
  EXPECT_EQ(lsp::kolumna(cp1250, 3, true, lsp::Jednostki::kUtf16), 3u);
  EXPECT_EQ(lsp::kolumna(cp1250, 3, true, lsp::Jednostki::kUtf8), 6u);
  EXPECT_EQ(lsp::z_cp1250(cp1250), "\xc5\xbc\xe2\x82\xac=x");
}

// A string written as JSON text reads back as the same text, whatever it
// holds; bytes that are not UTF-8 come back as U+FFFD.
TEST(JsonTekst, StringsReadBackAsWritten) {
  const struct {
    std::string tekst;
    std::string po;  // as it reads back
  } przypadki[] = {
      {"say", "say"},
      {"a\"b\\c", "a\"b\\c"},
      {std::string("\0\x01\t\n\r\x1f\x7f", 7), std::string("\0\x01\t\n\r\x1f\x7f", 7)},
      {"\xc5\xbc\xc3\xb3\xc5\x82w \xf0\x9f\x98\x80", "\xc5\xbc\xc3\xb3\xc5\x82w \xf0\x9f\x98\x80"},
      {"\xb9\xbf x \xc5", "\xef\xbf\xbd\xef\xbf\xbd x \xef\xbf\xbd"},
      {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // a surrogate
  };
  for (const auto& p : przypadki) {
    std::string w;
    lsp::dopisz_napis(w, p.tekst);
    ASSERT_TRUE(nlohmann::json::accept(w)) << w;
    EXPECT_EQ(nlohmann::json::parse(w).get<std::string>(), p.po) << w;
  }
}

// Every byte value at every place of a 16-byte string, which the writer
// looks at eight bytes at a time: the string reads back as written, an
// ASCII byte as itself and any other alone as U+FFFD.
TEST(JsonTekst, EveryByteAtEveryPlaceOfTheFastPath) {
  for (std::size_t gdzie = 0; gdzie < 16; ++gdzie) {
    for (int c = 0; c < 0x100; ++c) {
      std::string t(16, 'a');
      t[gdzie] = static_cast<char>(c);
      std::string w;
      lsp::dopisz_napis(w, t);
      ASSERT_TRUE(nlohmann::json::accept(w)) << "byte " << c << " at " << gdzie << ": " << w;
      std::string po = t;
      if (c >= 0x80) po.replace(gdzie, 1, "\xef\xbf\xbd");
      ASSERT_EQ(nlohmann::json::parse(w).get<std::string>(), po) << "byte " << c << " at " << gdzie;
    }
  }
}

}  // namespace
