// The editor server's game, driven in process as the binding drives it,
// over files in memory: what it publishes, what it answers, what it reads,
// and what a hostile editor cannot make it do.

#include "lsp/gra.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lsp/uri.h"
#include "pamiec.h"

namespace {

constexpr const char* kFolder = "/gra";

// The disk: files in memory, each read in small blocks, and read number
// `zawiedz` of a file failing where one is set.
class Dysk : public lsp::Dysk {
 public:
  std::map<std::string, std::string> pliki;
  std::map<std::string, std::size_t> zawiedz;
  std::vector<std::string> otwierane;  // every path asked for, in order

  bool otworz(const std::string& sciezka, Czytnik& c, Blad& b) override {
    otwierane.push_back(sciezka);
    const auto it = pliki.find(sciezka);
    if (it == pliki.end()) {
      b = Blad{Powod::kBrakPliku};
      return false;
    }
    const auto z = zawiedz.find(sciezka);
    zrodla_.push_back(std::make_unique<Pamiec>(it->second, 7, z != zawiedz.end() ? z->second : 0));
    return c.otworz(*zrodla_.back(), b);
  }

 private:
  std::vector<std::unique_ptr<Pamiec>> zrodla_;
};

struct Opublikowane {
  std::string uri;
  std::int64_t wersja;
  // Each finding as "line:col-line:col severity message".
  std::vector<std::string> d;
};

class Klient : public lsp::Gra::Klient {
 public:
  std::vector<Opublikowane> publikacje;
  std::vector<std::string> komunikaty;

  void publikuj(const std::string& uri, std::int64_t wersja,
                const std::vector<lsp::Diagnostyka>& d) override {
    Opublikowane o{uri, wersja, {}};
    for (const lsp::Diagnostyka& x : d) {
      o.d.push_back(std::to_string(x.zakres.od.nr) + ":" + std::to_string(x.zakres.od.znak) + "-" +
                    std::to_string(x.zakres.do_.nr) + ":" + std::to_string(x.zakres.do_.znak) +
                    " " + std::to_string(static_cast<int>(x.waga)) + " " + std::string(x.tresc));
    }
    publikacje.push_back(std::move(o));
  }
  void pokaz(lsp::Waga, const std::string& tresc) override { komunikaty.push_back(tresc); }

  // The last findings published on `uri`; fails when none were.
  std::vector<std::string> ostatnie(const std::string& uri) const {
    for (auto it = publikacje.rbegin(); it != publikacje.rend(); ++it) {
      if (it->uri == uri) return it->d;
    }
    ADD_FAILURE() << "nothing published on " << uri;
    return {};
  }
  // Just the places of the Errors.
  std::vector<std::string> miejsca(const std::string& uri) const {
    std::vector<std::string> w;
    for (const std::string& d : ostatnie(uri)) {
      if (d.find(" 1 ") != std::string::npos) w.push_back(d.substr(0, d.find(' ')));
    }
    return w;
  }
};

std::string Uri(const std::string& wzgledna) {
  return lsp::uri::z_sciezki(std::string(kFolder) + "/" + wzgledna);
}

// A game, started.
struct Gra {
  explicit Gra(std::map<std::string, std::string> pliki) {
    for (auto& p : pliki) dysk.pliki[std::string(kFolder) + "/" + p.first] = std::move(p.second);
  }
  void start() { gra.start(); }
  void otworz(const std::string& wzgledna, const std::string& tekst, std::int64_t wersja = 1) {
    gra.otworz(lsp::Otwarcie{Uri(wzgledna), wersja, tekst});
  }
  // The text from (l1, c1) to (l2, c2) replaced by `nowy`.
  void zmien(const std::string& wzgledna, std::int64_t l1, std::int64_t c1, std::int64_t l2,
             std::int64_t c2, const std::string& nowy, std::int64_t wersja) {
    lsp::ZmianaTekstu t;
    t.caly = false;
    t.zakres = {{l1, c1}, {l2, c2}};
    t.tekst = nowy;
    gra.zmien(lsp::Zmiana{Uri(wzgledna), wersja, {t}});
  }
  void caly(const std::string& wzgledna, const std::string& tekst, std::int64_t wersja) {
    lsp::ZmianaTekstu t;
    t.tekst = tekst;
    gra.zmien(lsp::Zmiana{Uri(wzgledna), wersja, {t}});
  }

  Dysk dysk;
  Klient klient;
  lsp::Gra gra{klient, dysk, kFolder};
};

const std::map<std::string, std::string> kGra = {
    {"komendy.txt", "say ask give\n"},
    {"npc/lista.ini", "[npc]\na=kowal.ini\nb=straz.ini\n"},
    {"npc/kowal.ini", "[dialog]\n1=say\n2=sya\n"},
    {"npc/straz.ini", "[dialog]\n1=ask\n"},
};

TEST(Gra, AtTheStartEachListedFileIsPublishedAndTheListSaysWhatCannotBeRead) {
  Gra g({{"komendy.txt", "say ask give\n"},
         {"npc/lista.ini", "a=kowal.ini\n\nb=brak.ini\n"},
         {"npc/kowal.ini", "x\n[dialog]\n1 0=say hi\n2 0=sya\n"}});
  g.start();
  EXPECT_EQ(g.klient.miejsca(Uri("npc/kowal.ini")), std::vector<std::string>{"3:4-3:7"});
  const std::vector<std::string> lista = g.klient.ostatnie(Uri("npc/lista.ini"));
  ASSERT_EQ(lista.size(), 1u);
  EXPECT_EQ(lista[0].substr(0, 12), "2:0-2:0 1 np") << lista[0];
}

// 1. A buffer marks what the tool marks for the same file on disk, whatever
// the encodings of the list and of the file: a command is compared as the
// bytes the file holds when saved.
TEST(Gra, ABufferMarksWhatTheDiskMarksWhateverTheTwoEncodings) {
  const struct {
    const char* opis;
    std::string komendy, plik, bufor;  // the buffer: the file as the editor shows it (UTF-8)
  } przypadki[] = {
      {"a UTF-8 list, a CP1250 file", "say \xC5\xBC\xC3\xB3\xC5\x82w m\xC3\xB3w\n",
       "[dialog]\n1=\xBF\xF3\xB3w\n2=m\xF3w\n3=say\n",
       "[dialog]\n1=\xC5\xBC\xC3\xB3\xC5\x82w\n2=m\xC3\xB3w\n3=say\n"},
      {"a CP1250 list, a UTF-8 file", "say \xBF\xF3\xB3w m\xF3w\n",
       "[dialog]\n1=\xC5\xBC\xC3\xB3\xC5\x82w\n2=m\xC3\xB3w\n3=say\n",
       "[dialog]\n1=\xC5\xBC\xC3\xB3\xC5\x82w\n2=m\xC3\xB3w\n3=say\n"},
      {"both CP1250", "say \xBF\xF3\xB3w\n", "[dialog]\n1=\xBF\xF3\xB3w\n2=m\xF3w\n",
       "[dialog]\n1=\xC5\xBC\xC3\xB3\xC5\x82w\n2=m\xC3\xB3w\n"},
  };
  for (const auto& p : przypadki) {
    Gra g({{"komendy.txt", p.komendy}, {"npc/lista.ini", "a=p.ini\n"}, {"npc/p.ini", p.plik}});
    g.start();
    const std::vector<std::string> z_dysku = g.klient.ostatnie(Uri("npc/p.ini"));
    g.otworz("npc/p.ini", p.bufor);
    EXPECT_EQ(g.klient.ostatnie(Uri("npc/p.ini")), z_dysku) << p.opis;
    // Typed, a line at a time.
    g.caly("npc/p.ini", "", 2);
    g.zmien("npc/p.ini", 0, 0, 0, 0, p.bufor, 3);
    EXPECT_EQ(g.klient.ostatnie(Uri("npc/p.ini")), z_dysku) << p.opis << ", typed";
  }
}

// 4. What is kept of unknown names is bounded, however many an editor makes.
TEST(Gra, WhatIsKeptOfUnknownNamesStaysBounded) {
  Gra g(kGra);
  g.start();
  const std::string dluga(1 << 20, 'q');
  g.otworz("npc/kowal.ini", "[dialog]\n1=" + dluga + "\n");
  for (int i = 0; i < 40; ++i) {
    g.zmien("npc/kowal.ini", 1, 2 + i, 1, 2 + i, "x", 2 + i);
    EXPECT_LE(g.gra.pamiec_dla_testow(), lsp::Slownik::kPamiec + (std::size_t{8} << 20));
  }
}

// 5. A listed file deleted or created on disk: the list says so at once.
TEST(Gra, AListedFileDeletedOrCreatedChangesTheListsFindings) {
  Gra g(kGra);
  g.start();
  EXPECT_TRUE(g.klient.ostatnie(Uri("npc/lista.ini")).empty());
  g.dysk.pliki.erase(std::string(kFolder) + "/npc/straz.ini");
  g.gra.na_dysku({Uri("npc/straz.ini")});
  ASSERT_EQ(g.klient.ostatnie(Uri("npc/lista.ini")).size(), 1u);
  EXPECT_EQ(g.klient.ostatnie(Uri("npc/lista.ini"))[0].substr(0, 7), "2:0-2:0");
  g.dysk.pliki[std::string(kFolder) + "/npc/straz.ini"] = "[dialog]\n1=zzz\n";
  g.gra.na_dysku({Uri("npc/straz.ini")});
  EXPECT_TRUE(g.klient.ostatnie(Uri("npc/lista.ini")).empty());
  EXPECT_EQ(g.klient.miejsca(Uri("npc/straz.ini")), std::vector<std::string>{"1:2-1:5"});
}

// A listed file whose reading stops part-way: an Error on its line, as for
// one that cannot be opened, and what was found before it published.
TEST(Gra, AListedFileWhoseReadingStopsPartWayIsAnErrorOnTheList) {
  Gra g(kGra);
  g.dysk.pliki[std::string(kFolder) + "/npc/kowal.ini"] =
      "[dialog]\n1=sya\n" + std::string(100, ' ') + "\n2=zzz\n";
  g.dysk.zawiedz[std::string(kFolder) + "/npc/kowal.ini"] = 5;
  g.start();
  const std::vector<std::string> lista = g.klient.ostatnie(Uri("npc/lista.ini"));
  ASSERT_EQ(lista.size(), 1u);
  EXPECT_NE(lista[0].find("part-way"), std::string::npos) << lista[0];
  EXPECT_EQ(g.klient.miejsca(Uri("npc/kowal.ini")), std::vector<std::string>{"1:2-1:5"});
}

// 6. Changes of the list that come faster than the check are checked once,
// when nothing waits, the newest text winning; only what changed is
// published again.
TEST(Gra, ChangesOfTheListAreCheckedOnceWhenNothingWaits) {
  Gra g(kGra);
  g.start();
  g.otworz("komendy.txt", "say ask give\n");
  const std::size_t przed = g.klient.publikacje.size();
  const std::string slowo = "sya";
  // " s", "y", "a", typed at the first line's end.
  for (std::int64_t i = 0; i < static_cast<std::int64_t>(slowo.size()); ++i) {
    const std::int64_t k = i == 0 ? 12 : 13 + i;
    g.zmien("komendy.txt", 0, k, 0, k, (i == 0 ? " " : "") + slowo.substr(i, 1), 2 + i);
  }
  EXPECT_EQ(g.klient.publikacje.size(), przed) << "published before nothing waited";
  g.gra.bezczynnie();
  // Only kowal.ini changed: its "sya" is listed now, as the newest text says.
  ASSERT_EQ(g.klient.publikacje.size(), przed + 1);
  EXPECT_EQ(g.klient.publikacje.back().uri, Uri("npc/kowal.ini"));
  EXPECT_TRUE(g.klient.miejsca(Uri("npc/kowal.ini")).empty());
  g.gra.bezczynnie();
  EXPECT_EQ(g.klient.publikacje.size(), przed + 1) << "published again with nothing changed";
}

// 7, 8, 9. Places as the editor counts them: a CR alone ends a line; a
// column past a CR LF line's end is before its CR; a byte order mark is
// not the line's.
TEST(Gra, PlacesAsTheEditorCountsThem) {
  const struct {
    const char* opis;
    std::string tekst;
    std::vector<std::string> miejsca;
  } przypadki[] = {
      {"a CR alone before a line", "[dialog]\nx\ry\n1=zzz\n", {"3:2-3:5"}},
      // The tool's line "1=say\r2=zzz" has the command "say\r2": two of the
      // editor's lines.
      {"a CR alone inside a command", "[dialog]\n1=say\r2=zzz\n3=qq\n", {"1:2-2:1", "3:2-3:4"}},
      // Not the header: the tool's line is "[dialog]\r1=zzz".
      {"a CR alone after the header", "[dialog]\r1=zzz\n", {}},
      {"a byte order mark", "\xEF\xBB\xBF[dialog]\n1=zzz\n", {"1:2-1:5"}},
  };
  for (const auto& p : przypadki) {
    Gra g(kGra);
    g.start();
    g.otworz("npc/kowal.ini", p.tekst);
    EXPECT_EQ(g.klient.miejsca(Uri("npc/kowal.ini")), p.miejsca) << p.opis << ", opened";
    // Typed as the editor counts: on the line after the CR alone.
    g.caly("npc/kowal.ini", "", 2);
    g.zmien("npc/kowal.ini", 0, 0, 0, 0, p.tekst, 3);
    EXPECT_EQ(g.klient.miejsca(Uri("npc/kowal.ini")), p.miejsca) << p.opis << ", typed";
  }
  // An edit on the line after a CR alone lands there.
  Gra g(kGra);
  g.start();
  g.otworz("npc/kowal.ini", "[dialog]\nx\r1=say\n");
  g.zmien("npc/kowal.ini", 2, 5, 2, 5, "x", 2);
  EXPECT_EQ(g.klient.miejsca(Uri("npc/kowal.ini")), std::vector<std::string>{"2:2-2:6"});
  // A column past the end of a CR LF line: at its end, before the CR.
  g.caly("npc/kowal.ini", "[dialog]\r\n1=say\r\n", 3);
  g.zmien("npc/kowal.ini", 1, 99, 1, 99, " x", 4);
  EXPECT_TRUE(g.klient.miejsca(Uri("npc/kowal.ini")).empty()) << "\"say x\" has a known command";
  g.zmien("npc/kowal.ini", 1, 5, 1, 5, "z", 5);
  EXPECT_EQ(g.klient.miejsca(Uri("npc/kowal.ini")), std::vector<std::string>{"1:2-1:6"});
}

// 10. A file that starts as UTF-16 does: one verdict, open or not.
TEST(Gra, AFileThatStartsAsUtf16IsNotReadOpenOrNot) {
  Gra g(kGra);
  g.dysk.pliki[std::string(kFolder) + "/npc/straz.ini"] = std::string("a\0[dialog]\n1=zzz\n", 17);
  g.start();
  ASSERT_EQ(g.klient.ostatnie(Uri("npc/lista.ini")).size(), 1u);
  g.otworz("npc/kowal.ini", std::string("a\0[dialog]\n1=zzz\n", 17));
  const std::vector<std::string> d = g.klient.ostatnie(Uri("npc/kowal.ini"));
  ASSERT_EQ(d.size(), 1u);
  EXPECT_NE(d[0].find("UTF-16"), std::string::npos) << d[0];
  EXPECT_EQ(g.klient.ostatnie(Uri("npc/lista.ini")).size(), 2u);
}

// 11. Findings go under the client's spelling of a URI; the server's own
// spelling, published before, is cleared.
TEST(Gra, FindingsGoUnderTheClientsSpelling) {
  Gra g({{"komendy.txt", "say\n"},
         {"npc/lista.ini", "a=\xC5\xBC.ini\n"},
         {"npc/\xC5\xBC.ini", "[dialog]\n1=sya\n"}});
  g.start();
  const std::string nasza = Uri("npc/\xC5\xBC.ini");
  ASSERT_EQ(nasza, "file:///gra/npc/%C5%BC.ini");
  EXPECT_EQ(g.klient.ostatnie(nasza).size(), 1u);
  for (const char* klienta :
       {"file:///gra/npc/%c5%bc.ini", "file://localhost/gra/npc/\xC5\xBC.ini"}) {
    g.gra.otworz(lsp::Otwarcie{klienta, 1, "[dialog]\n1=qq\n2=zz\n"});
    EXPECT_EQ(g.klient.ostatnie(klienta).size(), 2u) << klienta;
    EXPECT_TRUE(g.klient.ostatnie(nasza).empty()) << klienta;
  }
}

// 12. A quick fix over a range of a file that is not open reads it once.
TEST(Gra, QuickFixesOverARangeReadTheFileOnce) {
  std::string plik = "[dialog]\n";
  for (int i = 0; i < 300; ++i) plik += std::to_string(i) + "=sya\n";
  Gra g({{"komendy.txt", "say\n"}, {"npc/lista.ini", "a=p.ini\n"}, {"npc/p.ini", plik}});
  g.start();
  g.dysk.otwierane.clear();
  const std::vector<lsp::Akcja> a = g.gra.akcje({Uri("npc/p.ini"), {{1, 0}, {300, 0}}});
  EXPECT_EQ(a.size(), 600u);
  EXPECT_EQ(g.dysk.otwierane.size(), 1u);
  EXPECT_EQ(a[0].edycja.nowy, "say");
}

// 13. Requests answer for the game's files and open buffers alone: nothing
// else is read.
TEST(Gra, RequestsReadNothingButTheGamesFiles) {
  Gra g(kGra);
  g.dysk.pliki["/etc/passwd"] = "[dialog]\nroot=x\n";
  g.dysk.pliki[std::string(kFolder) + "/inne.ini"] = "[dialog]\n1=x\n";
  g.start();
  for (const std::string& u :
       {std::string("file:///etc/passwd"), std::string("file:///gra/npc/../../etc/passwd"),
        std::string("file:///gra/inne.ini"), std::string("untitled:/gra/npc/kowal.ini"),
        std::string("file://host/gra/npc/kowal.ini"), std::string("/gra/npc/kowal.ini")}) {
    g.dysk.otwierane.clear();
    lsp::Najechanie n;
    EXPECT_FALSE(g.gra.najechanie({u, {1, 1}}, n)) << u;
    EXPECT_TRUE(g.gra.uzycia({u, {1, 2}}).empty()) << u;
    EXPECT_FALSE(g.gra.uzupelnianie({u, {1, 2}}).miejsce) << u;
    EXPECT_TRUE(g.gra.akcje({u, {{0, 0}, {5, 0}}}).empty()) << u;
    EXPECT_TRUE(g.dysk.otwierane.empty()) << u << " was read";
  }
  // The game's own are answered.
  lsp::Najechanie n;
  EXPECT_TRUE(g.gra.najechanie({Uri("npc/kowal.ini"), {2, 3}}, n));
  EXPECT_NE(n.tekst.find("say"), std::string::npos) << n.tekst;
}

// References and the definition, across an open and an unopened file.
TEST(Gra, UsesAndTheDefinitionAcrossOpenAndUnopenedFiles) {
  Gra g(kGra);
  g.start();
  g.otworz("npc/straz.ini", "[dialog]\n\n1=say\n");
  const std::vector<lsp::Miejsce> u = g.gra.uzycia({Uri("komendy.txt"), {0, 1}});
  ASSERT_EQ(u.size(), 2u);
  EXPECT_EQ(u[0].uri, Uri("npc/kowal.ini"));
  EXPECT_EQ(u[0].zakres.od.nr, 1);
  EXPECT_EQ(u[1].uri, Uri("npc/straz.ini"));
  EXPECT_EQ(u[1].zakres.od.nr, 2);
  lsp::Miejsce d;
  ASSERT_TRUE(g.gra.definicja({Uri("npc/straz.ini"), {2, 3}}, d));
  EXPECT_EQ(d.uri, Uri("komendy.txt"));
  EXPECT_EQ(d.zakres.od.znak, 0);
  EXPECT_EQ(d.zakres.do_.znak, 3);
}

}  // namespace

namespace {

// Where letter case names one file (Windows), Npc/Kowal.ini is the listed
// npc/kowal.ini: its buffer is what is checked. Elsewhere it is another
// file, outside the game's npc/ folder, and nothing is made of it.
TEST(Gra, LetterCaseNamesOneFileWhereTheSystemSaysSo) {
  Gra g(kGra);
  g.start();
  const std::string inna = lsp::uri::z_sciezki(std::string(kFolder) + "/Npc/Kowal.ini");
  g.gra.otworz(lsp::Otwarcie{inna, 1, "[dialog]\n1=qq\n2=zz\n3=ww\n"});
  if (lsp::uri::kBezWielkosci) {
    EXPECT_EQ(g.klient.ostatnie(inna).size(), 3u);
    EXPECT_TRUE(g.klient.ostatnie(Uri("npc/kowal.ini")).empty());
  } else {
    EXPECT_EQ(g.klient.miejsca(Uri("npc/kowal.ini")), std::vector<std::string>{"2:2-2:5"});
    for (const Opublikowane& o : g.klient.publikacje) EXPECT_NE(o.uri, inna);
  }
}

}  // namespace
