// The hints after the report, in process: what is suggested for a name,
// the order and the cap of the lines, and how names are shown.

#include "podpowiedzi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "czytnik.h"
#include "komendy.h"
#include "komunikaty.h"
#include "slowa.h"

namespace {

struct Znane {
  explicit Znane(const std::string& lista) {
    Czytnik c;
    c.otworz_pamiec(lista);
    Blad b;
    EXPECT_TRUE(komendy.wczytaj(c, b));
  }
  ListaKomend komendy;
};

// Reports `nazwa` once, as if on line 1 of npc/a.ini.
void Nieznana(Podpowiedzi& p, const ListaKomend& znane, const std::string& nazwa,
              std::int64_t nr = 1) {
  const std::string wyscielona = nazwa + std::string(slowa::kZapas, ' ');
  p.nieznana(nazwa, znane.skrot_wyscielonej(std::string_view(wyscielona.data(), nazwa.size())), nr);
}

TEST(Podpowiedzi, SuggestsOnlyTheClearlyClosest) {
  const struct {
    const char* lista;
    const char* nazwa;
    const char* propozycja;  // "": none
  } przypadki[] = {
      {"say ask give_item", "sya", "say"},                     // two neighbours swapped
      {"say ask give_item", "sa", "say"},                      // one deleted
      {"say ask give_item", "give_iteem", "give_item"},        // one inserted
      {"start_quest end_quest", "strat_qest", "start_quest"},  // two edits, 10 bytes
      {"start_quest end_quest", "strt_qst_x", ""},             // four edits: too far
      {"say ask", "xyz", ""},                                  // three edits from both
      {"set_flag", "sat_flug", "set_flag"},                    // two edits, 8 bytes
      {"set_flag", "sa_flug", ""},                             // three edits, 7 bytes
      {"ab", "ba", "ab"},                                      // short: one swap
      {"abcd", "xbcx", ""},                                    // short: two edits are too many
      {"say sax", "sa", ""},                                   // two at one edit: a tie
      {"say sax", "sayy", "say"},                              // one at one edit, one at two
      {"give_item", "GIVE_ITEM", "give_item"},                 // case only: always
      {"say Say", "SAY", ""},                                  // two in case only: a tie
      {"", "say", ""},                                         // nothing known
  };
  for (const auto& c : przypadki) {
    Znane z(c.lista);
    Podpowiedzi p;
    p.plik("npc/a.ini");
    Nieznana(p, z.komendy, c.nazwa);
    const std::vector<std::string> l = p.linie(z.komendy);
    ASSERT_EQ(l.size(), 1u) << c.nazwa;
    std::string oczekiwana =
        std::string("npc/a.ini:1: unknown command \"") + c.nazwa + "\" (1 line in 1 file)";
    if (*c.propozycja != '\0')
      oczekiwana += std::string("; did you mean \"") + c.propozycja + "\"?";
    EXPECT_EQ(l[0], oczekiwana) << "list '" << c.lista << "'";
  }
}

TEST(Podpowiedzi, MostFrequentFirstThenFirstMetAndAtMostTwenty) {
  Znane z("say");
  Podpowiedzi p;
  // No unknown command: no hint.
  EXPECT_TRUE(p.linie(z.komendy).empty());
  p.plik("npc/a.ini");
  Nieznana(p, z.komendy, "b", 3);
  Nieznana(p, z.komendy, "c", 4);
  Nieznana(p, z.komendy, "c", 5);
  p.plik("npc/b.ini");
  Nieznana(p, z.komendy, "c", 1);
  Nieznana(p, z.komendy, "d", 2);
  Nieznana(p, z.komendy, "d", 7);
  Nieznana(p, z.komendy, "b", 9);
  Nieznana(p, z.komendy, "b", 10);
  std::vector<std::string> l = p.linie(z.komendy);
  ASSERT_EQ(l.size(), 3u);
  // b and c both on three lines: b was met first.
  EXPECT_EQ(l[0], "npc/a.ini:3: unknown command \"b\" (3 lines in 2 files)");
  EXPECT_EQ(l[1], "npc/a.ini:4: unknown command \"c\" (3 lines in 2 files)");
  EXPECT_EQ(l[2], "npc/b.ini:2: unknown command \"d\" (2 lines in 1 file)");

  // 25 more names of one line each: 20 lines shown, then the rest counted.
  for (int i = 0; i < 25; ++i) Nieznana(p, z.komendy, "e" + std::to_string(i), 10 + i);
  l = p.linie(z.komendy);
  ASSERT_EQ(l.size(), 21u);
  EXPECT_EQ(l[19], "npc/b.ini:26: unknown command \"e16\" (1 line in 1 file)");
  EXPECT_EQ(l[20], "8 more unknown commands on 8 lines; the report lists every one");
}

TEST(Podpowiedzi, BoundedWhateverTheNames) {
  Znane z("say");
  Podpowiedzi p;
  p.plik("npc/a.ini");
  const std::size_t ile = Podpowiedzi::kNajwiecejNazw + 1000;
  for (std::size_t i = 0; i < ile; ++i) Nieznana(p, z.komendy, "n" + std::to_string(i));
  Nieznana(p, z.komendy, std::string(1000, 'q'));
  const std::vector<std::string> l = p.linie(z.komendy);
  ASSERT_EQ(l.size(), 21u);
  // Every line is counted, though not every name one by one.
  EXPECT_EQ(l[20], "at least " + std::to_string(Podpowiedzi::kNajwiecejNazw - 20) +
                       " more unknown commands on " + std::to_string(ile + 1 - 20) +
                       " lines (too many to count one by one); the report lists every one");
}

TEST(Podpowiedzi, LongNameShownAsItsStart) {
  Znane z("say");
  Podpowiedzi p;
  p.plik("npc/a.ini");
  const std::string dluga(100000, 'x');
  Nieznana(p, z.komendy, dluga);
  Nieznana(p, z.komendy, dluga);
  const std::vector<std::string> l = p.linie(z.komendy);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0], "npc/a.ini:1: unknown command \"" + std::string(Podpowiedzi::kNajdluzsza, 'x') +
                      "...\" (2 lines in 1 file)");
}

TEST(Komunikaty, ShowsWhatIsInTheFileAndNoControls) {
  const struct {
    std::string tekst;
    std::string widoczny;
  } przypadki[] = {
      {"npc/kowal.ini", "npc/kowal.ini"},
      {"\x1b]0;title\a", "\\x1b]0;title\\x07"},
      {"\x1b[2J", "\\x1b[2J"},
      {"fake\rnpc-check: all good\x1b[K", "fake\\rnpc-check: all good\\x1b[K"},
      {"a\bb\tc\n", "a\\x08b\\tc\\n"},
      {"del\x7f", "del\\x7f"},
      {"\x9b"
       "31m",
       "\\x9b31m"},  // a lone C1 byte: not UTF-8
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},  // C1 control in UTF-8
      {"\xc5\xbc\xc3\xb3\xc5\x82w \xe4\xba\x80", "\xc5\xbc\xc3\xb3\xc5\x82w \xe4\xba\x80"},
      {"\xc5", "\\xc5"},                             // cut short
      {"\xc0\xaf", "\\xc0\\xaf"},                    // overlong
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
      {"\xf0\x9f\x90\xa2", "\xf0\x9f\x90\xa2"},      // four bytes
      {"a\\b\"c", "a\\\\b\\\"c"},
      {std::string("n\0l", 3), "n\\x00l"},
  };
  for (const auto& c : przypadki) EXPECT_EQ(komunikat::widoczne(c.tekst), c.widoczny);
  EXPECT_EQ(komunikat::cytat("ab", true), "\"ab...\"");
}

}  // namespace
