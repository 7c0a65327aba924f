// jezyk: the user's language, decided once.

#include "jezyk.h"

namespace jezyk {

namespace {

// Turns locale settings into a language: ze_zmiennych picks the first set variable and
// z_lokalizacji parses it, comparing its parts with ASCII-only case folding that no C locale can
// alter.
char mala(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool to_samo_w_ascii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (mala(a[i]) != mala(b[i])) return false;
  }
  return true;
}

}  // namespace

bool ustawiony(const char* nazwa) {
  return nazwa != nullptr && nazwa[0] != '\0';
}

Jezyk z_lokalizacji(std::string_view nazwa, bool zawsze_utf8) {
  // language[_territory][.charset][@modifier]
  const std::size_t koniec_jezyka = nazwa.find_first_of("_.@");
  // The whole language part must match, so "PL" passes but "plx" is English; with no separator,
  // npos takes the entire name.
  if (!to_samo_w_ascii(nazwa.substr(0, koniec_jezyka), "pl")) return Jezyk::kAngielski;
  if (zawsze_utf8) return Jezyk::kPolski;
  const std::size_t kropka = nazwa.find('.');
  if (kropka == std::string_view::npos) return Jezyk::kPolskiBezZnakow;
  // "pl_PL.UTF-8@euro" has its dot at 5 and @ at 11, giving 5 characters; without @, the huge
  // count runs to the end.
  const std::string_view zestaw = nazwa.substr(kropka + 1, nazwa.find('@', kropka) - kropka - 1);
  return to_samo_w_ascii(zestaw, "utf-8") || to_samo_w_ascii(zestaw, "utf8")
             ? Jezyk::kPolski
             : Jezyk::kPolskiBezZnakow;
}

Jezyk ze_zmiennych(const char* lc_all, const char* lc_messages, const char* lang, bool zawsze_utf8,
                   Jezyk inaczej) {
  for (const char* z : {lc_all, lc_messages, lang}) {
    // LC_ALL=C therefore gives English even when LANG is pl_PL.UTF-8.
    if (ustawiony(z)) return z_lokalizacji(z, zawsze_utf8);
  }
  return inaczej;
}

}  // namespace jezyk
