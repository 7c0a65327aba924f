#include "rozbior.h"

#include <algorithm>

#include "cechy.h"
#include "slowa.h"

namespace {

// The 64 bits of mask m from position p on. The two words' shift is one
// instruction where the compiler has it (cechy.h).
inline std::uint64_t od(const std::uint64_t* m, std::size_t p) {
  const std::size_t w = p >> 6;
  const unsigned s = static_cast<unsigned>(p & 63);
  return cechy::przesun128(m[w], m[w + 1], s);
}

// The first set bit of m at or after p, if it is below `do_`; otherwise a
// position at or after `do_`. Bits at and past the text's end may be
// anything, from the padding or an earlier text: every search is bounded
// by a line's end, which comes before them (the text ends in a line feed),
// so a bit there only ever reads as "not in this line". Each mask has two
// words past the text, for the two read at once.
inline std::size_t nastepny(const std::uint64_t* m, std::size_t p, std::size_t do_) {
  const std::uint64_t bity = od(m, p);
  if (bity != 0) return p + slowa::najnizszy_bit(bity);
  // Further than 64 bytes: the bits of word p / 64 + 1 below p's place
  // in its word are 0, as the bits just read were.
  for (std::size_t w = (p >> 6) + 1; w * 64 < do_; ++w) {
    if (m[w] != 0) return w * 64 + slowa::najnizszy_bit(m[w]);
  }
  return do_;
}

}  // namespace

void Rozbior::zacznij(std::string_view tekst) {
  tekst_ = tekst.data();
  dlugosc_ = tekst.size();
  nastepna_ = 0;
  linii_ = 0;
  if (dlugosc_ != 0) oznacz();
}

void Rozbior::oznacz() {
  const std::size_t okien = (dlugosc_ + 63) / 64;
  slow_ = okien + 2;
  if (maski_.size() < 3 * slow_) maski_.resize(3 * slow_);
  std::uint64_t* const lf = maski_.data();
  std::uint64_t* const rownosc = lf + slow_;
  std::uint64_t* const koniec_komendy = rownosc + slow_;
  for (std::size_t w = 0; w < okien; ++w) {
    const char* const okno = tekst_ + 64 * w;  // the last reads into the padding
    std::uint64_t l, r, k;
    slowa::maski_okna(okno, l, r, k);
    lf[w] = l;
    rownosc[w] = r;
    koniec_komendy[w] = k;
  }
}

std::size_t Rozbior::dalej() {
  // In locals, which the stores of the batch cannot change.
  const char* const t = tekst_;
  const std::size_t n = dlugosc_;
  std::size_t s = nastepna_;
  std::size_t nr = linii_;
  const std::uint64_t* const lf = maski_.data();
  const std::uint64_t* const rownosc = lf + slow_;
  const std::uint64_t* const koniec_komendy = rownosc + slow_;
  std::size_t ile = 0;
  for (; s < n && ile < kPartia; ++nr) {
    // The line is [s, e), and le its end for the split, before a CR. The
    // text ends in a line feed, so there is one.
    const std::size_t e = nastepny(lf, s, n);
    const std::size_t le = e - static_cast<std::size_t>(e > s && t[e - 1] == '\r');
    std::size_t ks = s;
    s = e + 1;
    while (ks < le && t[ks] == ' ') ++ks;
    // The key's first byte is its own, whatever it is.
    const std::size_t rowna = nastepny(rownosc, ks + 1, le);
    std::size_t kk = rowna + 1;
    while (kk < le && t[kk] == ' ') ++kk;
    // No "=" in the line (rowna is at or past its end, and kk after it),
    // or only spaces after it.
    if (kk >= le) continue;
    const std::size_t ke = std::min(nastepny(koniec_komendy, kk + 1, le), le);
    klucze_[ile] = std::string_view(t + ks, rowna - ks);
    komendy_[ile] = std::string_view(t + kk, ke - kk);
    numery_[ile] = nr;
    ++ile;
  }
  nastepna_ = s;
  linii_ = nr;
  return ile;
}
