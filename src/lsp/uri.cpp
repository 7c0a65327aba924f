// uri: a file's URI and its path, both ways.

#include "lsp/uri.h"

namespace lsp {
namespace uri {

namespace {

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only `a` is folded, so `b` must come in small letters already.
bool rowne_bez_wielkosci(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

}  // namespace

// The result is cleared first, but after a false return it may hold the part decoded so far.
bool sciezka(std::string_view u, std::string& wynik) {
  wynik.clear();
  if (u.size() < 5 || !rowne_bez_wielkosci(u.substr(0, 5), "file:")) return false;
  u.remove_prefix(5);
  if (u.substr(0, 2) == "//") {
    // The host: none, or this machine by name.
    u.remove_prefix(2);
    const std::size_t ukosnik = u.find('/');
    const std::string_view host = u.substr(0, ukosnik);
    if (!host.empty() && !rowne_bez_wielkosci(host, "localhost")) return false;
    if (ukosnik == std::string_view::npos) return false;
    u.remove_prefix(ukosnik);
  }
  if (u.empty() || u[0] != '/') return false;
  wynik.reserve(u.size());
  for (std::size_t i = 0; i < u.size(); ++i) {
    if (u[i] == '?' || u[i] == '#') break;  // a query or a fragment is not the path's
    // A "%" without two hexadecimal digits after it is kept as it stands. Decoding is one pass:
    // "%2541" gives "%41", not "A".
    if (u[i] == '%' && i + 2 < u.size() && hex(u[i + 1]) >= 0 && hex(u[i + 2]) >= 0) {
      // "%C5" gives 12 * 16 + 5 = 197, one byte; a letter of several bytes is built up from its
      // escapes in turn.
      const char c = static_cast<char>(hex(u[i + 1]) * 16 + hex(u[i + 2]));
      if (c == '\0') return false;
      wynik += c;
      i += 2;
    } else {
      wynik += u[i];
    }
  }
  // Windows: "/C:/..." is "c:/...".
  if (wynik.size() > 2 && wynik[0] == '/' && wynik[2] == ':' &&
      ((wynik[1] >= 'a' && wynik[1] <= 'z') || (wynik[1] >= 'A' && wynik[1] <= 'Z'))) {
    // Done after decoding, so "/c%3A/" is met here as "/c:/" and loses its slash as well.
    wynik.erase(0, 1);
  }
  if (wynik.size() > 1 && wynik[1] == ':' && wynik[0] >= 'A' && wynik[0] <= 'Z') {
    wynik[0] = static_cast<char>(wynik[0] - 'A' + 'a');
  }
  return true;
}

std::string z_sciezki(std::string_view sciezka) {
  static constexpr char kCyfry[] = "0123456789ABCDEF";
  std::string u;
  u.reserve(sciezka.size() + 16);
  u = "file://";
  if (sciezka.empty() || sciezka[0] != '/') u += '/';
  std::size_t od = 0;  // the start of what goes as it is
  for (std::size_t i = 0; i < sciezka.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(sciezka[i]);
    // ":" is not among these, so a drive's colon is escaped; `sciezka` decodes it again.
    const bool zostaje = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                         c == '/';
    if (zostaje) continue;
    // The plain run before this byte is copied whole. The append after the loop takes what follows
    // the last escape, or the whole path when there was none.
    u.append(sciezka, od, i - od);
    u += '%';
    u += kCyfry[c >> 4];
    u += kCyfry[c & 15];
    od = i + 1;
  }
  u.append(sciezka, od, std::string_view::npos);
  return u;
}

std::string klucz(std::string_view sciezka, bool bez_wielkosci) {
  std::string k(sciezka);
  if (bez_wielkosci) {
    for (char& c : k) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return k;
}

std::string_view wzgledna(std::string_view sciezka, std::string_view folder) {
  // The byte after the folder must be a slash, or the folder must end in one: "/gra2/a.txt" begins
  // with "/gra" but is not below it.
  if (sciezka.size() <= folder.size() + 1 || sciezka.compare(0, folder.size(), folder) != 0 ||
      (sciezka[folder.size()] != '/' && !(folder.size() > 0 && folder.back() == '/'))) {
    return std::string_view();
  }
  return sciezka.substr(folder.back() == '/' ? folder.size() : folder.size() + 1);
}

}  // namespace uri
}  // namespace lsp
