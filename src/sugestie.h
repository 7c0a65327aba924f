// Sugestie: what each of a few unknown names was probably meant to be,
// searched for in the command list. A known command is suggested when it
// is clearly the closest: at most edycje::prog(n) edits from the name (a
// byte inserted, deleted or replaced, or two neighbours swapped) and no
// other known command as close; or when it reads as the name does
// (znaki::klucz: but for case, invisible characters, encoding or composed
// letters), and no other does; or, one edit away, when it differs only by
// invisible characters (znaki::niewidoczny).
//
// Bounded work: each name is compared with the known commands for at most
// kPraca units (one a command, one a cell of the table of edits), only with
// those whose length is within its limit, and each comparison stops once
// it passes the limit. A name whose comparisons run out of work gets no
// suggestion (Wynik::ucieta). Where a name is sure not to run out, a
// command whose bytes are too unlike its own is passed by unasked; where it
// may, each comparison takes its work as always, so that what runs out
// never hangs on which commands could be passed by.
//
// The search goes in three phases, each a walk of the list at most:
//  - czytane_tak_samo: the commands that read as a name does, each
//    command's key hashed once, whatever the number of names;
//  - po_rozmiarach: the names sure not to run out, against only the
//    commands of the sizes they may be near, closest sizes first;
//  - w_kolejnosci_listy: the others, in the list's own order, each with
//    its share of work.
// Memory running out comes out as std::bad_alloc.

#ifndef NPC_CHECK_SUGESTIE_H_
#define NPC_CHECK_SUGESTIE_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "edycje.h"
#include "znaki.h"

class ListaKomend;

// Which of many unknown names get a search, where not all can: the most
// frequent first, of equal counts the first met first; `n` of them at most.
// `liczba(i)` is name i's count, `kolejny(i)` when it was first met. The
// tool's hints and the editor server's start choose alike.
template <class Liczba, class Kolejny>
std::vector<std::size_t> najczestsze(std::size_t nazw, std::size_t n, Liczba liczba,
                                     Kolejny kolejny) {
  std::vector<std::size_t> kolejnosc(nazw);
  for (std::size_t i = 0; i < nazw; ++i) kolejnosc[i] = i;
  n = n < nazw ? n : nazw;
  std::partial_sort(kolejnosc.begin(), kolejnosc.begin() + static_cast<std::ptrdiff_t>(n),
                    kolejnosc.end(), [&](std::size_t a, std::size_t b) {
                      if (liczba(a) != liczba(b)) return liczba(a) > liczba(b);
                      return kolejny(a) < kolejny(b);
                    });
  kolejnosc.resize(n);
  return kolejnosc;
}

class Sugestie {
 public:
  static constexpr std::uint64_t kPraca = std::uint64_t{1} << 20;
  // The editor server's bound on one search at its start, where every
  // unknown name of a game would be searched for at once: names times
  // listed commands compared, some tens of millions of instructions. The
  // most frequent names (najczestsze) are searched for first.
  static constexpr std::size_t kParNaRaz = std::size_t{1} << 19;
  static constexpr std::size_t kNajdluzsza = edycje::kNajdluzsza;

  explicit Sugestie(const ListaKomend& znane) : znane_(znane) {}

  // A name to find a suggestion for: its first kNajdluzsza bytes, and its
  // whole length; a longer name gets none. Valid until the search ends.
  void dodaj(std::string_view nazwa, std::uint64_t dlugosc);

  // Searches for every name added.
  void szukaj();

  // What was found for name i (in the order they were added), valid while
  // the list is.
  struct Wynik {
    std::string_view propozycja;  // empty: none
    // How it differs from the name where they read alike (znaki::roznica).
    znaki::Roznica roznica = znaki::Roznica::kInna;
    bool ucieta = false;      // its work ran out before the end of the list
    std::uint64_t praca = 0;  // the work it took, in units of kPraca
  };
  Wynik wynik(std::size_t i) const;

  // The steps of the walk that finds the commands reading as a name does:
  // one a command, one a byte looked at.
  std::uint64_t kroki_kluczy() const { return kroki_; }

 private:
  // The closest known command to one name, as the search goes.
  struct Najblizszy {
    std::size_t odleglosc = static_cast<std::size_t>(-1);
    std::size_t ile = 0;
    std::string_view nazwa;
    // Known commands that read as it does (znaki::klucz).
    std::size_t ile_wielkosc = 0;
    std::string_view nazwa_wielkosc;
    std::u32string klucz;
    std::uint64_t skrot_klucza = 0;
    std::string widoczna;      // the name without its invisible characters
    std::string_view szukana;  // the name itself
    std::size_t prog = 0;      // edycje::prog of it
    // The sizes of a known command that it may be one edit or a case away
    // from, outside those within `prog` of its own: its size without its
    // invisible characters; none (-1) when it has none.
    std::size_t bez_niewidocznych = static_cast<std::size_t>(-1);
    std::uint64_t praca = 0;
    bool szuka = true;
    bool ucieta = false;
    // The bytes it holds (as bits: znaki_nazwy), and whether a known
    // command may be passed by on them: when even the most work each
    // command could take leaves it short of kPraca, so that it is sure
    // not to run out whatever is passed by.
    std::uint64_t znaki = 0;
    bool po_znakach = false;
  };

  void czytane_tak_samo();
  void po_rozmiarach();
  void w_kolejnosci_listy();
  // One known command `z` against one name: what the closest so far
  // becomes. `znaki_z` is the command's znaki_nazwy, made when first
  // asked (0 until then: a name is never empty, nor are its bytes).
  static void porownaj(Najblizszy& n, std::string_view z, std::uint64_t& znaki_z);

  const ListaKomend& znane_;
  std::vector<Najblizszy> najblizsze_;
  std::size_t szukajacych_ = 0;
  std::uint64_t kroki_ = 0;
};

#endif  // NPC_CHECK_SUGESTIE_H_
