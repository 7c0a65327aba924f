// The check of one NPC file, in process: which lines are dialogue, which of
// them are bad and with what number, the near miss of a header, and a
// file that fails part-way, in blocks of every size.

#include "sprawdzenie.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "czytnik.h"
#include "komendy.h"
#include "pamiec.h"

namespace {

struct Zla {
  std::string klucz, komenda;
  std::int64_t nr;
  bool operator==(const Zla& o) const {
    return klucz == o.klucz && komenda == o.komenda && nr == o.nr;
  }
};
std::ostream& operator<<(std::ostream& os, const Zla& z) {
  return os << "{'" << z.klucz << "', '" << z.komenda << "', " << z.nr << "}";
}

// Keeps what it is told; throws std::bad_alloc at call `zawiedz` (from 1).
class Zbierz : public sprawdzenie::Ujscie {
 public:
  explicit Zbierz(std::size_t zawiedz = 0) : zawiedz_(zawiedz) {}
  void zla(Wyscielony klucz, Wyscielony komenda, std::int64_t nr) override {
    if (++wywolan_ == zawiedz_) throw std::bad_alloc();
    zle.push_back({std::string(klucz), std::string(komenda), nr});
  }
  std::vector<Zla> zle;

 private:
  std::size_t zawiedz_;
  std::size_t wywolan_ = 0;
};

struct Znane {
  Znane() {
    Pamiec m("abc def\n");
    Czytnik c;
    Blad b;
    EXPECT_TRUE(c.otworz(m, b));
    EXPECT_TRUE(komendy.wczytaj(c, b));
  }
  ListaKomend komendy;
};

// What one check of `tekst` gave: its result, what it learnt of the file,
// its reason, and the bad lines told.
struct Wynik {
  bool dobrze = false;
  sprawdzenie::Plik plik;
  Blad blad;
  std::vector<Zla> zle;
};

// Checks `tekst`, read in blocks of `blok` bytes with read `zawiedz` (from
// 1; 0: none) failing, against the list 'abc def'; the sink fails at its
// call `zawiedz_ujscie` (0: none).
Wynik Sprawdz(const std::string& tekst, std::size_t blok = Czytnik::kRozmiarBloku,
              std::size_t zawiedz = 0, std::size_t zawiedz_ujscie = 0) {
  static Znane z;
  Pamiec m(tekst, blok, zawiedz);
  Czytnik c;
  Blad otwarcie;
  EXPECT_TRUE(c.otworz(m, otwarcie));
  Zbierz zbierz(zawiedz_ujscie);
  Wynik w;
  w.dobrze = sprawdzenie::sprawdz(c, z.komendy, zbierz, w.plik, w.blad);
  w.zle = zbierz.zle;
  return w;
}

TEST(Sprawdzenie, BadLinesNumberedInEveryBlockSize) {
  const std::string dlugi(5000, 'q');
  const struct {
    const char* nazwa;
    std::string tekst;
    std::vector<Zla> zle;
    bool w_dialogu;
    std::int64_t nr_prawie;
  } przypadki[] = {
      {"NoDialogue", "x=zzz\n[main]\n", {}, false, 0},
      {"NearMissNamed", "a=1\n[Dialog]\n1=zzz\n [dialog]\n", {}, false, 2},
      {"BeforeHeaderNotChecked",
       "x=zzz\n[dialog]\n5 2=zzz qq\n5=abc x\n5 = def\n=abc\n5=\n5==abc\n[other]\nx=q\n",
       {{"5 2", "zzz", 3}, {"5", "=abc", 8}, {"x", "q", 10}},
       true,
       0},
      {"SecondHeaderChangesNothing", "[dialog]\n[dialog]\n1=zzz\n", {{"1", "zzz", 3}}, true, 0},
      {"CrLfAndLastLineWithoutLineFeed",
       "[dialog]\r\n1=abc\r\n2=zzz\r\n3=yyy",
       {{"2", "zzz", 3}, {"3", "yyy", 4}},
       true,
       0},
      {"NulEndsItsLine",
       std::string("[dialog]\n1=ab\0c\n2=abc\0zz\n", 25),
       {{"1", "ab", 2}},
       true,
       0},
      {"NulInTheKeyLeavesNoCommand",
       std::string("[dialog]\n1\0=zzz\n2=zzz \0q\n3=zz\0z\n4\0x=abc\n", 40),
       {{"2", "zzz", 3}, {"3", "zz", 4}},
       true,
       0},
      {"LongLinesAcrossBlocks",
       "[dialog]\n1=" + dlugi + "\n" + dlugi + "=zzz\n3=abc\n",
       {{"1", dlugi, 2}, {dlugi, "zzz", 3}},
       true,
       0},
  };
  for (const auto& p : przypadki) {
    for (const std::size_t blok : {std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{64},
                                   Czytnik::kRozmiarBloku}) {
      SCOPED_TRACE(std::string(p.nazwa) + ", blocks of " + std::to_string(blok));
      const Wynik w = Sprawdz(p.tekst, blok);
      EXPECT_TRUE(w.dobrze);
      EXPECT_EQ(w.zle, p.zle);
      EXPECT_EQ(w.plik.w_dialogu, p.w_dialogu);
      EXPECT_EQ(w.plik.nr_prawie, p.nr_prawie);
    }
  }
}

TEST(Sprawdzenie, NearMissKeptAsItsStart) {
  const std::string tekst = "[Dialog]" + std::string(100, ' ') + "\n";
  const Wynik w = Sprawdz(tekst);
  EXPECT_TRUE(w.dobrze);
  EXPECT_EQ(w.plik.prawie, tekst.substr(0, sprawdzenie::kPoczatek));
  EXPECT_TRUE(w.plik.prawie_dluzszy);
}

// A read that fails part-way, or a bad line that does not fit in memory:
// the check stops there, saying why, and what came before was told.
TEST(Sprawdzenie, StopsPartWayWithItsReason) {
  std::string tekst = "[dialog]\n1=zzz\n";
  for (int i = 2; i < 200; ++i) tekst += std::to_string(i) + "=q" + std::to_string(i) + "\n";
  const Wynik odczyt = Sprawdz(tekst, 16, 3);
  EXPECT_FALSE(odczyt.dobrze);
  EXPECT_EQ(odczyt.blad.powod, Powod::kOdczyt);
  ASSERT_FALSE(odczyt.zle.empty());
  EXPECT_EQ(odczyt.zle[0], (Zla{"1", "zzz", 2}));
  EXPECT_LT(odczyt.zle.size(), 198u);

  const Wynik pamiec = Sprawdz(tekst, Czytnik::kRozmiarBloku, 0, 3);
  EXPECT_FALSE(pamiec.dobrze);
  EXPECT_EQ(pamiec.blad.powod, Powod::kBrakPamieci);
  EXPECT_EQ(pamiec.zle, (std::vector<Zla>{{"1", "zzz", 2}, {"2", "q2", 3}}));
}

}  // namespace
