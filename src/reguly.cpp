// reguly: the grammar of the game's files, a byte at a time.

#include "reguly.h"

#include <cstddef>

namespace reguly {

std::string_view linia(std::string_view wiersz, bool przed_lf) {
  // A NUL cut wins over the CR rule: "ab\r\0c" gives "ab\r", because that CR does not stand right
  // before the line feed.
  const std::size_t nul = wiersz.find('\0');
  if (nul != std::string_view::npos) return wiersz.substr(0, nul);
  if (przed_lf && !wiersz.empty() && wiersz.back() == kPowrot) wiersz.remove_suffix(1);
  return wiersz;
}

std::string_view nastepny(std::string_view t, char sep, std::size_t& j) {
  const std::size_t n = t.size();
  while (j < n && odstep(static_cast<unsigned char>(t[j]))) ++j;
  if (j >= n) return std::string_view();
  // The first byte is taken before the separator test starts, so "=a=b" split at "=" gives "=a",
  // then "b".
  const std::size_t start = j++;
  while (j < n && !konczy_element(static_cast<unsigned char>(t[j]), sep)) ++j;
  const std::string_view el = t.substr(start, j - start);
  // This steps over the separator; where the text ended the element instead, j becomes n + 1, and
  // the next call's j >= n test returns empty.
  ++j;
  return el;
}

std::string_view nastepne_slowo(std::string_view t, std::size_t& j) {
  const std::size_t n = t.size();
  while (j < n && odstep(static_cast<unsigned char>(t[j]))) ++j;
  const std::size_t start = j;
  while (j < n && !odstep(static_cast<unsigned char>(t[j]))) ++j;
  return t.substr(start, j - start);
}

namespace {
// The place of `czesc`, a view into `t` (or empty), in t; an empty part
// stands at the end of `za`.
Pole miejsce(std::string_view t, std::string_view czesc, std::string_view za) {
  // `za` must itself point into t, since `nastepny` may return an empty view with no position to
  // subtract from.
  if (czesc.empty()) return {static_cast<std::size_t>(za.data() + za.size() - t.data()), 0};
  return {static_cast<std::size_t>(czesc.data() - t.data()), czesc.size()};
}
}  // namespace

PolaKlucza pola(std::string_view klucz) {
  std::size_t j = 0;
  PolaKlucza p;
  p.b = miejsce(klucz, nastepne_slowo(klucz, j), klucz);
  p.fl = miejsce(klucz, nastepne_slowo(klucz, j), klucz);
  return p;
}

bool klucz_i_komenda(std::string_view linia, Pole& klucz, Pole& komenda) {
  std::size_t j = 0;
  const std::string_view k = nastepny(linia, kRozdzielacz, j);
  if (k.empty()) return false;
  const std::string_view wartosc = nastepny(linia, kRozdzielacz, j);
  if (wartosc.empty()) return false;
  std::size_t s = 0;
  klucz = miejsce(linia, k, k);
  // `nastepny` has dropped leading blanks, so a non-empty `wartosc` starts with a word and the
  // command is never empty here. On a false return both outputs are left as they were.
  komenda = miejsce(linia, nastepne_slowo(wartosc, s), wartosc);
  return true;
}

LiniaDialogu linia_dialogu(std::string_view linia) {
  LiniaDialogu d;
  d.ma_komende = klucz_i_komenda(linia, d.klucz, d.komenda);
  if (!d.ma_komende) return d;
  const PolaKlucza p = pola(d.klucz.w(linia));
  // `pola` counts from the key's start, so the key's offset is added: in "  12 3=abc" the key is
  // at 2, its words at 0 and 3, giving b at 2 and fl at 5.
  d.b = {d.klucz.od + p.b.od, p.b.dl};
  d.fl = {d.klucz.od + p.fl.od, p.fl.dl};
  return d;
}

std::string_view nazwa_npc(std::string_view wiersz) {
  std::size_t j = 0;
  if (nastepny(wiersz, kRozdzielacz, j).empty()) return std::string_view();
  return nastepny(wiersz, kRozdzielacz, j);
}

bool naglowek_dialogu(std::string_view wiersz) {
  return wiersz == "[dialog]";
}

bool podobny_naglowek(std::string_view wiersz) {
  if (naglowek_dialogu(wiersz)) return false;
  constexpr std::string_view kWzor = "[dialog]";
  std::size_t i = 0;
  for (const char znak : wiersz) {
    unsigned char c = static_cast<unsigned char>(znak);
    if (c <= ' ' || c == 0x7F) continue;  // blanks and control bytes
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    // i stays inside kWzor because the full match below returns at once, whatever follows it.
    if (c != static_cast<unsigned char>(kWzor[i])) return false;
    if (++i == kWzor.size()) return true;
  }
  // The line ran out before the whole pattern matched, as "[dia" does.
  return false;
}

}  // namespace reguly
