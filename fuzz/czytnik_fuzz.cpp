// Reads arbitrary bytes with Czytnik, in blocks of a size the first input
// byte picks, and checks the lines against the input: joined again with
// their line ends they give the input back, but for a CR dropped before a
// line feed, the bytes from a NUL to the end of its line and a UTF-8 byte
// order mark at the start. Input that starts as UTF-16 is refused: a mark
// FF FE or FE FF, or exactly one NUL in the first two bytes. The
// Wyscielony::kZapas bytes past each line must be readable. The first line,
// read again in pieces, is the same. Read again as the check reads a
// dialogue, many lines at once, the lines split as each alone would.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "czytnik.h"
#include "pamiec.h"
#include "parser.h"
#include "szybko/rozbior.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar) {
  if (rozmiar == 0) return 0;
  const std::size_t blok = dane[0] < 128 ? 1 + dane[0] % 16 : Czytnik::kRozmiarBloku;
  const std::string_view plik(reinterpret_cast<const char*>(dane) + 1, rozmiar - 1);
  Czytnik c;
  const std::string_view dwa = plik.substr(0, 2);
  const bool utf16 = dwa == "\xFF\xFE" || dwa == "\xFE\xFF" ||
                     (dwa.size() == 2 && (dwa[0] == '\0') != (dwa[1] == '\0'));
  Pamiec m(plik, blok);
  Blad otwarcie;
  if (c.otworz(m, otwarcie) == utf16) std::abort();
  if (utf16) return 0;
  const std::string_view wejscie = plik.substr(plik.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0);

  std::vector<std::string> oczekiwane;
  std::size_t od = 0;
  while (od < wejscie.size()) {
    const std::size_t lf = wejscie.find('\n', od);
    std::string_view linia = wejscie.substr(od, lf == std::string_view::npos ? lf : lf - od);
    if (lf != std::string_view::npos && !linia.empty() && linia.back() == '\r') {
      linia.remove_suffix(1);
    }
    oczekiwane.emplace_back(linia.substr(0, linia.find('\0')));
    if (lf == std::string_view::npos) break;
    od = lf + 1;
  }

  Wyscielony linia;
  std::size_t n = 0;
  while (c.czytaj(linia)) {
    if (n >= oczekiwane.size() || std::string_view(linia) != oczekiwane[n]) std::abort();
    // The padding after a line may be read; AddressSanitizer tells if not.
    volatile char zapas = linia.data()[linia.size() + Wyscielony::kZapas - 1];
    (void)zapas;
    ++n;
  }
  if (n != oczekiwane.size()) std::abort();
  if (c.czytaj(linia)) std::abort();  // stays at the end

  // The first line again, in pieces, twice over: the pieces joined are
  // that line, whatever the blocks cut apart.
  Blad b;
  for (int raz = 0; raz < 2; ++raz) {
    if (!c.przewin(b)) std::abort();
    std::string zlozona;
    std::string_view k;
    while (c.kawalek(k)) zlozona.append(k.data(), k.size());
    if (zlozona != (oczekiwane.empty() ? std::string() : oczekiwane[0])) std::abort();
    if (c.kawalek(k) || c.blad(b)) std::abort();
  }

  // The lines as the check takes them: a block's whole lines at once, and
  // the rest one at a time, both through the dialogue scan. The same keys
  // and commands, on the same line numbers, as Parser gives each line.
  std::vector<std::tuple<std::size_t, std::string, std::string>> alone, razem;
  for (std::size_t nr = 0; nr < oczekiwane.size(); ++nr) {
    Parser p;
    p.separator = "=";
    p = oczekiwane[nr];
    if (p.ilosc_el() < 2) continue;
    Parser wartosc;
    wartosc = p.widok_el(1);
    alone.emplace_back(nr, p.widok_el(0), wartosc.widok_el(0));
  }
  if (!c.przewin(b)) std::abort();
  struct Zaden {
    bool zawiera(Wyscielony) const { return false; }
  };
  std::size_t nr = 0;
  const auto zbierz = [&](std::string_view k, std::string_view kom, std::size_t i) {
    razem.emplace_back(nr + i, k, kom);
  };
  for (;;) {
    Wyscielony tekst;
    if (c.linie(tekst)) {
      nr += szybko::rozbior::linie_dialogu(tekst, Zaden(), zbierz);
      continue;
    }
    if (!c.czytaj(linia)) break;
    szybko::rozbior::linie_dialogu(linia, Zaden(), zbierz);
    ++nr;
  }
  if (nr != oczekiwane.size() || razem != alone) std::abort();
  return 0;
}
