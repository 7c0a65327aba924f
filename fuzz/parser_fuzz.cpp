// Splits arbitrary bytes with Parser and checks what must hold of any split,
// against a plain walk of the splitting rules. The first input byte picks
// the separator; the rest is the text. Also checks the one-pass split of a
// dialogue line against Parser.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cechy.h"
#include "czytnik.h"
#include "komendy.h"
#include "pamiec.h"
#include "parser.h"
#include "reguly.h"
#include "szybko/rozbior.h"
#include "szybko/szukanie.h"

namespace {

// The first word (as split at spaces) of the next element of `t` at or
// after `j`, split at `sep`: what the check reads as a dialogue line's
// command.
std::string_view PierwszeSlowo(std::string_view t, char sep, std::size_t j) {
  std::size_t k = 0;
  return reguly::nastepne_slowo(reguly::nastepny(t, sep, j), k);
}

void sprawdz(bool warunek) {
  if (!warunek) std::abort();
}

// The splitting rules, one position at a time, kept as plain as can be.
std::vector<std::pair<int, int>> wzorzec(const std::string& t, unsigned char s) {
  std::vector<std::pair<int, int>> el;
  int start = 0, len = 0;
  for (std::size_t j = 0; j <= t.size(); ++j) {
    const unsigned char c = j < t.size() ? static_cast<unsigned char>(t[j]) : 0;
    if ((c == s || c == 0) && len > 0) {
      el.emplace_back(start, start + len);
      start = len = 0;
    } else if ((c == ' ' || c == 0) && len == 0) {
      start = len = 0;
    } else if (len > 0) {
      ++len;
    } else {
      start = static_cast<int>(j);
      len = 1;
    }
  }
  return el;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar) {
  if (rozmiar == 0) return 0;
  const char wybor[] = {' ', '=', '\t', '\0'};
  const unsigned char s = static_cast<unsigned char>(wybor[dane[0] % 4]);
  const std::string tekst(reinterpret_cast<const char*>(dane) + 1, rozmiar - 1);

  Parser p;
  p.separator = std::string(1, static_cast<char>(s));
  p = tekst;
  const char* poczatek = p;
  sprawdz(std::string_view(poczatek) == std::string_view(tekst.c_str()));

  const auto oczekiwane = wzorzec(tekst, s);
  sprawdz(p.ilosc_el() == static_cast<int>(oczekiwane.size()));
  int poprzedni_koniec = 0;
  for (int i = 0; i < p.ilosc_el(); ++i) {
    const std::string_view el = p.widok_el(i);
    const int start = static_cast<int>(el.data() - poczatek);
    const int koniec = start + static_cast<int>(el.size());
    sprawdz(start == oczekiwane[i].first && koniec == oczekiwane[i].second);
    sprawdz(!el.empty());
    sprawdz(start >= poprzedni_koniec);  // in text order, no overlap
    poprzedni_koniec = koniec;
    sprawdz(el[0] != ' ');
    sprawdz(el.find('\0') == std::string_view::npos);
    if (s == ' ') sprawdz(el.find(' ') == std::string_view::npos);
    if (s != ' ' && s != 0) sprawdz(el.find(static_cast<char>(s), 1) == std::string_view::npos);
    sprawdz(p.pokaz_el(i) == tekst.substr(static_cast<std::size_t>(start), el.size()));
    sprawdz(p[i] == std::string(el));
  }

  // Element by element, without storing the text: the same elements, and
  // the first word of each as a Parser split at spaces gives it.
  std::size_t j = 0;
  for (int i = 0; i < p.ilosc_el(); ++i) {
    Parser slowa;
    slowa = p.widok_el(i);
    sprawdz(PierwszeSlowo(tekst, static_cast<char>(s), j) == slowa.widok_el(0));
    sprawdz(Parser::nastepny_el(tekst, static_cast<char>(s), j) == p.widok_el(i));
  }
  sprawdz(PierwszeSlowo(tekst, static_cast<char>(s), j).empty());
  sprawdz(Parser::nastepny_el(tekst, static_cast<char>(s), j).empty());

  // A dialogue line split in one pass: the key and command that Parsers
  // split at "=" and then at spaces give for the line up to its first NUL,
  // as the reader gives it, for the text up to its first line feed,
  // followed by padding that would be taken for separators if it were read
  // as part of the line.
  if (s == '=') {
    const std::string wiersz = tekst.substr(0, tekst.find('\n'));
    // The line alone: a line feed right after it, then padding that would
    // be taken for separators if it were read.
    const Wyscielenie wyscielenie(wiersz, "=");
    const Wyscielony wyscielany = wyscielenie.widok();
    Parser linia_p;
    linia_p.separator = "=";
    linia_p = wiersz.substr(0, wiersz.find('\0'));
    // Every way of each of the scan's searches agrees, from every position.
    for (std::size_t j = 0; j <= wiersz.size(); ++j) {
      const char* t = wyscielany.data();
      const std::size_t w[3] = {szybko::bajtami::do_rownej_lub_lf(t, j),
                                szybko::bajtami::do_lf(t, j), szybko::bajtami::do_granicy(t, j)};
      sprawdz(szybko::do_rownej_lub_lf(t, j) == w[0] && szybko::do_lf(t, j) == w[1] &&
              szybko::do_granicy(t, j) == w[2]);
#ifdef NPC_CHECK_SLOWAMI
      sprawdz(szybko::slowami::do_rownej_lub_lf(t, j) == w[0] &&
              szybko::slowami::do_lf(t, j) == w[1] && szybko::slowami::do_granicy(t, j) == w[2]);
#endif
    }
    struct Zaden {
      bool zawiera(Wyscielony) const { return false; }
    };
    // Line by line, and with the windows where the processor has AVX2.
    for (int sposob = 0; sposob < 2; ++sposob) {
      int ile = 0;
      std::string klucz, komenda;  // the parts live only through the call
      const auto zla = [&](std::string_view k, std::string_view c, std::size_t) {
        ++ile;
        klucz = k;
        komenda = c;
      };
      if (sposob == 0) {
        szybko::rozbior::po_linii(wyscielany, Zaden(), zla);
      } else {
#if defined(NPC_CHECK_AVX2)
        if (!cechy::avx2()) continue;
        szybko::rozbior::oknami(wyscielany, Zaden(), zla);
#else
        continue;
#endif
      }
      sprawdz(ile == (linia_p.ilosc_el() >= 2 ? 1 : 0));
      if (ile == 1) {
        Parser wartosc;
        wartosc = linia_p.widok_el(1);
        sprawdz(klucz == linia_p.widok_el(0));
        sprawdz(komenda == wartosc.widok_el(0));
      }
    }
  }

  for (int i = 0; i < p.ilosc_el(); ++i) {
    int pierwszy = 0;
    while (p.widok_el(pierwszy) != p.widok_el(i)) ++pierwszy;
    sprawdz(p.znajdz_el(std::string(p.widok_el(i))) == pierwszy);
  }
  sprawdz(p.znajdz_el("\x01no such element\x01") == -1 ||
          tekst.find("\x01no such element\x01") != std::string::npos);

  // The command set of the text's first line, read in small blocks, holds
  // exactly the words a Parser splits that line into: each word, and no
  // word one byte longer or shorter that is not one of them.
  if (s == ' ') {
    const std::size_t blok = 1 + dane[0] / 4 % 16;
    Czytnik c;
    Pamiec m(tekst, blok);
    Blad otwarcie;
    if (!c.otworz(m, otwarcie)) return 0;
    Wyscielony pierwsza;
    Parser slowa_p;
    slowa_p = c.czytaj(pierwsza) ? std::string_view(pierwsza) : std::string_view();
    ListaKomend lista(1 + dane[0] / 64);
    Blad b;
    Pamiec m2(tekst, blok);
    c.otworz(m2, otwarcie);
    sprawdz(lista.wczytaj(c, b));
    // Asked with padding that would match if it were read as the name; the
    // AVX2 lookup, where there is one, answers the same.
    const auto zawiera = [&](const std::string& nazwa) {
      const Wyscielenie w(nazwa, "x");
      const bool jest = lista.zawiera(w.widok());
#if defined(NPC_CHECK_AVX2)
      if (cechy::avx2()) sprawdz(lista.zawiera_avx2(w.widok()) == jest);
#endif
      return jest;
    };
    for (int i = 0; i < slowa_p.ilosc_el(); ++i) {
      const std::string el(slowa_p.widok_el(i));
      sprawdz(zawiera(el));
      for (const std::string& obok : {el + "x", el.substr(0, el.size() - 1)}) {
        sprawdz(zawiera(obok) == (slowa_p.znajdz_el(obok) != -1 && !obok.empty()));
      }
    }
  }
  return 0;
}
