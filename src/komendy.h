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
#include <vector>

#include "blad.h"
#include "slowa.h"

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

  // The keyed hash of a name, as the lookup takes it; also for a table of
  // names of its own that no list can make collide. `nazwa` holds no NUL
  // byte, and slowa::kZapas bytes past its end can be read (a line as
  // Czytnik gives it): it is read a word at a time.
  std::uint64_t skrot_wyscielonej(std::string_view nazwa) const {
    return nazwa.empty() ? 0 : skrot(klucze, nazwa.data(), nazwa.size(), true);
  }

  // Whether `nazwa`, padded as above, is one of the names; `h` is its
  // skrot_wyscielonej. Every dialogue line asks this, so it is here, to be
  // inlined.
  bool zawiera_wyscielona(std::string_view nazwa, std::uint64_t h) const {
    const std::size_t n = nazwa.size();
    if (n == 0) return false;
    const std::size_t b = static_cast<std::size_t>(h & maska);
    const unsigned char* p = arena.get() + poczatki[b];
    const unsigned char* const koniec = arena.get() + poczatki[b + 1];
    while (p < koniec) {
      const std::string_view w = wpis(p);
      if (w.size() == n && rowne(w.data(), nazwa.data(), n)) return true;
    }
    return false;
  }
  bool zawiera_wyscielona(std::string_view nazwa) const {
    return zawiera_wyscielona(nazwa, skrot_wyscielonej(nazwa));
  }

  // Calls f(name) for each name, in no order.
  template <class F>
  void dla_kazdej(F&& f) const {
    const unsigned char* p = arena.get();
    const unsigned char* const koniec = arena.get() + poczatki.back();
    while (p < koniec) f(wpis(p));
  }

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

  // The product's two halves folded together: every bit of each input
  // moves every bit of the result, which no plain multiply does (its low
  // half hangs on the inputs' low bits only).
  static std::uint64_t mum(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
    __extension__ using u128 = unsigned __int128;
    const u128 r = static_cast<u128>(a) * b;
    return static_cast<std::uint64_t>(r) ^ static_cast<std::uint64_t>(r >> 64);
#else
    const std::uint64_t al = a & 0xffffffffu, ah = a >> 32, bl = b & 0xffffffffu, bh = b >> 32;
    const std::uint64_t ll = al * bl, lh = al * bh, hl = ah * bl, hh = ah * bh;
    const std::uint64_t srodek = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
    return ((srodek << 32) | (ll & 0xffffffffu)) ^ (hh + (lh >> 32) + (hl >> 32) + (srodek >> 32));
#endif
  }

  // Eight bytes at a time, each word taken into the state by a multiply
  // whose halves are folded; the last word, masked, with the length. Keyed,
  // so that names that share a bucket in one run do not in the next.
  static std::uint64_t skrot(const Klucze& k, const char* p, std::size_t n, bool wyscielony) {
    std::uint64_t h = k.k0;
    std::size_t i = 0;
    for (; n - i > 8; i += 8) h = mum(slowa::slowo(p + i) ^ k.k1, h ^ k.k2);
    const std::size_t reszta = n - i;  // 1 to 8
    std::uint64_t t = 0;
#ifdef NPC_CHECK_SLOWAMI
    if (wyscielony) {
      t = slowa::slowo(p + i) & (~std::uint64_t{0} >> (8 * (8 - reszta)));
    } else {
      std::memcpy(&t, p + i, reszta);
    }
#else
    (void)wyscielony;
    std::memcpy(&t, p + i, reszta);
#endif
    return mum(t ^ k.k2, h ^ n ^ k.k1);
  }

  // Whether the n bytes at a and b are the same; both padded.
  static bool rowne(const char* a, const char* b, std::size_t n) {
#ifdef NPC_CHECK_SLOWAMI
    std::size_t i = 0;
    for (; n - i > 8; i += 8) {
      if (slowa::slowo(a + i) != slowa::slowo(b + i)) return false;
    }
    const std::uint64_t roznica = slowa::slowo(a + i) ^ slowa::slowo(b + i);
    return (roznica & (~std::uint64_t{0} >> (8 * (8 - (n - i))))) == 0;
#else
    return std::memcmp(a, b, n) == 0;
#endif
  }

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

  Klucze klucze{};
  // Bucket b holds the entries at arena[poczatki[b] .. poczatki[b + 1]):
  // each a name's length, seven bits a byte, then its bytes. The arena is
  // padded.
  std::vector<std::uint64_t> poczatki;
  std::unique_ptr<unsigned char[]> arena;
  std::uint64_t maska = 0;
  std::size_t ile_nazw = 0;
  std::size_t najdluzsza_skladana;
};

#endif  // NPC_CHECK_KOMENDY_H_
