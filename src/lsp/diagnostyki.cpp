// diagnostyki: a file's findings written as the message that publishes them.

#include "lsp/diagnostyki.h"

#include <cstring>

#include "lsp/json_tekst.h"

namespace lsp {

namespace {

// `x` in decimal at `d`, which has room for 20 digits; its length.
std::size_t cyfry(char* d, std::uint64_t x) {
  std::size_t ile = 1;
  for (std::uint64_t y = x; y >= 10; y /= 10) ++ile;
  for (std::size_t i = ile; i > 0; x /= 10) d[--i] = static_cast<char>('0' + x % 10);
  return ile;
}

std::uint64_t nieujemna(std::int64_t x) {
  return x < 0 ? 0 : static_cast<std::uint64_t>(x);
}

}  // namespace

// One finding as JSON text, appended to `w`.
void Pisarz::dopisz(std::string& w, const Diagnostyka& d) {
  // Put together in place, then appended at once: most of a file's
  // message is these.
  char b[256];
  std::size_t n = 0;
  const auto tekst = [&](std::string_view t) {
    std::memcpy(b + n, t.data(), t.size());
    n += t.size();
  };
  if (w.back() != '[') b[n++] = ',';
  tekst(R"({"range":{"start":{"line":)");
  n += cyfry(b + n, nieujemna(d.zakres.od.nr));
  tekst(R"(,"character":)");
  n += cyfry(b + n, nieujemna(d.zakres.od.znak));
  tekst(R"(},"end":{"line":)");
  n += cyfry(b + n, nieujemna(d.zakres.do_.nr));
  tekst(R"(,"character":)");
  n += cyfry(b + n, nieujemna(d.zakres.do_.znak));
  tekst(R"(}},"severity":)");
  b[n++] = static_cast<char>('0' + static_cast<int>(d.waga));
  tekst(R"(,"source":"npc-check","message":)");
  w.append(b, n);
  if (d.id == 0) {
    dopisz_napis(w, d.tresc);
  } else {
    Napis& n = napisy_[d.id & (kMiejsc - 1)];
    if (n.id != d.id) {
      n.json.clear();
      dopisz_napis(n.json, d.tresc);
      n.id = d.id;
    }
    w += n.json;
  }
  w += '}';
}

std::string Pisarz::publikacja(std::string_view uri, std::int64_t wersja,
                               const std::vector<Diagnostyka>& d) {
  std::string w;
  w.reserve(256 + d.size() * 256);
  w = R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":)";
  dopisz_napis(w, uri);
  if (wersja >= 0) {
    w += R"(,"version":)";
    dopisz_liczbe(w, wersja);
  }
  w += R"(,"diagnostics":[)";
  for (const Diagnostyka& x : d) dopisz(w, x);
  w += "]}}";
  return w;
}

}  // namespace lsp
