// The editor server's check of a file on disk: it runs the tool's fast
// check, and places each bad line's command in its line as the plain rules
// do, wherever the line stood in what was read: at a block's start, across
// blocks, after a byte order mark, cut at a NUL byte.

#include "lsp/na_dysku.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "czytnik.h"
#include "komendy.h"
#include "reguly.h"
#include "w_pamieci.h"

namespace {

using Miejsce = std::tuple<std::int64_t, std::size_t, std::size_t, std::string>;

std::vector<Miejsce> Sprawdz(const std::string& tekst, lsp::Jednostki j,
                             lsp::PlikNaDysku* wynik = nullptr) {
  const std::string lista = "say ask\n";
  WPamieci zrodlo_listy(lista);
  Czytnik cl;
  Blad b;
  ListaKomend komendy;
  EXPECT_TRUE(cl.otworz(zrodlo_listy, b) && komendy.wczytaj(cl, b));
  WPamieci zrodlo(tekst);
  Czytnik c;
  EXPECT_TRUE(c.otworz(zrodlo, b));
  lsp::PlikNaDysku p;
  EXPECT_TRUE(lsp::sprawdz_na_dysku(c, komendy, j, p, b));
  std::vector<Miejsce> m;
  for (const lsp::ZlaLinia& z : p.zle) m.emplace_back(z.nr, z.od, z.do_, z.komenda);
  if (wynik != nullptr) *wynik = p;
  return m;
}

// The same by the plain rules, a line at a time, for ASCII text: a column
// is a byte.
std::vector<Miejsce> PoRegulach(std::string_view tekst) {
  if (tekst.substr(0, 3) == "\xEF\xBB\xBF") tekst.remove_prefix(3);
  std::vector<Miejsce> m;
  bool dialog = false;
  std::int64_t nr = 0;
  while (!tekst.empty()) {
    const std::size_t lf = tekst.find('\n');
    const std::string_view l = reguly::linia(tekst.substr(0, lf), lf != std::string_view::npos);
    tekst.remove_prefix(lf == std::string_view::npos ? tekst.size() : lf + 1);
    if (!dialog) {
      dialog = reguly::naglowek_dialogu(l);
    } else {
      const reguly::LiniaDialogu d = reguly::linia_dialogu(l);
      const std::string_view k = d.komenda.w(l);
      if (d.ma_komende && k != "say" && k != "ask") {
        m.emplace_back(nr, d.komenda.od, d.komenda.od + d.komenda.dl, std::string(k));
      }
    }
    ++nr;
  }
  return m;
}

TEST(NaDysku, EachCommandWhereThePlainRulesPlaceIt) {
  const std::string dlugi(Czytnik::kRozmiarBloku + 100, ' ');
  const std::vector<std::pair<const char*, std::string>> przypadki = {
      {"leading blanks", "[dialog]\n   1 0 =  sya x\n2=ask\n"},
      {"CR LF", "[dialog]\r\n1 0=sya\r\n2 0=say\r\n"},
      {"a byte order mark", "\xEF\xBB\xBF[dialog]\n 1=sya\n"},
      {"a NUL byte after the command", "[dialog]\n  1 0=sya x\0rest\n2 0=qq\n"},
      {"a NUL byte before the equals sign", "[dialog]\n1\0=sya\n2=qq\n"},
      {"a line longer than a block", "[dialog]\n" + dlugi + "1 0=sya" + dlugi + "\n2=qq\n"},
      {"blank lines to a block's end",
       "[dialog]\n" + std::string(Czytnik::kRozmiarBloku - 12, '\n') + "     1=sya\n"},
      {"no header", "[Dialog]\n1=sya\n"},
  };
  for (const auto& [opis, tekst] : przypadki) {
    EXPECT_EQ(Sprawdz(tekst, lsp::Jednostki::kUtf16), PoRegulach(tekst)) << opis;
  }
}

// Every byte value before a key, alone and before a space (a byte past
// ASCII is one CP1250 letter, one UTF-16 unit): the line's
// start is found by the rules' own blanks.
TEST(NaDysku, EveryByteBeforeAKey) {
  for (int c = 0; c < 0x100; ++c) {
    if (c == '\n') continue;
    const std::string b(1, static_cast<char>(c));
    for (const std::string& t :
         {"[dialog]\n" + b + "1=zzz\n2=qq\n", "[dialog]\nx=say\n" + b + " 1=zzz\n",
          b + b + "\n[dialog]\n " + b + "=zzz"}) {
      EXPECT_EQ(Sprawdz(t, lsp::Jednostki::kUtf16), PoRegulach(t)) << "byte " << c;
    }
  }
}

TEST(NaDysku, RandomFilesOfManyBlocks) {
  std::mt19937 los(20261218);
  const std::vector<std::string> kawalki = {"say",
                                            "sya",
                                            "ask",
                                            " ",
                                            "  ",
                                            "=",
                                            "\r",
                                            "\n",
                                            std::string(1, '\0'),
                                            "1 0",
                                            "[dialog]\n",
                                            "x",
                                            std::string(300, ' ')};
  for (int proba = 0; proba < 40; ++proba) {
    // Never NUL in the first two bytes: that file reads as UTF-16.
    std::string tekst = proba % 2 == 0 ? "[dialog]\n" : "a=b\n";
    const std::size_t ile = proba < 4 ? 60000 : 200;
    for (std::size_t i = 0; i < ile; ++i) tekst += kawalki[los() % kawalki.size()];
    ASSERT_EQ(Sprawdz(tekst, lsp::Jednostki::kUtf16), PoRegulach(tekst)) << "try " << proba;
  }
}

TEST(NaDysku, ColumnsInTheEditorsUnitsForEitherReading) {
  // "żółw ą=zzz 1": the command at 7 to 10 in UTF-16 code units, 11 to 14
  // in UTF-8 bytes, whether the file is UTF-8 or CP1250.
  const std::string utf8 = "[dialog]\n\xC5\xBC\xC3\xB3\xC5\x82w \xC4\x85=zzz 1\n";
  const std::string cp1250 = "[dialog]\n\xBF\xF3\xB3w \xB9=zzz 1\n";
  for (const std::string& t : {utf8, cp1250}) {
    EXPECT_EQ(Sprawdz(t, lsp::Jednostki::kUtf16), (std::vector<Miejsce>{{1, 7, 10, "zzz"}}));
    EXPECT_EQ(Sprawdz(t, lsp::Jednostki::kUtf8), (std::vector<Miejsce>{{1, 11, 14, "zzz"}}));
  }
  lsp::PlikNaDysku p;
  Sprawdz(cp1250, lsp::Jednostki::kUtf16, &p);
  EXPECT_TRUE(p.zle.at(0).cp1250);
}

TEST(NaDysku, ANearMissIsMarkedWholeHoweverLong) {
  lsp::PlikNaDysku p;
  const std::string dlugi = " [Dialog] " + std::string(200, 'x');
  Sprawdz("a=b\n" + dlugi + "\n[dialog \n", lsp::Jednostki::kUtf16, &p);
  EXPECT_EQ(p.prawie, 1);
  EXPECT_EQ(p.prawie_do, dlugi.size());
  EXPECT_TRUE(p.prawie_dluzszy);
  Sprawdz("[DIALOG]\xC5\xBC\n", lsp::Jednostki::kUtf16, &p);
  EXPECT_EQ(std::make_tuple(p.prawie, p.prawie_do, p.prawie_dluzszy),
            std::make_tuple(std::int64_t{0}, std::size_t{9}, false));
  // With a header there is no near miss.
  Sprawdz("[Dialog]\n[dialog]\n", lsp::Jednostki::kUtf16, &p);
  EXPECT_EQ(p.prawie, -1);
}

}  // namespace
