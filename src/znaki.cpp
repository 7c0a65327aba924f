#include "znaki.h"

namespace znaki {

std::size_t utf8(std::string_view t, char32_t& kod) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(t[i]); };
  const auto dalszy = [&](std::size_t i) { return i < t.size() && (b(i) & 0xC0) == 0x80; };
  const unsigned char c = b(0);
  kod = c;
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) {
    if (!dalszy(1)) return 0;
    kod = (char32_t{c} & 0x1F) << 6 | (b(1) & 0x3F);
    return 2;
  }
  if (c >= 0xE0 && c <= 0xEF) {
    if (!dalszy(1) || !dalszy(2)) return 0;
    if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
    if (c == 0xED && b(1) >= 0xA0) return 0;  // a surrogate
    kod = (char32_t{c} & 0x0F) << 12 | char32_t{b(1) & 0x3Fu} << 6 | (b(2) & 0x3F);
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!dalszy(1) || !dalszy(2) || !dalszy(3)) return 0;
    if (c == 0xF0 && b(1) < 0x90) return 0;   // overlong
    if (c == 0xF4 && b(1) >= 0x90) return 0;  // past U+10FFFF
    kod = (char32_t{c} & 0x07) << 18 | char32_t{b(1) & 0x3Fu} << 12 | char32_t{b(2) & 0x3Fu} << 6 |
          (b(3) & 0x3F);
    return 4;
  }
  return 0;
}

bool niewidoczny(char32_t k) {
  // Unicode 15's format characters (Cf), and U+2028 and U+2029 (Zl, Zp).
  struct Zakres {
    char32_t od, do_;
  };
  static constexpr Zakres kZakresy[] = {
      {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
      {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
      {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
      {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
      {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
      {0xE0020, 0xE007F},
  };
  if (k < 0xAD) return false;
  for (const Zakres& z : kZakresy) {
    if (k < z.od) return false;
    if (k <= z.do_) return true;
  }
  return false;
}

std::string bez_niewidocznych(std::string_view t) {
  std::string w;
  w.reserve(t.size());
  for (std::size_t i = 0; i < t.size();) {
    char32_t kod;
    const std::size_t n = utf8(t.substr(i), kod);
    if (n == 0) {
      w += t[i++];
      continue;
    }
    if (!niewidoczny(kod)) w.append(t.substr(i, n));
    i += n;
  }
  return w;
}

namespace {

// The small letter of `k` where it is a capital of ASCII, Latin-1 or
// Latin Extended-A with a small letter of its own there; else `k`.
char32_t mala(char32_t k) {
  if (k >= 'A' && k <= 'Z') return k + 0x20;
  if (k < 0xC0) return k;
  if (k <= 0xDE) return k == 0xD7 ? k : k + 0x20;  // À–Þ but ×
  if (k < 0x100 || k > 0x17F) return k;
  if (k == 0x178) return 0xFF;  // Ÿ
  // İ and ı are each other's neither; ĸ and ŉ have no capital.
  if (k == 0x130 || k == 0x131 || k == 0x138 || k == 0x149 || k == 0x17F) return k;
  // The pairs stand capital first: Ā ā .. ķ at even places, Ĺ ĺ .. ň and
  // Ź ź .. ž at odd ones, Ŋ ŋ .. ŷ at even ones again.
  const bool parzyste = k < 0x138 || (k >= 0x14A && k < 0x178);
  const bool wielka = parzyste ? (k % 2 == 0) : (k % 2 == 1);
  return wielka ? k + 1 : k;
}

}  // namespace

bool rowne_bez_wielkosci(std::string_view a, std::string_view b) {
  // Every pair folded here is as long in UTF-8 in both cases.
  if (a.size() != b.size()) return false;
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    char32_t x, y;
    const std::size_t n = utf8(a.substr(i), x);
    const std::size_t m = utf8(b.substr(j), y);
    if ((n == 0) != (m == 0)) return false;
    if (n == 0) {
      if (a[i] != b[j]) return false;
      ++i, ++j;
      continue;
    }
    if (mala(x) != mala(y)) return false;
    i += n;
    j += m;
  }
  return i == a.size() && j == b.size();
}

}  // namespace znaki
