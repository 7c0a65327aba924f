// The user's language, and the two languages' table of texts.

#include "jezyk.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "komunikaty.h"
#include "teksty.h"

namespace {

// Null is a variable that is not set, "" one that is set but empty; the answer must be the same
// for both.
struct Ustawienia {
  const char* lc_all;
  const char* lc_messages;
  const char* lang;
  bool zawsze_utf8;
  Jezyk oczekiwany;
};

// The first variable set decides alone: LC_ALL=C hides a Polish LANG. Its language code must be
// "pl" as a whole ("plt_XX" is not Polish), letter case does not matter, and a part after "@"
// changes nothing. Polish without UTF-8 named gives the variant without diacritics, unless the
// fourth argument is true.
TEST(Jezyk, TheFirstSetVariableDecides) {
  constexpr Jezyk kEn = Jezyk::kAngielski;
  constexpr Jezyk kPl = Jezyk::kPolski;
  constexpr Jezyk kAscii = Jezyk::kPolskiBezZnakow;
  const Ustawienia przypadki[] = {
      {nullptr, nullptr, nullptr, false, kEn},
      {nullptr, nullptr, "pl_PL.UTF-8", false, kPl},
      {nullptr, nullptr, "pl_PL.utf8", false, kPl},
      {nullptr, nullptr, "pl_PL.UTF-8@euro", false, kPl},
      {nullptr, nullptr, "pl", false, kAscii},
      {nullptr, nullptr, "pl_PL", false, kAscii},
      {nullptr, nullptr, "pl_PL.ISO-8859-2", false, kAscii},
      {nullptr, nullptr, "PL_pl.Utf-8", false, kPl},
      {nullptr, nullptr, "plt_XX.UTF-8", false, kEn},
      {nullptr, nullptr, "en_US.UTF-8", false, kEn},
      {nullptr, nullptr, "C", false, kEn},
      // LC_ALL before LC_MESSAGES before LANG; an empty one is not set.
      {"C", "pl_PL.UTF-8", "pl_PL.UTF-8", false, kEn},
      {"pl_PL.UTF-8", "C", "C", false, kPl},
      {"", "pl_PL.UTF-8", "C", false, kPl},
      {nullptr, "C", "pl_PL.UTF-8", false, kEn},
      {"", "", "pl_PL.UTF-8", false, kPl},
      // Where every letter shows whatever the character set (Windows).
      {nullptr, nullptr, "pl_PL", true, kPl},
      {nullptr, nullptr, "pl", true, kPl},
  };
  for (const Ustawienia& u : przypadki) {
    // Prints null as "(unset)", so that a failure message tells it from an empty value.
    const auto pokaz = [](const char* z) { return z == nullptr ? "(unset)" : z; };
    // The last argument is the answer when no variable is set, as in the first row.
    EXPECT_EQ(jezyk::ze_zmiennych(u.lc_all, u.lc_messages, u.lang, u.zawsze_utf8, kEn),
              u.oczekiwany)
        << "LC_ALL=" << pokaz(u.lc_all) << " LC_MESSAGES=" << pokaz(u.lc_messages)
        << " LANG=" << pokaz(u.lang);
  }
  // None set: the system's own (Windows' interface language).
  EXPECT_EQ(jezyk::ze_zmiennych(nullptr, "", nullptr, true, kPl), kPl);
}

// The places "{1}", "{2}", ... of a text.
std::multiset<std::string> Miejsca(std::string_view t) {
  // A multiset keeps repeats but not order: a translation may put "{2}" before "{1}", yet a place
  // used twice in one language must be used twice in the other.
  std::multiset<std::string> w;
  // The 2 is added to i rather than taken from the size, which would wrap round for a text of no
  // bytes or one.
  for (std::size_t i = 0; i + 2 < t.size(); ++i) {
    if (t[i] == '{' && t[i + 2] == '}') w.insert(std::string(t.substr(i, 3)));
  }
  return w;
}

bool Ascii(std::string_view t) {
  for (const char c : t) {
    // Where char is signed, the byte 0xC4 is -60 and would pass for ASCII without the cast.
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Every text is there in both languages, with the same places, and Polish
// without diacritics is plain ASCII (a letter the table of diacritics
// lacks would show as its bytes).
TEST(Teksty, EveryTextInBothLanguagesWithTheSamePlaces) {
  // The loop takes the values below kIle, so a text added to the enum before it is checked with no
  // change here.
  for (std::size_t i = 0; i < static_cast<std::size_t>(teksty::Tekst::kIle); ++i) {
    const teksty::Przeklad& p = teksty::przeklad(static_cast<teksty::Tekst>(i));
    // ASSERT rather than EXPECT, because the lines below build a string_view from these pointers,
    // which must not be null.
    ASSERT_NE(p.angielski, nullptr) << "text " << i;
    ASSERT_NE(p.polski, nullptr) << "text " << i;
    EXPECT_NE(std::string_view(p.angielski), "") << "text " << i;
    EXPECT_NE(std::string_view(p.polski), "") << "text " << i;
    EXPECT_TRUE(Ascii(p.angielski)) << p.angielski;
    EXPECT_EQ(Miejsca(p.angielski), Miejsca(p.polski)) << p.angielski << " / " << p.polski;
    EXPECT_TRUE(Ascii(teksty::bez_znakow(p.polski))) << teksty::bez_znakow(p.polski);
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(teksty::Odmiana::kIle); ++i) {
    const teksty::Formy& f = teksty::formy(static_cast<teksty::Odmiana>(i));
    for (const char* forma : f.angielski) {
      ASSERT_NE(forma, nullptr);
      EXPECT_EQ(Miejsca(forma), std::multiset<std::string>{"{1}"}) << forma;
    }
    for (const char* forma : f.polski) {
      ASSERT_NE(forma, nullptr);
      EXPECT_EQ(Miejsca(forma), std::multiset<std::string>{"{1}"}) << forma;
      EXPECT_TRUE(Ascii(teksty::bez_znakow(forma))) << forma;
    }
  }
}

TEST(Teksty, CountedWordsTakeTheirForm) {
  using teksty::Odmiana;
  // Polish takes "linia" for 1 alone, "linie" when the last digit is 2 to 4, and "linii"
  // otherwise; numbers ending in 12 to 14 take "linii" too. So 22 and 1003 get "linie", while 12,
  // 112 and 101 get "linii".
  const struct {
    std::uint64_t n;
    const char* angielski;
    const char* polski;
  } przypadki[] = {
      {0, "0 lines", "0 linii"},       {1, "1 line", "1 linia"},
      {2, "2 lines", "2 linie"},       {4, "4 lines", "4 linie"},
      {5, "5 lines", "5 linii"},       {12, "12 lines", "12 linii"},
      {14, "14 lines", "14 linii"},    {22, "22 lines", "22 linie"},
      {25, "25 lines", "25 linii"},    {101, "101 lines", "101 linii"},
      {112, "112 lines", "112 linii"}, {1003, "1003 lines", "1003 linie"},
  };
  for (const auto& p : przypadki) {
    EXPECT_EQ(teksty::ile(Jezyk::kAngielski, Odmiana::kLinie, p.n), p.angielski);
    EXPECT_EQ(teksty::ile(Jezyk::kPolski, Odmiana::kLinie, p.n), p.polski);
  }
  EXPECT_EQ(teksty::ile(Jezyk::kPolski, Odmiana::kWiecejNazw, 1), "1 kolejna nieznana komenda");
  // This form follows "w" (in) in a sentence, hence "plikach" and not the "pliki" of a bare count.
  EXPECT_EQ(teksty::ile(Jezyk::kPolski, Odmiana::kPliki, 3), "3 plikach");
}

TEST(Teksty, PolishWithoutDiacriticsKeepsEverythingElse) {
  // The phrase holds the nine Polish letters with marks, in both cases.
  EXPECT_EQ(teksty::bez_znakow("zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ"),
            "zazolc gesla jazn ZAZOLC GESLA JAZN");
  // Only the tool's own words lose their marks: a name keeps its bytes.
  EXPECT_EQ(
      teksty::wyloz(Jezyk::kPolskiBezZnakow, teksty::Tekst::kNiePrzeczytany, {"npc/żółw.ini", "x"}),
      "npc/żółw.ini: nie mozna go odczytac: x");
  // The first byte of a two-byte letter such as "ą" (C4 85), with nothing after it, comes back
  // unchanged.
  EXPECT_EQ(teksty::bez_znakow("\xc4"), "\xc4");
}

// The lines the tool writes, in each language; the rest of the run speaks
// English again.
class WJezyku : public ::testing::Test {
 protected:
  // The language set here outlasts the test, and gtest runs TearDown after a failed assertion too,
  // so the tests that follow do not start in Polish.
  void TearDown() override { komunikat::ustaw_jezyk(Jezyk::kAngielski); }
};

// The first check sets no language: it counts on English being in force when the test starts.
TEST_F(WJezyku, HintsAndDiagnosticsInTheUsersLanguage) {
  komunikat::Nieznana n;
  n.sciezka = "npc/kowal.ini";
  n.nr = 12;
  n.nazwa = "sya";
  n.linie = 5;
  n.pliki = 2;
  n.propozycja = "say";
  EXPECT_EQ(
      komunikat::nieznana(n),
      "npc-check: npc/kowal.ini:12: unknown command \"sya\" (5 lines in 2 files); did you mean "
      "\"say\"?");
  komunikat::ustaw_jezyk(Jezyk::kPolski);
  EXPECT_EQ(komunikat::nieznana(n),
            "npc-check: npc/kowal.ini:12: nieznana komenda \"sya\" (5 linii w 2 plikach); czy "
            "chodziło o "
            "\"say\"?");
  // The flag decides where the line break goes: false puts it at the end, true, as in the English
  // check below, at the start.
  EXPECT_EQ(komunikat::bez_podpowiedzi(false), "npc-check: podpowiedzi pominięto: brak pamięci\n");
  // True marks the count as a lower bound, hence "co najmniej" (at least); false, below, gives the
  // plain number.
  EXPECT_EQ(komunikat::wiecej_nieznanych(3, 22, true),
            "npc-check: co najmniej 3 kolejne nieznane komendy na 22 liniach (zbyt wiele, by "
            "liczyć każdą "
            "osobno); raport wymienia każdą");
  komunikat::ustaw_jezyk(Jezyk::kPolskiBezZnakow);
  EXPECT_EQ(komunikat::zamknij_okno(true),
            "\nNacisnij Enter, aby zamknac to okno; raport jest tez w output.txt.");
  EXPECT_EQ(komunikat::nie_przeczytany("npc/a.ini", Blad{Powod::kBrakDostepu}),
            "npc-check: npc/a.ini: nie mozna go odczytac: brak dostepu");
  komunikat::ustaw_jezyk(Jezyk::kAngielski);
  EXPECT_EQ(komunikat::bez_podpowiedzi(true), "\nnpc-check: the hints were dropped: out of memory");
  EXPECT_EQ(komunikat::wiecej_nieznanych(1, 1, false),
            "npc-check: 1 more unknown command on 1 line; the report lists every one");
}

}  // namespace
