// json_tekst: JSON strings and numbers written straight into a string.

#include "lsp/json_tekst.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "znaki.h"

namespace lsp {

namespace {

// Whether none of the eight bytes in `x` needs a second look: each is
// printable ASCII, neither a quote nor a backslash.
bool zwykle(std::uint64_t x) {
  constexpr std::uint64_t k01 = 0x0101010101010101u, k80 = 0x8080808080808080u;
  // A zero byte of v, told exactly where v has one (a borrow only marks
  // bytes above a true zero).
  const auto zero = [&](std::uint64_t v) { return ((v - k01) & ~v & k80) != 0; };
  if ((x & k80) != 0) return false;
  if (((x - k01 * 0x20) & ~x & k80) != 0) return false;  // a byte below 0x20
  return !zero(x ^ (k01 * '"')) && !zero(x ^ (k01 * '\\'));
}

}  // namespace

void dopisz_napis(std::string& w, std::string_view t) {
  static constexpr char kCyfry[] = "0123456789abcdef";
  w += '"';
  std::size_t od = 0;  // the start of what goes as it is
  for (std::size_t i = 0; i < t.size();) {
    // Most text goes as it is, eight bytes at a time.
    for (std::uint64_t x; i + 8 <= t.size(); i += 8) {
      std::memcpy(&x, t.data() + i, 8);
      if (!zwykle(x)) break;
    }
    if (i >= t.size()) break;
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
      ++i;
      continue;
    }
    std::size_t n = 1;
    if (c >= 0x80) {
      char32_t kod;
      n = znaki::utf8(t.substr(i), kod);
      if (n > 0) {  // a whole character: as it is
        i += n;
        continue;
      }
      n = 1;
    }
    w.append(t.data() + od, i - od);
    if (c >= 0x80) {
      w += "\xEF\xBF\xBD";  // U+FFFD
    } else if (c == '"' || c == '\\') {
      w += '\\';
      w += static_cast<char>(c);
    } else {
      w += "\\u00";
      w += kCyfry[c >> 4];
      w += kCyfry[c & 15];
    }
    i += n;
    od = i;
  }
  w.append(t.data() + od, t.size() - od);
  w += '"';
}

std::string jako_napis(std::string_view t) {
  std::string w;
  dopisz_napis(w, t);
  return w;
}

void dopisz_liczbe(std::string& w, std::int64_t n) {
  char c[24];
  const std::to_chars_result r = std::to_chars(c, c + sizeof c, n);
  w.append(c, static_cast<std::size_t>(r.ptr - c));
}

}  // namespace lsp
