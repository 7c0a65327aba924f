// A file's URI and its path: every spelling an editor uses for one file
// gives one path and one key; anything that is not a file gives none.

#include "lsp/uri.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Uri, EverySpellingOfAFileGivesItsPath) {
  const struct {
    const char* uri;
    const char* sciezka;  // null: names no file here
  } przypadki[] = {
      {"file:///gra/npc/kowal.ini", "/gra/npc/kowal.ini"},
      // Escapes in either case, or none.
      {"file:///gra/npc/%C5%BC%C3%B3%C5%82w.ini", "/gra/npc/\xC5\xBC\xC3\xB3\xC5\x82w.ini"},
      {"file:///gra/npc/%c5%bc%c3%b3%c5%82w.ini", "/gra/npc/\xC5\xBC\xC3\xB3\xC5\x82w.ini"},
      {"file:///gra/npc/\xC5\xBC\xC3\xB3\xC5\x82w.ini", "/gra/npc/\xC5\xBC\xC3\xB3\xC5\x82w.ini"},
      {"file:///gra/moja%20gra/a.ini", "/gra/moja gra/a.ini"},
      // The machine itself by name.
      {"file://localhost/gra/a.ini", "/gra/a.ini"},
      {"file://LOCALHOST/gra/a.ini", "/gra/a.ini"},
      {"FILE:///gra/a.ini", "/gra/a.ini"},
      // Windows' drives, as Neovim and VS Code spell them.
      {"file:///C:/gra/a.ini", "c:/gra/a.ini"},
      {"file:///c%3A/gra/a.ini", "c:/gra/a.ini"},
      {"file:///c:/gra/a.ini", "c:/gra/a.ini"},
      // A query or a fragment is not the path's.
      {"file:///gra/a.ini#L3", "/gra/a.ini"},
      // An escape that is not one stays as it is.
      {"file:///gra/100%.ini", "/gra/100%.ini"},
      {"file:///gra/%zz.ini", "/gra/%zz.ini"},
      // Not files here.
      {"untitled:Untitled-1", nullptr},
      {"https://example.com/a.ini", nullptr},
      {"file://server/share/a.ini", nullptr},
      {"file:relative/a.ini", nullptr},
      {"/gra/a.ini", nullptr},
      {"", nullptr},
      {"file:///gra/a%00.ini", nullptr},
  };
  for (const auto& p : przypadki) {
    std::string s;
    EXPECT_EQ(lsp::uri::sciezka(p.uri, s), p.sciezka != nullptr) << p.uri;
    if (p.sciezka != nullptr) {
      EXPECT_EQ(s, p.sciezka) << p.uri;
    }
  }
}

TEST(Uri, APathsUriReadsBackAsThePath) {
  for (const std::string s :
       {"/gra/npc/kowal.ini", "/gra/moja gra/\xC5\xBC.ini", "c:/gra/a b.ini", "/gra/100%#?.ini"}) {
    const std::string u = lsp::uri::z_sciezki(s);
    std::string z;
    ASSERT_TRUE(lsp::uri::sciezka(u, z)) << u;
    EXPECT_EQ(z, s) << u;
  }
  EXPECT_EQ(lsp::uri::z_sciezki("/gra/\xC5\xBC.ini"), "file:///gra/%C5%BC.ini");
  EXPECT_EQ(lsp::uri::z_sciezki("c:/gra"), "file:///c%3A/gra");
}

TEST(Uri, OneFileOneKeyWhereLetterCaseNamesOneFile) {
  // On Windows: Npc/Kowal.ini and npc/kowal.ini are one file.
  EXPECT_EQ(lsp::uri::klucz("c:/Gra/Npc/Kowal.ini", true),
            lsp::uri::klucz("c:/gra/npc/kowal.ini", true));
  EXPECT_NE(lsp::uri::klucz("/gra/Npc/Kowal.ini", false),
            lsp::uri::klucz("/gra/npc/kowal.ini", false));
  // Letters outside ASCII keep their case: the system folds them its own way.
  EXPECT_EQ(lsp::uri::klucz("/gra/\xC5\xBB", true), "/gra/\xC5\xBB");
  EXPECT_EQ(lsp::uri::wzgledna("/gra/npc/a.ini", "/gra"), "npc/a.ini");
  EXPECT_EQ(lsp::uri::wzgledna("/gra2/npc/a.ini", "/gra"), "");
  EXPECT_EQ(lsp::uri::wzgledna("/gra", "/gra"), "");
  EXPECT_EQ(lsp::uri::wzgledna("/npc/a.ini", "/"), "npc/a.ini");
}

}  // namespace
