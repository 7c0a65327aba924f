// Ramki: the protocol's framing, read and written.

#include "lsp/ramki.h"

#include <algorithm>
#include <cstring>

namespace lsp {

namespace {

constexpr std::string_view kDlugosc = "content-length";

char mala(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Where "content-length" stands in `linia`, in any case; npos when not.
std::size_t szukaj_dlugosci(std::string_view linia) {
  for (std::size_t i = 0; i + kDlugosc.size() <= linia.size(); ++i) {
    std::size_t k = 0;
    while (k < kDlugosc.size() && mala(linia[i + k]) == kDlugosc[k]) ++k;
    if (k == kDlugosc.size()) return i;
  }
  return std::string_view::npos;
}

// The length a "Content-Length" header gives, in `n`; false when the line
// is another header, or the value is not a number of digits alone.
bool dlugosc_z(std::string_view linia, bool& jest, std::uint64_t& n) {
  const std::size_t dwukropek = linia.find(':');
  if (dwukropek == std::string_view::npos) return false;
  std::string_view nazwa = linia.substr(0, dwukropek);
  while (!nazwa.empty() && (nazwa.back() == ' ' || nazwa.back() == '\t')) nazwa.remove_suffix(1);
  if (nazwa.size() != kDlugosc.size() || szukaj_dlugosci(nazwa) != 0) return true;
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

std::string Ramki::ramka(std::string_view tresc) {
  std::string w = "Content-Length: " + std::to_string(tresc.size()) + "\r\n\r\n";
  w += tresc;
  return w;
}

std::size_t Ramki::wez(char* dokad, std::size_t n) {
  if (poz_ == kon_) {
    Blad b;
    const std::ptrdiff_t r = we_.czytaj(blok_.data(), blok_.size(), b);
    if (r <= 0) return 0;
    poz_ = 0;
    kon_ = static_cast<std::size_t>(r);
  }
  const std::size_t ile = std::min(n, kon_ - poz_);
  std::memcpy(dokad, blok_.data() + poz_, ile);
  poz_ += ile;
  return ile;
}

int Ramki::znak() {
  if (poz_ < kon_) return static_cast<unsigned char>(blok_[poz_++]);
  char c;
  return wez(&c, 1) == 1 ? static_cast<unsigned char>(c) : -1;
}

bool Ramki::naglowek(std::string& linia) {
  linia.clear();
  for (;;) {
    const int c = znak();
    if (c < 0) return false;
    if (c == '\n') break;
    // A line past the bound keeps its end, where the next header may
    // follow a body that came without one.
    if (linia.size() >= 2 * kNajdluzszyNaglowek) linia.erase(0, kNajdluzszyNaglowek);
    linia += static_cast<char>(c);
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
    // What comes before a length is the end of a body that came unframed:
    // the frame starts at the length.
    const std::size_t d = szukaj_dlugosci(linia);
    if (d != std::string::npos && d > 0) {
      linia.erase(0, d);
      jest = false;
      dobry = true;
      dlugosc = 0;
    }
    if (!dlugosc_z(linia, jest, dlugosc)) dobry = false;
  }
  if (!jest || !dobry) return Stan::kZlyNaglowek;
  if (dlugosc > kNajwiekszaWiadomosc) {
    // Read past, a block at a time.
    char blok[16 * 1024];
    for (std::uint64_t zostalo = dlugosc; zostalo > 0;) {
      const std::size_t ile =
          wez(blok, static_cast<std::size_t>(std::min<std::uint64_t>(zostalo, sizeof(blok))));
      if (ile == 0) return Stan::kKoniec;
      zostalo -= ile;
    }
    return Stan::kZaDuza;
  }
  tresc.resize(static_cast<std::size_t>(dlugosc));
  std::size_t mam = 0;
  while (mam < tresc.size()) {
    std::size_t ile;
    if (poz_ == kon_ && tresc.size() - mam >= blok_.size()) {
      // A large message is read into its place, not through the block.
      Blad b;
      const std::ptrdiff_t r = we_.czytaj(&tresc[mam], tresc.size() - mam, b);
      ile = r > 0 ? static_cast<std::size_t>(r) : 0;
    } else {
      ile = wez(&tresc[mam], tresc.size() - mam);
    }
    if (ile == 0) return Stan::kKoniec;
    mam += ile;
  }
  return Stan::kWiadomosc;
}

}  // namespace lsp
