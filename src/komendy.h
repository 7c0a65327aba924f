// ListaKomend: the set of valid command names, from the first line of the
// command list, which the check asks whether a dialogue line's command is
// in it.
//
// The line is split at spaces; every run of other bytes is one name, a tab
// or a CR inside it included. Names are compared byte for byte, case and
// all. A name given twice is kept once.
//
// Costs, whatever the list holds:
//  - memory: the distinct names, with their lengths, and a bucket table of
//    at most 4 MB; the line itself is never held whole, so a list of any
//    size takes at most its own size and a few megabytes;
//  - time: the names are spread over the buckets by a hash keyed anew for
//    each run, so no list can be made in advance that piles its names into
//    one bucket; a lookup reads one bucket, most often of one name or none.

#ifndef NPC_CHECK_KOMENDY_H_
#define NPC_CHECK_KOMENDY_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "blad.h"
#include "szybko/skroty.h"
#include "wyscielony.h"

class Czytnik;

class ListaKomend {
 public:
  // Names longer than `najdluzsza_skladana_` bytes, which may span many
  // blocks of the file, are written straight into place rather than put
  // together first. The tool keeps the default; tests and fuzzers set it
  // small, to take that path with short names.
  explicit ListaKomend(std::size_t najdluzsza_skladana_ = 64 * 1024);
  ListaKomend(const ListaKomend&) = delete;
  ListaKomend& operator=(const ListaKomend&) = delete;

  // Reads the first line of the file open in `plik` (at its start), going
  // over it three times: to count its names, to size each bucket, and to
  // put each name in its bucket. False, with the reason, when a read fails
  // or the file changed between the passes (kZmieniony). Memory running out
  // comes out as std::bad_alloc. What was in the set before is dropped.
  bool wczytaj(Czytnik& plik, Blad& blad);

  // The keyed hash of a name, for a table of names of its own that no list
  // can make collide. Read a word at a time.
  std::uint64_t skrot(Wyscielony nazwa) const {
    return nazwa.empty() ? 0 : skroty::skrot(klucze_, nazwa.data(), nazwa.size(), true);
  }

  // Whether `nazwa` is one of the names. Every dialogue line asks this, so
  // it is here, to be inlined: a name of up to kSzesnascie bytes costs one
  // hash of its sixteen bytes, one load and one compare, most often.
  bool zawiera(Wyscielony nazwa) const {
    const char* const p = nazwa.data();
    const std::size_t n = nazwa.size();
    // n - 1 wraps for the empty name, which the buckets answer.
    if (n - 1 < szesnastki_.do_) return w_szesnastkach(p, n);
    if (n - 1 < trzydziestki_.do_) return w_trzydziestkach(p, n);
    return n != 0 && w_kubelkach(nazwa);
  }
  // The same, built for AVX2, where the scan runs it (cechy::avx2()): a
  // name of kSzesnascie + 1 to kKrotka bytes is hashed and compared in one
  // register.
  NPC_CHECK_CEL_AVX2 bool zawiera_avx2(Wyscielony nazwa) const {
    const char* const p = nazwa.data();
    const std::size_t n = nazwa.size();
    if (n - 1 < szesnastki_.do_) return w_szesnastkach(p, n);
    if (n - 1 < trzydziestki_.do_) return w_trzydziestkach_avx2(p, n);
    return n != 0 && w_kubelkach(nazwa);
  }

  // Calls f(name) for each name, in no order; when f returns a bool, only
  // while it returns true.
  template <class F>
  void dla_kazdej(F&& f) const {
    const unsigned char* p = arena_.get();
    const unsigned char* const koniec = arena_.get() + poczatki_.back();
    while (p < koniec) {
      if constexpr (std::is_same_v<decltype(f(std::string_view())), bool>) {
        if (!f(wpis(p))) return;
      } else {
        f(wpis(p));
      }
    }
  }

  // How many distinct names it holds.
  std::size_t ile() const { return ile_nazw_; }

  // For tests: the most names in one bucket, what the slowest lookup of a
  // long name compares, and of any name in a list too large for the short
  // names' table. Counted on each call.
  std::size_t najdluzszy_kubelek() const;

  // Of the short names' table, the most names one lookup compares; 0 when
  // there is no such table.
  std::size_t najdluzsze_szukanie() const;

  // Names of up to this many bytes are also kept whole, inline, in tables
  // of their own (see kSzesnascie), while the list has at most
  // kNajwiecejKrotkich of them, of which at most kNajwiecejKrotkich / 2 are
  // longer than kSzesnascie bytes.
  static constexpr std::size_t kKrotka = skroty::kKrotka;
  // Of those, names of up to this many bytes have a table of their own, of
  // sixteen bytes a place; the longer, of 32 bytes a place. Finding a name
  // is most often one load and one compare.
  static constexpr std::size_t kSzesnascie = 16;
  static constexpr std::size_t kNajwiecejKrotkich = std::size_t{1} << 17;

 private:
  using Klucze = skroty::Klucze;
  class Skrot;
  class Ukladanie;
  // The buckets as wczytaj builds them: where each starts in the arena_.
  struct Kubelki {
    std::vector<std::uint64_t> pocz;
    std::unique_ptr<unsigned char[]> arena;
    std::uint64_t maska = 0;
  };
  // A name too long to be put together in memory: its hash and length.
  struct Olbrzym {
    std::uint64_t skrot;
    std::uint64_t dl;
  };
  // The steps of wczytaj, each a pass over the line or what follows one.
  static bool policz(Czytnik& plik, Blad& blad, std::uint64_t& nazw, std::uint64_t& bajtow);
  bool zmierz_kubelki(Czytnik& plik, Blad& blad, Kubelki& k, std::vector<Olbrzym>& olbrzymy) const;
  static void domknij(Kubelki& k, const std::vector<std::uint64_t>& wyp, std::uint64_t bajtow);

  void oproznij();

  using Slot = skroty::Slot;

  // The lookup of a name of kSzesnascie + 1 to kKrotka bytes, as of a
  // shorter one below, but NH's sum is mixed once more (its top half
  // folded into its bottom, and multiplied again): names numbered in their
  // last bytes, as games number them, give sums in step with one another,
  // which one multiply can leave in runs over a table of this size. The
  // table, as full as that one at most, holds the names inline.
  std::uint64_t miejsce_sumy(std::uint64_t nh) const {
    const std::uint64_t h = nh * mnoznik_;
    return ((h ^ (h >> 32)) * mnoznik_) >> trzydziestki_.przesuniecie;
  }
  std::uint64_t miejsce(const Slot& s) const { return miejsce_sumy(skroty::nh(s, klucze_nh_)); }
  bool w_trzydziestkach(const char* p, std::size_t n) const {
    Slot s;
    skroty::jako(p, n, s);
    return w_tablicy(trzydziestki_, miejsce(s), s);
  }
  NPC_CHECK_CEL_AVX2 bool w_trzydziestkach_avx2(const char* p, std::size_t n) const {
    const skroty::najszerzej::Slot s = skroty::najszerzej::jako_slot(p, n);
    for (std::uint64_t i = miejsce_sumy(skroty::najszerzej::nh(s, klucze_nh_));;
         i = (i + 1) & trzydziestki_.maska) {
      const Slot& e = trzydziestki_.miejsca[i];
      if (!NPC_CHECK_RZADKO(!skroty::najszerzej::rowne(e, s))) return true;
      if (skroty::pusta(e)) return false;
    }
  }

  // The lookup of a name of 1 to kSzesnascie bytes: its place is where NH
  // sends it, keyed anew for each run and then multiplied by an odd key,
  // whose top bits are taken; the table is at most half full, and a
  // quarter while it is small.
  std::uint64_t miejsce(const skroty::Szesnastka& s) const {
    return (skroty::nh16(s, klucze_nh_) * mnoznik_) >> szesnastki_.przesuniecie;
  }
  bool w_szesnastkach(const char* p, std::size_t n) const {
    skroty::Szesnastka s;
    skroty::jako(p, n, s);
    return w_tablicy(szesnastki_, miejsce(s), s);
  }

  // A table of names inline, each at the place its hash gives or after
  // it; a place of all zero bytes is free.
  template <class Miejsce>
  struct Tablica {
    std::unique_ptr<Miejsce[]> miejsca;
    std::uint64_t maska = 0;
    std::size_t do_ = 0;  // names shorter than this many bytes + 1 are in it; 0: no table
    unsigned przesuniecie = 63;
    // How many places the longest search goes through: a name's search
    // passes the places it passed when it was put in, as none is freed.
    std::size_t najdluzsze = 0;
  };
  // Whether `s` is in `t`, looked for from place i on.
  template <class Miejsce>
  static bool w_tablicy(const Tablica<Miejsce>& t, std::uint64_t i, const Miejsce& s) {
    for (;; i = (i + 1) & t.maska) {
      const Miejsce& e = t.miejsca[i];
      // Most names asked are found, at once.
      if (!NPC_CHECK_RZADKO(!skroty::rowne(e, s))) return true;
      if (skroty::pusta(e)) return false;
    }
  }
  // Makes `t` a table of the n names of `od` to `do_` bytes.
  template <class Miejsce>
  void zbuduj(Tablica<Miejsce>& t, std::size_t n, std::size_t od, std::size_t do_);
  // New keys for the tables (klucze_nh_, mnoznik_), from ziarno_.
  void klucz_tablice();
  // A table whose longest search goes through more places than this is
  // built again with new keys, up to kProbKluczy times in all.
  static constexpr std::size_t kDobreSzukanie = 64;
  static constexpr int kProbKluczy = 8;

  // The lookup of a name not in the tables, in its bucket: out of line, as
  // few names are, so that it takes no registers from the scan's loop.
  NPC_CHECK_OSOBNO bool w_kubelkach(Wyscielony nazwa) const;

  void zbuduj_szybkie();

  // The rest of an entry's length, of more than one byte.
  static const unsigned char* dalsza_dlugosc(const unsigned char* p, std::uint64_t& dl);

  // The name of the entry at p, moving p past it.
  static std::string_view wpis(const unsigned char*& p) {
    std::uint64_t dl = *p++;
    if (dl >= 0x80) p = dalsza_dlugosc(p, dl);
    const std::string_view w(reinterpret_cast<const char*>(p), static_cast<std::size_t>(dl));
    p += dl;
    return w;
  }

  Klucze klucze_{};
  // Bucket b holds the entries at arena_[poczatki_[b] .. poczatki_[b + 1]):
  // each a name's length, seven bits a byte, then its bytes. The arena_ is
  // padded.
  std::vector<std::uint64_t> poczatki_;
  std::unique_ptr<unsigned char[]> arena_;
  std::uint64_t maska_ = 0;
  // The names of up to kSzesnascie bytes, each once; and those of
  // kSzesnascie + 1 to kKrotka bytes.
  Tablica<skroty::Szesnastka> szesnastki_;
  Tablica<Slot> trzydziestki_;
  std::uint64_t mnoznik_ = 1;
  skroty::KluczeNh klucze_nh_{};
  std::size_t ile_nazw_ = 0;
  std::uint64_t ziarno_ = 0;  // what keys are drawn from
  std::size_t najdluzsza_skladana_;
};

#endif  // NPC_CHECK_KOMENDY_H_
