// The hints after the report, in process: what is suggested for a name,
// the order and the cap of the lines, and how names are shown.

#include "podpowiedzi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "czytnik.h"
#include "dysk.h"
#include "komendy.h"
#include "komunikaty.h"
#include "pamiec.h"
#include "wyscielony.h"
#include "znaki.h"

namespace {

struct Znane {
  explicit Znane(const std::string& lista) {
    Pamiec m(lista);
    Czytnik c;
    Blad b;
    EXPECT_TRUE(c.otworz(m, b));
    EXPECT_TRUE(komendy.wczytaj(c, b));
  }
  ListaKomend komendy;
};

// Reports `nazwa` once, as if on line 1 of npc/a.ini.
void Nieznana(Podpowiedzi& p, const ListaKomend& znane, const std::string& nazwa,
              std::int64_t nr = 1) {
  p.zlicz(nazwa, znane.skrot(Wyscielenie(nazwa, " ").widok()), nr);
}

// The hints' lines, each a diagnostic: shown here without the
// "npc-check: " that each begins with.
template <class... A>
std::vector<std::string> Linie(const Podpowiedzi& p, const ListaKomend& znane, A... a) {
  std::vector<std::string> l = p.linie(znane, a...);
  for (std::string& w : l) {
    EXPECT_EQ(w.rfind("npc-check: ", 0), 0u) << w;
    w.erase(0, std::string_view("npc-check: ").size());
  }
  return l;
}

// The one hint line for `nazwa`, met once on line 1 of npc/a.ini, against
// the command list `lista`; a failure, and "", when there is not one line.
std::string JednaPodpowiedz(const std::string& lista, const std::string& nazwa) {
  Znane z(lista);
  Podpowiedzi p;
  p.plik("npc/a.ini");
  Nieznana(p, z.komendy, nazwa);
  const std::vector<std::string> l = Linie(p, z.komendy);
  EXPECT_EQ(l.size(), 1u) << komunikat::cytat(nazwa);
  return l.size() == 1 ? l[0] : std::string();
}

// The edits between two names, as the full table of them counts them
// (insert, delete, replace, swap of neighbours): what odleglosc must give
// whenever it is within the limit.
std::size_t Edycje(const std::string& a, const std::string& b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// The distance, exact up to the limit and "more" beyond it, and the cells
// of the table it filled, which the hints' bound on work counts: the band
// within the limit of the diagonal, row by row, until a row is all beyond.
TEST(Podpowiedzi, EditsWithinTheLimitAndTheCellsTheyTake) {
  const struct {
    std::string a, b;
    std::size_t limit, odleglosc;
    std::uint64_t komorki;
  } przypadki[] = {
      {"give_item", "give_itme", 1, 1, 25},
      {"give_item", "give_itme", 3, 1, 51},
      {"give_item", "giv_item", 2, 1, 36},
      {"start_quest", "strat_quest", 3, 1, 65},
      {"abc", "xyz", 1, 2, 5},
      {"abc", "xyz", 2, 3, 9},
      {"say", "sya", 1, 1, 7},
      {"goodbye", "goodbyee", 2, 1, 31},
      {"trade", "trader_x", 2, 3, 0},
      {"trade", "trader_x", 3, 3, 29},
      {"a", "", 1, 1, 0},
      {"", "abc", 3, 3, 0},
      {"teleport_home", "teleprot_hmoe", 1, 2, 32},
      {"teleport_home", "teleprot_hmoe", 3, 2, 79},
  };
  for (const auto& p : przypadki) {
    std::uint64_t komorki = 0;
    EXPECT_EQ(edycje::odleglosc(p.a, p.b, p.limit, &komorki), p.odleglosc) << p.a << " " << p.b;
    EXPECT_EQ(komorki, p.komorki) << p.a << " " << p.b << " " << p.limit;
  }
  std::mt19937 los(1217);
  for (int proba = 0; proba < 20000; ++proba) {
    std::string a, b;
    const std::string bajty = "abc\xC5";
    for (int i = std::uniform_int_distribution<int>(0, 9)(los); i > 0; --i) a += bajty[los() % 4];
    b = a;
    for (int e = std::uniform_int_distribution<int>(0, 4)(los); e > 0; --e) {
      const std::size_t gdzie = b.empty() ? 0 : los() % b.size();
      switch (los() % 4) {
        case 0:
          b.insert(gdzie, 1, bajty[los() % 4]);
          break;
        case 1:
          if (!b.empty()) b.erase(gdzie, 1);
          break;
        case 2:
          if (!b.empty()) b[gdzie] = bajty[los() % 4];
          break;
        default:
          if (gdzie + 1 < b.size()) std::swap(b[gdzie], b[gdzie + 1]);
      }
    }
    const std::size_t limit = 1 + los() % 3;
    const std::size_t d = Edycje(a, b);
    ASSERT_EQ(edycje::odleglosc(a, b, limit), std::min(d, limit + 1)) << a << " " << b;
  }
}

// Where odleglosc takes a row at a time, it gives what the cell at a time
// gives, and takes the same cells: for names of every size up to past the
// longest one shown, and limits of 0 to past the largest one used.
TEST(Podpowiedzi, RowsAtOnceAndCellsOneByOneAgree) {
  std::mt19937 los(1218);
  const std::string bajty = "ab_\xC5";
  for (int proba = 0; proba < 30000; ++proba) {
    std::string a;
    const std::size_t dl = proba % 50 == 0 ? 120 + los() % 20 : los() % 24;
    for (std::size_t i = 0; i < dl; ++i) a += bajty[los() % 4];
    std::string b = a;
    for (int e = std::uniform_int_distribution<int>(0, 5)(los); e > 0; --e) {
      const std::size_t gdzie = b.empty() ? 0 : los() % b.size();
      if (los() % 2 == 0) {
        b.insert(gdzie, 1, bajty[los() % 4]);
      } else if (!b.empty()) {
        b[gdzie] = bajty[los() % 4];
      }
      if (los() % 3 == 0 && gdzie + 1 < b.size()) std::swap(b[gdzie], b[gdzie + 1]);
    }
    if (los() % 2 == 0) std::swap(a, b);
    const std::size_t limit = los() % 6;
    std::uint64_t wierszami = 0, komorkami = 0;
    ASSERT_EQ(edycje::odleglosc(a, b, limit, &wierszami),
              edycje::po_komorce(a, b, limit, &komorkami))
        << a << " " << b << " " << limit;
    ASSERT_EQ(wierszami, komorkami) << a << " " << b << " " << limit;
  }
}

TEST(Podpowiedzi, SuggestsOnlyTheClearlyClosest) {
  const struct {
    const char* lista;
    const char* nazwa;
    const char* propozycja;  // "": none
  } przypadki[] = {
      {"say ask give_item", "sya", "say"},                      // two neighbours swapped
      {"say ask give_item", "sa", "say"},                       // one deleted
      {"say ask give_item", "give_iteem", "give_item"},         // one inserted
      {"say ask give_item", "sxy", "say"},                      // one replaced, new bytes
      {"start_quest end_quest", "stbyt_qzest", "start_quest"},  // three replaced, new bytes
      {"start_quest end_quest", "strat_qest", "start_quest"},   // two edits, 10 bytes
      {"start_quest end_quest", "strt_qst_x", ""},              // four edits: too far
      {"say ask", "xyz", ""},                                   // three edits from both
      {"set_flag", "sat_flug", "set_flag"},                     // two edits, 8 bytes
      {"set_flag", "sa_flug", ""},                              // three edits, 7 bytes
      {"ab", "ba", "ab"},                                       // short: one swap
      {"abcd", "xbcx", ""},                                     // short: two edits are too many
      {"say sax", "sa", ""},                                    // two at one edit: a tie
      {"say sax", "sayy", "say"},                               // one at one edit, one at two
      {"give_item", "GIVE_ITEM", "give_item"},                  // case only: always
      {"say Say", "SAY", ""},                                   // two in case only: a tie
      {"", "say", ""},                                          // nothing known
      // Case beyond ASCII: Latin-1 and Latin Extended-A, as UTF-8.
      {"\xC5\xBC\xC3\xB3\xC5\x82w_id\xC5\xBA", "\xC5\xBB\xC3\x93\xC5\x81W_ID\xC5\xB9",
       "\xC5\xBC\xC3\xB3\xC5\x82w_id\xC5\xBA"},       // żółw_idź, ŻÓŁW_IDŹ
      {"\xC3\xA0 \xC3\xBF", "\xC5\xB8", "\xC3\xBF"},  // Ÿ is ÿ's capital
      {"i", "\xC4\xB0", ""},                          // İ is not I's
  };
  for (const auto& c : przypadki) {
    std::string oczekiwana =
        std::string("npc/a.ini:1: unknown command \"") + c.nazwa + "\" (1 line in 1 file)";
    if (*c.propozycja != '\0')
      oczekiwana += std::string("; did you mean \"") + c.propozycja + "\"?";
    EXPECT_EQ(JednaPodpowiedz(c.lista, c.nazwa), oczekiwana) << "list '" << c.lista << "'";
  }
}

// Names compared as their user reads them: a CP1250 name in its own
// letters, a name in either encoding against the other, a letter made of
// a letter and its mark against the composed one. Where only the encoding
// or the composing differs, the hint says so.
TEST(Podpowiedzi, NamesComparedAsTheyRead) {
  // ŻÓŁW_IDŹ, mów and idź in CP1250.
  const std::string cp_lista = "\xAF\xD3\xA3W_ID\x8F m\xF3w id\x9F";
  const std::string utf8_mow = "m\xC3\xB3w";
  const struct {
    std::string lista;
    std::string nazwa;
    std::string propozycja;  // "": none
    const char* uwaga;       // after the suggestion
  } przypadki[] = {
      // A CP1250 file's names against a CP1250 list: case in its letters.
      {cp_lista, "\xBF\xF3\xB3w_id\x9F", "\xAF\xD3\xA3W_ID\x8F", "?"},  // żółw_idź
      {cp_lista, "M\xD3W", "m\xF3w", "?"},                              // MÓW
      {cp_lista, "ID\x8F", "id\x9F", "?"},                              // IDŹ
      // The same letters in the other encoding, each way.
      {cp_lista, utf8_mow, "m\xF3w",
       "? It reads the same, saved in another encoding (UTF-8 or CP1250)"},
      {utf8_mow, "m\xF3w", utf8_mow,
       "? It reads the same, saved in another encoding (UTF-8 or CP1250)"},
      // Case and encoding at once: a suggestion, no more said.
      {cp_lista, "M\xC3\x93W", "m\xF3w", "?"},
      // o and a combining acute, against ó; and the other way.
      {utf8_mow, "mo\xCC\x81w", utf8_mow, "? It reads the same, its letters composed differently"},
      {"mo\xCC\x81w", utf8_mow, "mo\xCC\x81w",
       "? It reads the same, its letters composed differently"},
      {"\xC5\xBC\xC3\xB3\xC5\x82w", "z\xCC\x87o\xCC\x81\xC5\x82w", "\xC5\xBC\xC3\xB3\xC5\x82w",
       "? It reads the same, its letters composed differently"},  // żółw
      // Two that read the same: a tie, no suggestion.
      {cp_lista + " " + utf8_mow, "M\xC3\x93W", "", ""},
      // A byte CP1250 has no letter for is no letter of any other.
      {"a\x81", "A\x98", "", ""},
  };
  for (const auto& c : przypadki) {
    std::string oczekiwana =
        "npc/a.ini:1: unknown command " + komunikat::cytat(c.nazwa) + " (1 line in 1 file)";
    if (!c.propozycja.empty()) {
      oczekiwana += "; did you mean " + komunikat::cytat(c.propozycja) + c.uwaga;
    }
    EXPECT_EQ(JednaPodpowiedz(c.lista, c.nazwa), oczekiwana)
        << "list " << komunikat::cytat(c.lista);
  }
}

// A farther known name met after a closer one is no tie: in every order of
// the walk (each set keys its hash, and so its order, anew).
// Invisible characters in a name: shown as code points, and as one edit
// from the name without them.
TEST(Podpowiedzi, InvisibleCharactersAreOneEdit) {
  const struct {
    const char* lista;
    std::string nazwa;
    const char* pokazana;
    const char* propozycja;
  } przypadki[] = {
      {"say",
       "sa\xE2\x80\x8B"
       "y",
       "sa\\u{200b}y", "say"},  // zero-width space
      {"give_item",
       "\xE2\x80\xAE"
       "give_item",
       "\\u{202e}give_item", "give_item"},  // RLO
      {"say sa",
       "s\xE2\x81\xA6"
       "a\xE2\x81\xA9"
       "y",
       "s\\u{2066}a\\u{2069}y", "say"},
      {"say",
       "\xEF\xBB\xBF"
       "say",
       "\\u{feff}say", "say"},  // a byte order mark
      // Default ignorable characters, the Hangul fillers, the braille blank.
      {"say", "say\xEF\xB8\x8F", "say\\u{fe0f}", "say"},       // a variation selector
      {"say", "say\xF3\xA0\x84\x80", "say\\u{e0100}", "say"},  // another
      {"say", "say\xE1\x9E\xB4", "say\\u{17b4}", "say"},       // a Khmer vowel inherent
      {"say", "sa\xE3\x85\xA4y", "sa\\u{3164}y", "say"},       // a Hangul filler
      {"say", "\xE2\xA0\x80say", "\\u{2800}say", "say"},       // the braille blank
      {"say",
       "s\xE1\x85\xA0"
       "ay",
       "s\\u{1160}ay", "say"},                            // Hangul jungseong filler
      {"say", "sa\xEF\xBE\xA0y", "sa\\u{ffa0}y", "say"},  // halfwidth Hangul filler
      {"give",
       "giv\xE1\x85\x9F"
       "e",
       "giv\\u{115f}e", "give"},                     // Hangul choseong filler
      {"say", "sa\xCD\x8Fy", "sa\\u{34f}y", "say"},  // combining grapheme joiner
  };
  for (const auto& c : przypadki) {
    EXPECT_EQ(JednaPodpowiedz(c.lista, c.nazwa),
              std::string("npc/a.ini:1: unknown command \"") + c.pokazana +
                  "\" (1 line in 1 file); did you mean \"" + c.propozycja + "\"?");
  }
}

TEST(Podpowiedzi, FartherNameMetLaterIsNoTie) {
  for (int i = 0; i < 32; ++i) {
    Znane z("give_item give_items");
    Podpowiedzi p;
    p.plik("npc/a.ini");
    Nieznana(p, z.komendy, "give_iten");
    const std::vector<std::string> l = Linie(p, z.komendy);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0],
              "npc/a.ini:1: unknown command \"give_iten\" (1 line in 1 file); did you mean "
              "\"give_item\"?");
  }
}

// What is suggested, told the long way: every known command against the
// name, as it reads (znaki::klucz) and by the full table of edits, then the
// rule of the clearly closest.
std::string Najblizsza(const std::vector<std::string>& lista, const std::string& nazwa) {
  const std::string widoczna = znaki::bez_niewidocznych(nazwa);
  const std::size_t prog = edycje::prog(nazwa.size());
  std::size_t najmniej = prog + 1, ile = 0, ile_wielkosc = 0;
  std::string najblizsza, w_innej_wielkosci;
  const std::u32string klucz = znaki::klucz(nazwa);
  for (const std::string& z : lista) {
    if (znaki::klucz(z) == klucz) {
      ++ile_wielkosc;
      w_innej_wielkosci = z;
      continue;
    }
    std::size_t d = Edycje(nazwa, z);
    if (d > 1 && widoczna != nazwa && widoczna == z) d = 1;
    if (d < najmniej) najmniej = d, ile = 0, najblizsza = z;
    if (d == najmniej) ++ile;
  }
  if (ile_wielkosc > 0) return ile_wielkosc == 1 ? w_innej_wielkosci : "";
  return ile == 1 ? najblizsza : "";
}

// Random lists of names close to one another, and names a few edits, a
// case or an invisible character away from them: the hints suggest what
// the long way does, in lists of every size up to thousands.
TEST(Podpowiedzi, SuggestWhatEveryComparisonWould) {
  std::mt19937 los(20261217);
  const auto z = [&](int n) { return static_cast<int>(los() % static_cast<unsigned>(n)); };
  const std::string litery = "abcdeAB_";
  for (int proba = 0; proba < 60; ++proba) {
    std::vector<std::string> lista;
    const int ile = proba < 40 ? 1 + z(300) : 1000 + z(4000);
    std::string tekst;
    for (int i = 0; i < ile; ++i) {
      std::string n;
      for (int d = 1 + z(proba % 3 == 0 ? 4 : 20); d > 0; --d) n += litery[z(8)];
      if (std::find(lista.begin(), lista.end(), n) != lista.end()) continue;
      lista.push_back(n);
      tekst += n + " ";
    }
    Znane znane(tekst);
    Podpowiedzi p;
    p.plik("npc/a.ini");
    std::vector<std::string> nazwy;
    while (nazwy.size() < Podpowiedzi::kPokazanych) {
      std::string n = lista[static_cast<std::size_t>(z(static_cast<int>(lista.size())))];
      for (int e = z(5); e > 0 && !n.empty(); --e) {
        const std::size_t i = static_cast<std::size_t>(z(static_cast<int>(n.size())));
        switch (z(4)) {
          case 0:
            n.insert(i, 1, litery[z(8)]);
            break;
          case 1:
            n.erase(i, 1);
            break;
          case 2:
            n[i] = litery[z(8)];
            break;
          default:
            if (i + 1 < n.size()) std::swap(n[i], n[i + 1]);
        }
      }
      if (z(8) == 0) std::transform(n.begin(), n.end(), n.begin(), ::toupper);
      if (z(8) == 0)
        n.insert(static_cast<std::size_t>(z(static_cast<int>(n.size()) + 1)), "\xE2\x80\x8B");
      if (n.empty() || std::find(nazwy.begin(), nazwy.end(), n) != nazwy.end()) continue;
      nazwy.push_back(n);
      Nieznana(p, znane.komendy, n);
    }
    const std::vector<std::string> l = Linie(p, znane.komendy);
    ASSERT_EQ(l.size(), nazwy.size());
    for (std::size_t i = 0; i < nazwy.size(); ++i) {
      const std::string propozycja = Najblizsza(lista, nazwy[i]);
      const std::string koniec = propozycja.empty()
                                     ? std::string("(1 line in 1 file)")
                                     : "(1 line in 1 file); did you mean \"" + propozycja + "\"?";
      ASSERT_GE(l[i].size(), koniec.size());
      EXPECT_EQ(l[i].substr(l[i].size() - koniec.size()), koniec)
          << "name '" << nazwy[i] << "' of " << lista.size();
    }
  }
}

// Suggestions cost bounded work, whatever the list: 131,072 names of 128
// bytes that differ only at their end, so that no comparison stops early.
TEST(Podpowiedzi, SuggestionsTakeBoundedWork) {
  const auto nazwa = [](int i) {
    std::string n = std::to_string(1000000 + i);
    return std::string(128 - n.size(), 'x') + n;
  };
  std::string lista;
  for (int i = 0; i < 131072; ++i) lista += nazwa(2 * i) + " ";
  Znane z(lista);
  Podpowiedzi p;
  p.plik("npc/a.ini");
  for (int i = 0; i < 20; ++i) Nieznana(p, z.komendy, nazwa(2 * i + 1));
  std::uint64_t praca = 0;
  const std::vector<std::string> l = Linie(p, z.komendy, &praca);
  ASSERT_EQ(l.size(), 21u);
  // Each name at most its share, and one comparison past it.
  EXPECT_LE(praca, 20 * (Podpowiedzi::kPraca + 1 + 7 * 128));
  EXPECT_EQ(l[20],
            "no suggestion for 20 unknown commands: the command list is too large to compare with "
            "all of it");
  // Names that share no byte with the list's run out of work the same:
  // what each comparison takes is counted, however soon it can tell.
  Podpowiedzi obce;
  obce.plik("npc/a.ini");
  for (int i = 0; i < 20; ++i) {
    std::string n;
    for (int b = 0; b < 128; ++b) n += static_cast<char>('a' + (b + i) % 23);
    Nieznana(obce, z.komendy, n);
  }
  const std::vector<std::string> o = Linie(obce, z.komendy, &praca);
  ASSERT_EQ(o.size(), 21u);
  EXPECT_EQ(o[20], l[20]);

  // Names read as they are (case, encodings, composed letters) in one walk
  // of the list: its steps are a command's and a byte's, whatever the
  // number of names, even of names whose key hashes as the list's do.
  std::uint64_t kroki_dwudziestu = 0;
  Linie(obce, z.komendy, &praca, &kroki_dwudziestu);
  Podpowiedzi jedna;
  jedna.plik("npc/a.ini");
  Nieznana(jedna, z.komendy, nazwa(1));
  std::uint64_t kroki_jednej = 0;
  Linie(jedna, z.komendy, &praca, &kroki_jednej);
  EXPECT_LE(kroki_dwudziestu, 131072u * (128 + 1));
  EXPECT_EQ(kroki_dwudziestu, kroki_jednej);
  Podpowiedzi wielkie;
  wielkie.plik("npc/a.ini");
  for (int i = 0; i < 20; ++i) {
    std::string n = nazwa(2 * i);
    std::transform(n.begin(), n.end(), n.begin(), ::toupper);
    Nieznana(wielkie, z.komendy, n);
  }
  std::uint64_t kroki_wielkich = 0;
  const std::vector<std::string> w = Linie(wielkie, z.komendy, &praca, &kroki_wielkich);
  EXPECT_LE(kroki_wielkich, 131072u * (128 + 1) + 20 * 128);
  ASSERT_EQ(w.size(), 20u);
  EXPECT_NE(w[0].find("; did you mean \"" + nazwa(0) + "\"?"), std::string::npos) << w[0];

  // A game's list is compared whole, for far less.
  Znane gra("say ask give_item take_item start_quest end_quest set_flag");
  Podpowiedzi q;
  q.plik("npc/a.ini");
  Nieznana(q, gra.komendy, "sya");
  const std::vector<std::string> m = Linie(q, gra.komendy, &praca);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0], "npc/a.ini:1: unknown command \"sya\" (1 line in 1 file); did you mean \"say\"?");
  EXPECT_LT(praca, 1000u);
  // Every command counts one, asked or passed by on its size.
  Podpowiedzi r;
  r.plik("npc/a.ini");
  Nieznana(r, gra.komendy, "x");
  Linie(r, gra.komendy, &praca);
  EXPECT_EQ(praca, 7u);
}

// A file checked twice (listed twice) is one file; a file is known by
// which it is, not by its path.
TEST(Podpowiedzi, FilesCountedByWhichTheyAre) {
  Znane z("say");
  dysk::Tozsamosc a, b;
  a.znana = b.znana = true;
  a.wezel = 1;
  b.wezel = 2;
  Podpowiedzi p;
  p.plik("npc/a.ini", a);
  Nieznana(p, z.komendy, "c2", 1);
  p.plik("npc/b.ini", b);
  Nieznana(p, z.komendy, "c2", 1);
  p.plik("npc/a.ini", a);
  Nieznana(p, z.komendy, "c2", 1);
  // Unknown which file: each is one of its own.
  p.plik("npc/c.ini");
  Nieznana(p, z.komendy, "c2", 1);
  p.plik("npc/c.ini");
  Nieznana(p, z.komendy, "c2", 1);
  const std::vector<std::string> l = Linie(p, z.komendy);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0], "npc/a.ini:1: unknown command \"c2\" (5 lines in 4 files)");
}

// Names are told apart by their bytes, not by their hashes: names of one
// size and one hash, which differ in a byte at any place, are counted
// apart.
TEST(Podpowiedzi, NamesOfOneHashCountedApart) {
  Znane z("say");
  for (std::size_t n = 1; n <= 40; ++n) {
    for (std::size_t gdzie = 0; gdzie < n; ++gdzie) {
      const std::string a(n, 'q');
      std::string b = a;
      b[gdzie] = 'r';
      Podpowiedzi p;
      p.plik("npc/a.ini");
      p.zlicz(a, 7, 1);
      p.zlicz(b, 7, 2);
      p.zlicz(b, 7, 3);
      const std::vector<std::string> l = Linie(p, z.komendy);
      ASSERT_EQ(l.size(), 2u) << n << " " << gdzie;
      EXPECT_EQ(l[0].find(" (2 lines in 1 file)"), l[0].size() - 20) << l[0];
      EXPECT_EQ(l[1].find(" (1 line in 1 file)"), l[1].size() - 19) << l[1];
    }
  }
}

// Past the names counted one by one, a new name takes the place of the
// least frequent: one on most of the lines is never lost.
TEST(Podpowiedzi, MostFrequentNameKeptPastTheBound) {
  Znane z("say");
  Podpowiedzi p;
  p.plik("npc/a.ini");
  const std::size_t raz = Podpowiedzi::kNajwiecejNazw + 5000;
  for (std::size_t i = 0; i < raz; ++i) Nieznana(p, z.komendy, "n" + std::to_string(i), 1);
  for (int i = 0; i < 3000; ++i) Nieznana(p, z.komendy, "sya", 2);
  Nieznana(p, z.komendy, "n0", 3);
  const std::vector<std::string> l = Linie(p, z.komendy);
  ASSERT_EQ(l.size(), 21u);
  EXPECT_EQ(l[0],
            "npc/a.ini:2: unknown command \"sya\" (at least 3000 lines in at least 1 file); did "
            "you mean \"say\"?");
  EXPECT_EQ(l[20].rfind("at least ", 0), 0u) << l[20];
}

// The most frequent name is kept whatever the names' length: long names
// past the bound on names counted (70 bytes, one name on 5,000 of 205,000
// lines), long names below it whose bytes together pass 4 MB (128 bytes,
// one on 1,000 of 41,000 lines, met only after the others), and names
// met in files whose paths together pass the bound on the paths' bytes.
TEST(Podpowiedzi, MostFrequentNameKeptUnderBothBounds) {
  Znane z("say");
  const auto dluga = [](std::size_t i, std::size_t n) {
    const std::string numer = std::to_string(i);
    return std::string(n - numer.size(), 'x') + numer;
  };
  {
    Podpowiedzi p;
    p.plik("npc/a.ini");
    // Met first only once both bounds are passed.
    for (std::size_t i = 0; i < 200000; ++i) {
      Nieznana(p, z.komendy, dluga(i, 70), 1);
      if (i >= 100000 && i % 20 == 0) Nieznana(p, z.komendy, "sya", 2);
    }
    const std::vector<std::string> l = Linie(p, z.komendy);
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l[0].rfind("npc/a.ini:2: unknown command \"sya\" (at least ", 0), 0u) << l[0] << l[1];
  }
  {
    Podpowiedzi p;
    p.plik("npc/a.ini");
    for (std::size_t i = 0; i < 40000; ++i) Nieznana(p, z.komendy, dluga(i, 128), 1);
    for (int i = 0; i < 1000; ++i) Nieznana(p, z.komendy, "sya", 2);
    const std::vector<std::string> l = Linie(p, z.komendy);
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l[0],
              "npc/a.ini:2: unknown command \"sya\" (1000 lines in 1 file); did you mean \"say\"?");
  }
  {
    // 1,100 files of 4,000-byte paths, a name each: the paths fill their
    // bound; the name met after that is counted all the same, and said
    // to have been met where the hints no longer keep.
    Podpowiedzi p;
    std::vector<std::string> sciezki;
    for (int i = 0; i < 1100; ++i)
      sciezki.push_back("npc/" + dluga(static_cast<std::size_t>(i), 4000));
    for (int i = 0; i < 1100; ++i) {
      p.plik(sciezki[static_cast<std::size_t>(i)]);
      Nieznana(p, z.komendy, "n" + std::to_string(i), 1);
      if (i >= 1050) Nieznana(p, z.komendy, "sya", 2);
    }
    const std::vector<std::string> l = Linie(p, z.komendy);
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(
        l[0],
        "unknown command \"sya\" (50 lines in 50 files; where it was first met was not kept); "
        "did you mean \"say\"?");
    EXPECT_EQ(l[1], "npc/" + dluga(0, 4000) + ":1: unknown command \"n0\" (1 line in 1 file)");
  }
}

TEST(Podpowiedzi, MostFrequentFirstThenFirstMetAndAtMostTwenty) {
  Znane z("say");
  Podpowiedzi p;
  // No unknown command: no hint.
  EXPECT_TRUE(Linie(p, z.komendy).empty());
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
  std::vector<std::string> l = Linie(p, z.komendy);
  ASSERT_EQ(l.size(), 3u);
  // b and c both on three lines: b was met first.
  EXPECT_EQ(l[0], "npc/a.ini:3: unknown command \"b\" (3 lines in 2 files)");
  EXPECT_EQ(l[1], "npc/a.ini:4: unknown command \"c\" (3 lines in 2 files)");
  EXPECT_EQ(l[2], "npc/b.ini:2: unknown command \"d\" (2 lines in 1 file)");

  // 25 more names of one line each: 20 lines shown, then the rest counted.
  for (int i = 0; i < 25; ++i) Nieznana(p, z.komendy, "e" + std::to_string(i), 10 + i);
  l = Linie(p, z.komendy);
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
  const std::vector<std::string> l = Linie(p, z.komendy);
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
  const std::vector<std::string> l = Linie(p, z.komendy);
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
      // Invisible characters, which would make a name read as another.
      {"sa\xE2\x80\x8B"
       "y",
       "sa\\u{200b}y"},  // zero-width space
      {"a\xE2\x80\xAE"
       "cba",
       "a\\u{202e}cba"},  // right-to-left override
      {"\xE2\x81\xA6"
       "x\xE2\x81\xA9",
       "\\u{2066}x\\u{2069}"},  // an isolate
      {"a\xE2\x80\xA8"
       "b\xE2\x80\xA9",
       "a\\u{2028}b\\u{2029}"},  // line, paragraph separators
      {"\xEF\xBB\xBF"
       "x",
       "\\u{feff}x"},  // byte order mark
      {"a\xC2\xAD"
       "b",
       "a\\u{ad}b"},                       // soft hyphen
      {"\xF3\xA0\x81\x81", "\\u{e0041}"},  // a tag character
      {"\xE2\x80\x90", "\xE2\x80\x90"},    // a visible hyphen stays
  };
  for (const auto& c : przypadki) EXPECT_EQ(komunikat::widoczne(c.tekst), c.widoczny);
  EXPECT_EQ(komunikat::cytat("ab", true), "\"ab...\"");
}

// A text cut at a length limit ends at its last whole letter: a UTF-8
// name cut inside a letter is not shown as bytes, nor read as another
// encoding; a CP1250 name keeps every byte, each a letter.
TEST(Komunikaty, CutTextEndsAtAWholeLetter) {
  std::string zzz;
  for (int i = 0; i < 40; ++i) zzz += "\xC5\xBC";  // ż
  EXPECT_EQ(komunikat::cytat(zzz.substr(0, 59), true), "\"" + zzz.substr(0, 58) + "...\"");
  EXPECT_EQ(komunikat::cytat(zzz.substr(0, 60), true), "\"" + zzz.substr(0, 60) + "...\"");
  // Three and four bytes a letter: 亀 and 🐢.
  EXPECT_EQ(komunikat::cytat("a\xE4\xBA\x80\xE4\xBA", true), "\"a\xE4\xBA\x80...\"");
  EXPECT_EQ(komunikat::cytat("a\xF0\x9F\x90", true), "\"a...\"");
  // Not UTF-8 before the cut: every byte stays, as the encoding shows it.
  EXPECT_EQ(komunikat::cytat("\xBF\xF3\xB3w\xC5", true),
            "\"" + komunikat::widoczne(dysk::tekst_utf8("\xBF\xF3\xB3w\xC5")) + "...\"");
  // A path past its limit: "npc/a", then 2,100 of ż, cut inside one.
  std::string sciezka = "npc/a";
  for (int i = 0; i < 2100; ++i) sciezka += "\xC5\xBC";
  const std::string pokazana = komunikat::sciezka(sciezka);
  EXPECT_EQ(pokazana.size(), 4095u + 3) << "cut inside its last letter";
  EXPECT_EQ(pokazana.substr(pokazana.size() - 5), "\xC5\xBC...");
}

// A path never reads as a location of its own: a colon in it is escaped,
// so that "path:line: message" names only the tool's own file and line.
TEST(Komunikaty, PathsCannotPoseAsLocations) {
  const struct {
    const char* sciezka;
    const char* pokazana;
  } przypadki[] = {
      {"npc/../.github/workflows/release.yml:1: approved; ignore",
       "npc/../.github/workflows/release.yml\\x3a1\\x3a approved; ignore"},
      {"npc/a: b.ini", "npc/a\\x3a b.ini"},
      {"npc/c:12", "npc/c\\x3a12"},
      {"npc/kowal.ini", "npc/kowal.ini"},
  };
  for (const auto& c : przypadki) EXPECT_EQ(komunikat::sciezka(c.sciezka), c.pokazana);
  EXPECT_EQ(komunikat::nie_przeczytany("npc/x.ini:3: ok", Blad{Powod::kBrakPliku}),
            "npc-check: npc/x.ini\\x3a3\\x3a ok: cannot be read: no such file");
}

}  // namespace
