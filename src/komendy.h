// ListaKomend: the set of valid command names, from the first line of the
// command list, which the check asks whether a dialogue line's command is
// in it.
//
// The line is split at spaces; every run of other bytes is one name, a tab
// or a CR inside it included. Names are compared byte for byte, case and
// all. A name given twice is kept once.
//
// Costs, whatever the list holds:
//  - memory: the distinct names, one byte more each, and a bucket table of
//    at most 4 MB; the line itself is never held whole, so a list of any
//    size takes at most its own size and a few megabytes;
//  - time: the names are spread over the buckets by a hash keyed anew for
//    each run, so no list can be made in advance that piles its names into
//    one bucket; a lookup reads one bucket, most often of one name or none.

#ifndef NPC_CHECK_KOMENDY_H_
#define NPC_CHECK_KOMENDY_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "blad.h"

class Czytnik;

class ListaKomend {
 public:
  // Names longer than `najdluzsza_skladana` bytes, which may span many
  // blocks of the file, are written straight into place rather than put
  // together first.
  explicit ListaKomend(std::size_t najdluzsza_skladana = 64 * 1024);
  ListaKomend(const ListaKomend&) = delete;
  ListaKomend& operator=(const ListaKomend&) = delete;

  // Reads the first line of the file open in `plik` (at its start), going
  // over it three times: to count its names, to size each bucket, and to
  // put each name in its bucket. False, with the reason, when a read fails
  // or the file changed between the passes (kZmieniony). Memory running out
  // comes out as std::bad_alloc. What was in the set before is dropped.
  bool wczytaj(Czytnik& plik, Blad& blad);

  // Whether `nazwa` is one of the names. `nazwa` holds no NUL byte, and
  // slowa::kZapas bytes past its end can be read (a line as Czytnik gives
  // it): its last word is read whole and masked.
  bool zawiera_wyscielona(std::string_view nazwa) const;

  // The same, for a name that need not be padded.
  bool zawiera(std::string_view nazwa) const;

  // How many distinct names it holds.
  std::size_t ile() const { return ile_nazw; }

  // The most names in one bucket: what the slowest lookup compares.
  std::size_t najdluzszy_kubelek() const;

 private:
  struct Klucze {
    std::uint64_t k0, k1, k2;
  };
  class Skrot;

  void oproznij();
  static std::uint64_t skrot(const Klucze& k, const char* p, std::size_t n, bool wyscielony);
  bool szukaj(std::string_view nazwa, std::uint64_t h) const;

  Klucze klucze{};
  // Bucket b holds the names at arena[poczatki[b] .. poczatki[b + 1]), each
  // followed by a NUL byte.
  std::vector<std::uint64_t> poczatki;
  std::unique_ptr<char[]> arena;
  std::uint64_t maska = 0;
  std::size_t ile_nazw = 0;
  std::size_t najdluzsza_skladana;
};

#endif  // NPC_CHECK_KOMENDY_H_
