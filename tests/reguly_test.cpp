// The rules of the game's files, in tables: each row names the rule it
// shows, so that a failure says which one broke.

#include "reguly.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "komunikaty.h"
#include "szybko/pola.h"
#include "urzadzenia.h"
#include "wyscielony.h"

namespace {

TEST(Reguly, WhichNpcListLineNamesAFile) {
  const struct {
    std::string wiersz;
    std::string nazwa;  // empty: the line names no file
  } przypadki[] = {
      {"x=a.txt", "a.txt"},
      // Spaces before the name are dropped, spaces after it kept.
      {" x = a.txt ", "a.txt "},
      // Only element 1 is the name.
      {"x=a.txt=b", "a.txt"},
      // Fewer than two elements: skipped.
      {"a.txt", ""},
      {"[npc]", ""},
      {"x=   ", ""},
      {"", ""},
      {"=a.txt", ""},
      // An "=" while no element is open opens one.
      {"=a=b.txt", "b.txt"},
      {"a==b.txt", "=b.txt"},
      {"x= =y", "=y"},
  };
  for (const auto& p : przypadki) {
    EXPECT_EQ(reguly::nazwa_npc(p.wiersz), p.nazwa) << "line '" << p.wiersz << "'";
  }
}

TEST(Reguly, DialogueHeaderAndItsNearMisses) {
  const struct {
    std::string wiersz;
    bool naglowek;  // starts the dialogue
    bool prawie;    // only looks like it
  } przypadki[] = {
      {"[dialog]", true, false},
      // Case and spaces or tabs at either end: a near miss.
      {"[Dialog]", false, true},
      {"[DIALOG]", false, true},
      {" [dialog] ", false, true},
      {"[dialog] ", false, true},
      {"\t[dialog]", false, true},
      {" \t[DiAlOg]\t ", false, true},
      // Blanks and control bytes anywhere, and anything after it: a stray
      // CR (a CR CR LF file), a comment, an escape sequence.
      {"[dialog]\r", false, true},
      {"[dialog] ; start", false, true},
      {"[dialog] x", false, true},
      {"\x1b[dialog]", false, true},
      {"[ dia\x7flog ]", false, true},
      // Not the header's letters.
      {"[dialogue]", false, false},
      {"[ dialog]", false, true},
      {"dialog", false, false},
      {"[dialo]g", false, false},
      {"x[dialog]", false, false},
      {"", false, false},
      {"   ", false, false},
  };
  for (const auto& p : przypadki) {
    EXPECT_EQ(reguly::naglowek_dialogu(p.wiersz), p.naglowek) << "line '" << p.wiersz << "'";
    EXPECT_EQ(reguly::podobny_naglowek(p.wiersz), p.prawie) << "line '" << p.wiersz << "'";
  }
}

TEST(Reguly, KeyFieldsShownInTheReport) {
  const std::string dlugie(40, 'k');  // past the two moves of sixteen
  const struct {
    std::string klucz;
    std::string b;
    std::string fl;
  } przypadki[] = {
      {"5 2", "5", "2"},
      {"5", "5", "0"},   // no second word: "0"
      {"5 ", "5", "0"},  // trailing spaces make no word
      {"5 2 9", "5", "2"},
      {"  a   b  ", "a", "b"},
      {"5\t2", "5\t2", "0"},  // a tab is part of a word
      // and so is every byte a bit away from a space or a NUL
      {"!\x01\xa0\x60\x30 \x10", "!\x01\xa0\x60\x30", "\x10"},
      {"=5", "=5", "0"},
      {std::string("5\0"
                   "2",
                   3),
       "5", "2"},  // a NUL splits as a space
      {dlugie + " " + dlugie, dlugie, dlugie},
      {"   ", "", "0"},                                          // no word at all
      {std::string(14, 'a') + " 1", std::string(14, 'a'), "1"},  // words to the 16th byte
      {std::string(15, 'a') + " ", std::string(15, 'a'), "0"},
      {" " + std::string(16, 'a'), std::string(16, 'a'), "0"},
      {std::string(16, 'b') + " " + std::string(17, 'f'), std::string(16, 'b'),
       std::string(17, 'f')},
  };
  // The message is built in storage kept from line to line: a long one
  // first, so that a shorter one after it shows nothing of it.
  std::string miejsce;
  for (const std::string& komenda : {std::string(33, 'c'), std::string("give_item"),
                                     std::string(32, 'd'), std::string(16, 'e'), std::string()}) {
    for (const auto& p : przypadki) {
      const Wyscielenie klucz(p.klucz, "x y");
      const Wyscielenie k(komenda, "z");
      const Wyscielony kl = klucz.widok();
      const reguly::PolaKlucza pola = szybko::pola(kl);
      const std::string_view w = komunikat::zla_komenda(
          miejsce, kl.czesc(pola.b.od, pola.b.dl), kl.czesc(pola.fl.od, pola.fl.dl), k.widok());
      EXPECT_EQ(w, "\nB=" + p.b + "\tFl=" + p.fl + "\t" + komenda + "\t Zla komenda")
          << "key '" << p.klucz << "', command '" << komenda << "'";
    }
  }
}

TEST(Reguly, NamesWindowsKeepsForDevices) {
  const struct {
    std::string sciezka;
    bool urzadzenie;
  } przypadki[] = {
      {"nul.ini", true},
      {"aux.ini", true},
      {"com1.ini", true},
      {"CON", true},
      {"Lpt1.txt", true},
      {"COM0", true},
      {"lpt9.a.b", true},
      {"nul .a.b", true},  // spaces before the extension
      {"prn:", true},      // a colon after the name
      {"conin$", true},
      {"CONOUT$.txt", true},
      {"com\xB9.ini", true},  // superscript one in the ANSI code page
      {"lpt\xB3", true},
      {"npc/nul.ini", true},  // the last part of a path counts
      {"npc\\aux", true},
      // Not a device.
      {"nul1.ini", false},
      {"console.ini", false},
      {"com10", false},
      {"com", false},
      {"comx.ini", false},
      {"a.txt", false},
      {"nul/a.txt", false},
      {"", false},
      {"conin", false},
  };
  for (const auto& p : przypadki) {
    EXPECT_EQ(nazwa_urzadzenia(p.sciezka), p.urzadzenie) << "name '" << p.sciezka << "'";
  }
}

}  // namespace

namespace {

// A file's dialogue, told a line at a time: after the exact header, to the
// end; without one, the first near miss and no other.
TEST(Reguly, WhereAFilesDialogueIs) {
  using L = reguly::Dialog::Linia;
  const struct {
    std::vector<std::string> linie;
    std::vector<L> rodzaje;
    std::int64_t prawie;
  } przypadki[] = {
      {{"[main]", "[dialog]", "1=a", "[trade]", "[dialog]"},
       {L::kPrzed, L::kNaglowek, L::kDialog, L::kDialog, L::kDialog},
       0},
      {{"[Dialog]", " [dialog]", "1=a"}, {L::kPodobna, L::kPrzed, L::kPrzed}, 1},
      // A near miss before the header is not warned of.
      {{"[dialog] ", "[dialog]", "1=a"}, {L::kPodobna, L::kNaglowek, L::kDialog}, 0},
      {{"x", "1=a"}, {L::kPrzed, L::kPrzed}, 0},
  };
  for (const auto& p : przypadki) {
    reguly::Dialog d;
    std::vector<L> rodzaje;
    for (std::size_t i = 0; i < p.linie.size(); ++i) {
      rodzaje.push_back(d.linia(p.linie[i], static_cast<std::int64_t>(i) + 1));
    }
    EXPECT_EQ(rodzaje, p.rodzaje) << p.linie[0];
    EXPECT_EQ(d.prawie(), p.prawie) << p.linie[0];
  }
}

}  // namespace
