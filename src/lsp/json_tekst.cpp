#include "lsp/json_tekst.h"

#include <charconv>

#include "znaki.h"

namespace lsp {

void dopisz_napis(std::string& w, std::string_view t) {
  static constexpr char kCyfry[] = "0123456789abcdef";
  w += '"';
  std::size_t od = 0;  // the start of what goes as it is
  for (std::size_t i = 0; i < t.size();) {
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
