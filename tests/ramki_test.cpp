// The editor server's framing: a message's frame read whatever comes before
// and between frames, and written as it is read.

#include "lsp/ramki.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "w_pamieci.h"

namespace {

// What a stream of bytes reads as, frame by frame: each message, or a mark
// of what was dropped.
std::vector<std::string> Czytaj(const std::string& bajty, std::size_t blok) {
  WPamieci we(bajty, blok);
  // One reader serves the whole stream, so whatever a dropped message leaves behind shows in the
  // results after it.
  lsp::Ramki r(we);
  std::vector<std::string> w;
  std::string tresc;
  std::uint64_t n = 0;
  // Only the end of the stream leaves the loop; a dropped message adds its mark and reading goes
  // on.
  for (;;) {
    switch (r.nastepna(tresc, n)) {
      case lsp::Ramki::Stan::kWiadomosc:
        w.push_back(tresc);
        break;
      case lsp::Ramki::Stan::kZaDuza:
        w.push_back("<too large: " + std::to_string(n) + ">");
        break;
      case lsp::Ramki::Stan::kZlyNaglowek:
        w.push_back("<bad header>");
        break;
      case lsp::Ramki::Stan::kKoniec:
        return w;
    }
  }
}

// Good frames come from the class's own writer, so reading them back checks both directions.
std::string Ramka(const std::string& t) {
  return lsp::Ramki::ramka(t);
}

TEST(Ramki, ABadHeaderCostsOneMessageNeverTheRest) {
  // Two frames, so that the second shows the reader still in step after the first.
  const std::string dobre = Ramka("{\"a\":1}") + Ramka("{\"b\":2}");
  const std::string dluga(20000, 'x');
  const struct {
    const char* opis;
    std::string przed;  // what comes before two good frames
    // What `przed` alone reads as: a mark, a message, or nothing for bare empty lines.
    std::vector<std::string> przed_nimi;
  } przypadki[] = {
      {"a length that is not a number", "Content-Length: abc\r\n\r\n{\"z\":0}", {"<bad header>"}},
      {"a negative length", "Content-Length: -5\r\n\r\n{\"z\":0}", {"<bad header>"}},
      {"a length with a sign", "Content-Length: +5\r\n\r\n{\"z\":0}", {"<bad header>"}},
      {"no length", "Content-Type: x\r\n\r\n{\"z\":0}", {"<bad header>"}},
      {"a body longer than a header line",
       "Content-Length: abc\r\n\r\n\"" + dluga + "\"",
       {"<bad header>"}},
      {"a body with line breaks", "Content-Length: -1\r\n\r\n{\n\"z\":\n0}", {"<bad header>"}},
      {"empty lines before a header", "\r\n\n", {}},
      {"LF alone between headers",
       "Content-Length: 7\nContent-Type: application/json\n\n{\"c\":3}",
       {"{\"c\":3}"}},
      {"a header's name in any case", "content-LENGTH:   7  \r\n\r\n{\"c\":3}", {"{\"c\":3}"}},
  };
  for (const auto& p : przypadki) {
    std::vector<std::string> oczekiwane = p.przed_nimi;
    oczekiwane.push_back("{\"a\":1}");
    oczekiwane.push_back("{\"b\":2}");
    // With blocks of one byte, each header and line break is split between blocks; 65536 bytes is
    // more than any of these inputs.
    for (const std::size_t blok : {std::size_t{1}, std::size_t{5}, std::size_t{1} << 16}) {
      EXPECT_EQ(Czytaj(p.przed + dobre, blok), oczekiwane) << p.opis << ", blocks of " << blok;
    }
  }
}

TEST(Ramki, OverTheBoundIsReadPastAndAShortStreamEnds) {
  // One byte over 64 MiB (67108864). The body is there in full, so the `{}` frame after it is
  // reached only by reading past it.
  const std::string za_duza = "Content-Length: 67108865\r\n\r\n" + std::string(67108865, ' ');
  EXPECT_EQ(Czytaj(za_duza + Ramka("{}"), 1 << 16),
            (std::vector<std::string>{"<too large: 67108865>", "{}"}));
  // Ten bytes are promised and two arrive: the stream just ends, with neither a message nor a
  // mark.
  EXPECT_EQ(Czytaj("Content-Length: 10\r\n\r\n{}", 3), std::vector<std::string>{});
  // A header cut off by the end is not reported as a bad one, and the message before it is kept.
  EXPECT_EQ(Czytaj(Ramka("{}") + "Content-Len", 3), std::vector<std::string>{"{}"});
}

}  // namespace
