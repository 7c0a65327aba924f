// The protocol's messages read into plain structs: what each method
// carries, what is refused, and what costs too much to read.

#include "lsp/protokol.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// `n` zeros in a JSON array's body.
std::string Zera(std::size_t n) {
  std::string w;
  for (std::size_t i = 0; i < n; ++i) w += i == 0 ? "0" : ",0";
  return w;
}

TEST(Protokol, EachMethodsParamsReadIntoTheirStruct) {
  const lsp::Wiadomosc w = lsp::protokol::czytaj(
      R"({"jsonrpc":"2.0","id":"a","method":"textDocument/didChange","params":{"textDocument":)"
      R"({"uri":"file:///g/a.ini","version":4},"contentChanges":[{"text":"x"},)"
      R"({"range":{"start":{"line":1,"character":2},"end":{"line":-3}},"text":"y"}]}})");
  ASSERT_EQ(w.rodzaj, lsp::Wiadomosc::Rodzaj::kZadanie);
  EXPECT_EQ(w.id.napis, "a");
  const auto* z = std::get_if<lsp::Zmiana>(&w.parametry);
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->uri, "file:///g/a.ini");
  EXPECT_EQ(z->wersja, 4);
  ASSERT_EQ(z->zmiany.size(), 2u);
  EXPECT_TRUE(z->zmiany[0].caly);
  EXPECT_FALSE(z->zmiany[1].caly);
  EXPECT_EQ(z->zmiany[1].zakres.od.znak, 2);
  // Missing or negative: -1, never a place.
  EXPECT_EQ(z->zmiany[1].zakres.do_.nr, -1);
  EXPECT_EQ(z->zmiany[1].zakres.do_.znak, -1);
}

TEST(Protokol, WhatIsNotARequestIsRefusedWithItsCode) {
  const struct {
    std::string tresc;
    int kod;  // 0: read
  } przypadki[] = {
      {"{not json", lsp::kZlyJson},
      {R"({"id":1,"method":"x"})", lsp::kZleZadanie},
      {R"({"jsonrpc":"2.0","id":1.5,"method":"x"})", lsp::kZleZadanie},
      {R"({"jsonrpc":"2.0","id":1,"method":5})", lsp::kZleZadanie},
      {R"({"jsonrpc":"2.0","id":1})", lsp::kZleZadanie},
      {R"([1,2])", lsp::kZleZadanie},
      {R"({"jsonrpc":"2.0","method":"x","params":[1,2,3]})", 0},
      // A string's brackets and commas are not values.
      {R"({"jsonrpc":"2.0","method":"x","params":")" + std::string(3 << 20, ',') + "\"}", 0},
      // More values than a message may hold.
      {R"({"jsonrpc":"2.0","method":"x","params":[)" + Zera(lsp::kNajwiecejWartosci) + "]}",
       lsp::kZleZadanie},
      {R"({"jsonrpc":"2.0","method":"x","params":[)" + Zera(lsp::kNajwiecejWartosci - 10) + "]}",
       0},
  };
  for (const auto& p : przypadki) {
    const lsp::Wiadomosc w = lsp::protokol::czytaj(p.tresc);
    EXPECT_EQ(w.rodzaj == lsp::Wiadomosc::Rodzaj::kZla ? w.kod : 0, p.kod) << p.tresc.substr(0, 60);
  }
}

}  // namespace
