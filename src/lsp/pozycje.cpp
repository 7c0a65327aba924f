// pozycje: places in a line as the editor counts them.

#include "lsp/pozycje.h"

#include <array>
#include <unordered_map>

#include "znaki.h"

namespace lsp {

namespace {

// How many bytes UTF-8 takes for `kod`.
std::size_t dlugosc_utf8(char32_t kod) {
  // Examples: "a" takes 1, U+017C (ż) 2, U+20AC (€) 3.
  return kod < 0x80 ? 1 : kod < 0x800 ? 2 : kod < 0x10000 ? 3 : 4;
}

// The code point CP1250 has for the byte `b` (U+DC00 plus the byte for one
// it has none for, as znaki reads it).
char32_t z_bajtu(unsigned char b) {
  if (b < 0x80) return b;
  // The upper half's code points, read once.
  static const auto kGorne = [] {
    std::array<char32_t, 128> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
      const char c = static_cast<char>(0x80 + i);
      // A lone byte from 0x80 up is never whole UTF-8, so each is read as a text of its own. An
      // empty reading keeps the byte's own value, so u[0] is taken only where it exists.
      const std::u32string u = znaki::odczytaj(std::string_view(&c, 1));
      t[i] = u.empty() ? static_cast<char32_t>(0x80 + i) : u[0];
    }
    return t;
  }();
  return kGorne[b - 0x80];
}

}  // namespace

std::size_t kolumna(std::string_view linia, std::size_t bajt, bool cp1250, Jednostki j) {
  // A place past the end counts as the line's end.
  if (bajt > linia.size()) bajt = linia.size();
  std::size_t k = 0;
  for (std::size_t i = 0; i < bajt;) {
    if (cp1250) {
      const char32_t kod = z_bajtu(static_cast<unsigned char>(linia[i]));
      // The UTF-8 column is that of the converted text, not of the file's bytes: ż is one byte in
      // CP1250 but counts as 2.
      k += j == Jednostki::kUtf8 ? dlugosc_utf8(kod) : 1;
      ++i;
      continue;
    }
    char32_t kod = 0;
    std::size_t n = znaki::utf8(linia.substr(i), kod);
    // Without this step of one byte, a byte that starts no character would hold the loop in place.
    if (n == 0) n = 1;
    // UTF-16 spends two units from U+10000 up: U+1F600 counts 2 there and 4 in UTF-8. A `bajt`
    // inside a character gives the column past it, as the character is counted whole.
    k += j == Jednostki::kUtf8 ? n : (kod >= 0x10000 ? 2 : 1);
    i += n;
  }
  return k;
}

std::size_t bajt(std::string_view linia, std::size_t kolumna, Jednostki j) {
  std::size_t k = 0;
  std::size_t i = 0;
  while (i < linia.size()) {
    char32_t kod = 0;
    std::size_t n = znaki::utf8(linia.substr(i), kod);
    if (n == 0) n = 1;
    const std::size_t jednostek = j == Jednostki::kUtf8 ? n : (kod >= 0x10000 ? 2 : 1);
    // Stops before a character the column falls inside: with U+1F600 first, column 1 in UTF-16
    // gives byte 0, since 0 + 2 > 1.
    if (k + jednostek > kolumna) break;
    k += jednostek;
    i += n;
  }
  return i;
}

std::string z_cp1250(std::string_view t) {
  std::string w;
  w.reserve(t.size());
  for (const char c : t) {
    const char32_t kod = z_bajtu(static_cast<unsigned char>(c));
    if (kod < 0x80) {
      w += static_cast<char>(kod);
    } else if (kod < 0x800) {
      // U+017C becomes C5 BC. Below, U+20AC becomes E2 82 AC.
      w += static_cast<char>(0xC0 | (kod >> 6));
      w += static_cast<char>(0x80 | (kod & 0x3F));
    } else {
      w += static_cast<char>(0xE0 | (kod >> 12));
      w += static_cast<char>(0x80 | ((kod >> 6) & 0x3F));
      w += static_cast<char>(0x80 | (kod & 0x3F));
    }
  }
  return w;
}

void do_cp1250(std::string_view t, std::string& w) {
  static const auto kBajty = [] {
    std::unordered_map<char32_t, char> m;
    for (unsigned b = 0x80; b < 0x100; ++b) {
      const char32_t kod = z_bajtu(static_cast<unsigned char>(b));
      // Built from z_bajtu, so this map stays the inverse of what z_cp1250 reads.
      m.emplace(kod, static_cast<char>(b));
    }
    return m;
  }();
  // `w` is emptied before `t` is read, so `t` must not be a view of `w`.
  w.clear();
  w.reserve(t.size());
  for (std::size_t i = 0; i < t.size();) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (c < 0x80) {
      w += static_cast<char>(c);
      ++i;
      continue;
    }
    char32_t kod = 0;
    std::size_t n = znaki::utf8(t.substr(i), kod);
    if (n == 0) n = 1;
    // A failed read was set to length 1, so it is never looked up by a `kod` that means nothing.
    const auto it = n > 1 ? kBajty.find(kod) : kBajty.end();
    if (it != kBajty.end()) {
      w += it->second;
    } else {
      w.append(t.data() + i, n);
    }
    i += n;
  }
}

}  // namespace lsp
