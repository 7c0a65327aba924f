#include "lsp/ramki.h"

#include <algorithm>

namespace lsp {

namespace {

bool rowne_bez_wielkosci(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return i == a.size() && b[i] == '\0';
}

// The length a "Content-Length" header gives, in `n`; false when the line
// is another header, or the value is not a number of digits alone.
bool dlugosc_z(const std::string& linia, bool& jest, std::uint64_t& n) {
  const std::size_t dwukropek = linia.find(':');
  if (dwukropek == std::string::npos) return false;
  std::string nazwa = linia.substr(0, dwukropek);
  while (!nazwa.empty() && (nazwa.back() == ' ' || nazwa.back() == '\t')) nazwa.pop_back();
  if (!rowne_bez_wielkosci(nazwa, "content-length")) return true;
  std::size_t i = dwukropek + 1;
  while (i < linia.size() && (linia[i] == ' ' || linia[i] == '\t')) ++i;
  std::size_t koniec = linia.size();
  while (koniec > i && (linia[koniec - 1] == ' ' || linia[koniec - 1] == '\t')) --koniec;
  if (i == koniec || koniec - i > 19) return false;
  n = 0;
  for (; i < koniec; ++i) {
    if (linia[i] < '0' || linia[i] > '9') return false;
    n = n * 10 + static_cast<std::uint64_t>(linia[i] - '0');
  }
  jest = true;
  return true;
}

}  // namespace

bool Ramki::naglowek(std::string& linia) {
  linia.clear();
  for (;;) {
    const int c = std::getc(we_);
    if (c == EOF) return false;
    if (c == '\n') break;
    if (linia.size() < kNajdluzszyNaglowek) linia += static_cast<char>(c);
  }
  if (!linia.empty() && linia.back() == '\r') linia.pop_back();
  return true;
}

Ramki::Stan Ramki::nastepna(std::string& tresc, std::uint64_t& dlugosc) {
  tresc.clear();
  dlugosc = 0;
  bool jest = false;
  bool dobry = true;
  std::string linia;
  // The headers, up to the empty line that ends them; empty lines before
  // any header are skipped.
  bool cos = false;
  for (;;) {
    if (!naglowek(linia)) return Stan::kKoniec;
    if (linia.empty()) {
      if (cos) break;
      continue;
    }
    cos = true;
    if (!dlugosc_z(linia, jest, dlugosc)) dobry = false;
  }
  if (!jest || !dobry) return Stan::kZlyNaglowek;
  if (dlugosc > kNajwiekszaWiadomosc) {
    // Read past, a block at a time.
    char blok[64 * 1024];
    for (std::uint64_t zostalo = dlugosc; zostalo > 0;) {
      const std::size_t ile =
          static_cast<std::size_t>(std::min<std::uint64_t>(zostalo, sizeof(blok)));
      const std::size_t przeczytane = std::fread(blok, 1, ile, we_);
      if (przeczytane == 0) return Stan::kKoniec;
      zostalo -= przeczytane;
    }
    return Stan::kZaDuza;
  }
  tresc.resize(static_cast<std::size_t>(dlugosc));
  std::size_t mam = 0;
  while (mam < tresc.size()) {
    const std::size_t przeczytane = std::fread(&tresc[mam], 1, tresc.size() - mam, we_);
    if (przeczytane == 0) return Stan::kKoniec;
    mam += przeczytane;
  }
  return Stan::kWiadomosc;
}

}  // namespace lsp
