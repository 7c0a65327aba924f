#include "komendy.h"

#include <chrono>
#include <cstring>
#include <string>
#include <utility>

#include "czytnik.h"
#include "slowa.h"

namespace {

// Of a list of n names, the bucket table has the least power of two at or
// above 2n buckets, at least 16, and at most this many: 4 MB, with as much
// again while the list is read.
constexpr std::size_t kNajwiecejKubelkow = std::size_t{1} << 19;

// The product's two halves folded together: every bit of each input moves
// every bit of the result, which no plain multiply does (its low half hangs
// on the inputs' low bits only).
std::uint64_t mum(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  __extension__ using u128 = unsigned __int128;
  const u128 r = static_cast<u128>(a) * b;
  return static_cast<std::uint64_t>(r) ^ static_cast<std::uint64_t>(r >> 64);
#else
  const std::uint64_t al = a & 0xffffffffu, ah = a >> 32, bl = b & 0xffffffffu, bh = b >> 32;
  const std::uint64_t ll = al * bl, lh = al * bh, hl = ah * bl, hh = ah * bh;
  const std::uint64_t srodek = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
  const std::uint64_t lo = (srodek << 32) | (ll & 0xffffffffu);
  const std::uint64_t hi = hh + (lh >> 32) + (hl >> 32) + (srodek >> 32);
  return lo ^ hi;
#endif
}

std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// What no one can know when writing a list: the moment of the run, and
// where the system put this run's stack and heap.
std::uint64_t ziarno_przebiegu() {
  int na_stosie = 0;
  const auto sterta = std::make_unique<char>();
  std::uint64_t z = static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  z ^= static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) *
       0x9e3779b97f4a7c15ull;
  z ^= static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&na_stosie)) << 7;
  z ^= static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(sterta.get())) << 19;
  return z;
}

// Walks the words of the line being read in `plik`, as split at spaces,
// in pieces: czesc(piece) for each piece of a word, koniec() after each
// word. False, with the reason, when a read failed.
template <class Czesc, class Koniec>
bool przejdz(Czytnik& plik, Blad& blad, Czesc&& czesc, Koniec&& koniec) {
  std::string_view k;
  bool w_slowie = false;
  while (plik.kawalek(k)) {
    std::size_t i = 0;
    while (i < k.size()) {
      if (k[i] == ' ') {
        if (w_slowie) koniec();
        w_slowie = false;
        ++i;
        continue;
      }
      const void* spacja = std::memchr(k.data() + i, ' ', k.size() - i);
      const std::size_t j =
          spacja != nullptr ? static_cast<std::size_t>(static_cast<const char*>(spacja) - k.data())
                            : k.size();
      czesc(k.substr(i, j - i));
      w_slowie = true;
      i = j;
    }
  }
  if (w_slowie) koniec();
  return !plik.blad(blad);
}

const Blad kZmieniony{Powod::kZmieniony, blad::Zrodlo::kBrak, 0};

}  // namespace

// The hash of a name fed in pieces, equal to skrot of the name whole.
class ListaKomend::Skrot {
 public:
  explicit Skrot(const Klucze& k) : k(k), h(k.k0) {}
  void dodaj(std::string_view c) {
    dlugosc += c.size();
    while (!c.empty()) {
      if (w_buforze == 8) {
        h = mum(slowa::slowo(bufor) ^ k.k1, h ^ k.k2);
        w_buforze = 0;
      }
      const std::size_t ile = std::min(8 - w_buforze, c.size());
      std::memcpy(bufor + w_buforze, c.data(), ile);
      w_buforze += ile;
      c.remove_prefix(ile);
    }
  }
  std::uint64_t wynik() const {
    std::uint64_t t = 0;
    std::memcpy(&t, bufor, w_buforze);
    return mum(t ^ k.k2, h ^ dlugosc ^ k.k1);
  }

 private:
  Klucze k;
  std::uint64_t h;
  std::uint64_t dlugosc = 0;
  char bufor[8] = {};
  std::size_t w_buforze = 0;
};

// Eight bytes at a time, each word taken into the state by a multiply whose
// halves are folded; the last word, masked, with the length. Keyed, so that
// names that share a bucket in one run do not in the next.
std::uint64_t ListaKomend::skrot(const Klucze& k, const char* p, std::size_t n, bool wyscielony) {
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

ListaKomend::ListaKomend(std::size_t najdluzsza)
    : najdluzsza_skladana(najdluzsza > 0 ? najdluzsza : 1) {
  oproznij();
  std::uint64_t ziarno = ziarno_przebiegu();
  klucze.k0 = splitmix(ziarno);
  klucze.k1 = splitmix(ziarno);
  klucze.k2 = splitmix(ziarno);
}

void ListaKomend::oproznij() {
  arena.reset(new char[1]);
  poczatki.assign(17, 0);
  maska = 15;
  ile_nazw = 0;
}

bool ListaKomend::szukaj(std::string_view nazwa, std::uint64_t h) const {
  const std::size_t b = static_cast<std::size_t>(h & maska);
  const char* p = arena.get() + poczatki[b];
  const char* const koniec = arena.get() + poczatki[b + 1];
  const std::size_t n = nazwa.size();
  while (p < koniec) {
    // A name holds no NUL byte: equal bytes then a NUL is equal length.
    if (static_cast<std::size_t>(koniec - p) > n && p[n] == '\0' &&
        std::memcmp(p, nazwa.data(), n) == 0) {
      return true;
    }
    p = static_cast<const char*>(std::memchr(p, '\0', static_cast<std::size_t>(koniec - p))) + 1;
  }
  return false;
}

bool ListaKomend::zawiera_wyscielona(std::string_view nazwa) const {
  if (nazwa.empty()) return false;
  return szukaj(nazwa, skrot(klucze, nazwa.data(), nazwa.size(), true));
}

bool ListaKomend::zawiera(std::string_view nazwa) const {
  if (nazwa.empty() || std::memchr(nazwa.data(), '\0', nazwa.size()) != nullptr) return false;
  return szukaj(nazwa, skrot(klucze, nazwa.data(), nazwa.size(), false));
}

std::size_t ListaKomend::najdluzszy_kubelek() const {
  std::size_t najwiecej = 0;
  for (std::size_t b = 0; b + 1 < poczatki.size(); ++b) {
    std::size_t ile = 0;
    for (std::uint64_t i = poczatki[b]; i < poczatki[b + 1]; ++i) ile += arena[i] == '\0';
    najwiecej = std::max(najwiecej, ile);
  }
  return najwiecej;
}

bool ListaKomend::wczytaj(Czytnik& plik, Blad& blad) {
  oproznij();

  // 1. How many names, and how many bytes they take with a NUL each.
  std::uint64_t nazw = 0;
  std::uint64_t bajtow = 0;
  std::uint64_t dl = 0;
  if (!przejdz(
          plik, blad, [&](std::string_view c) { dl += c.size(); },
          [&] {
            ++nazw;
            bajtow += dl + 1;
            dl = 0;
          })) {
    return false;
  }
  std::size_t kubelkow = 16;
  while (kubelkow < 2 * nazw && kubelkow < kNajwiecejKubelkow) kubelkow *= 2;
  const std::uint64_t m = kubelkow - 1;

  // 2. How many bytes each bucket takes. The names too long to be put
  // together in memory keep their hashes, so that the last pass can write
  // them straight into place.
  std::vector<std::uint64_t> pocz(kubelkow + 1, 0);
  std::vector<std::uint64_t> olbrzymy;
  if (!plik.przewin(blad)) return false;
  {
    Skrot s(klucze);
    dl = 0;
    if (!przejdz(
            plik, blad,
            [&](std::string_view c) {
              s.dodaj(c);
              dl += c.size();
            },
            [&] {
              const std::uint64_t h = s.wynik();
              pocz[(h & m) + 1] += dl + 1;
              if (dl > najdluzsza_skladana) olbrzymy.push_back(h);
              s = Skrot(klucze);
              dl = 0;
            })) {
      return false;
    }
  }
  for (std::size_t b = 1; b <= kubelkow; ++b) pocz[b] += pocz[b - 1];
  if (pocz[kubelkow] != bajtow) {
    blad = kZmieniony;
    return false;
  }

  // 3. Each name into its bucket, unless the bucket has it already.
  std::unique_ptr<char[]> a(new char[bajtow > 0 ? bajtow : 1]);
  std::vector<std::uint64_t> wyp(pocz.begin(), pocz.end() - 1);  // where each bucket goes on
  const auto jest = [&](std::uint64_t b, const char* nazwa, std::size_t n) {
    for (std::uint64_t i = pocz[b]; i < wyp[b];) {
      const char* p = a.get() + i;
      if (wyp[b] - i > n && p[n] == '\0' && std::memcmp(p, nazwa, n) == 0) return true;
      i += std::strlen(p) + 1;
    }
    return false;
  };
  if (!plik.przewin(blad)) return false;
  std::string skladana;
  std::size_t ile = 0;
  bool zmieniony = false;
  bool olbrzym = false;  // the name is being written straight into place
  std::uint64_t b_olbrzyma = 0;
  std::uint64_t kursor = 0;
  std::size_t nr_olbrzyma = 0;
  const auto pisz = [&](std::string_view c) {
    if (kursor + c.size() >= pocz[b_olbrzyma + 1]) {
      zmieniony = true;
      return;
    }
    std::memcpy(a.get() + kursor, c.data(), c.size());
    kursor += c.size();
  };
  const bool przeszedl = przejdz(
      plik, blad,
      [&](std::string_view c) {
        if (zmieniony) return;
        if (!olbrzym) {
          if (skladana.size() + c.size() <= najdluzsza_skladana) {
            skladana.append(c.data(), c.size());
            return;
          }
          if (nr_olbrzyma >= olbrzymy.size()) {
            zmieniony = true;
            return;
          }
          olbrzym = true;
          b_olbrzyma = olbrzymy[nr_olbrzyma] & m;
          kursor = wyp[b_olbrzyma];
          pisz(skladana);
          skladana.clear();
        }
        pisz(c);
      },
      [&] {
        if (zmieniony) return;
        if (olbrzym) {
          olbrzym = false;
          const std::uint64_t b = b_olbrzyma;
          const char* nazwa = a.get() + wyp[b];
          const std::size_t n = static_cast<std::size_t>(kursor - wyp[b]);
          if (skrot(klucze, nazwa, n, false) != olbrzymy[nr_olbrzyma++]) {
            zmieniony = true;
            return;
          }
          if (!jest(b, nazwa, n)) {
            a[kursor] = '\0';
            wyp[b] = kursor + 1;
            ++ile;
          }
          return;
        }
        const std::size_t n = skladana.size();
        const std::uint64_t b = skrot(klucze, skladana.data(), n, false) & m;
        if (!jest(b, skladana.data(), n)) {
          if (wyp[b] + n + 1 > pocz[b + 1]) {
            zmieniony = true;
            return;
          }
          std::memcpy(a.get() + wyp[b], skladana.data(), n);
          a[wyp[b] + n] = '\0';
          wyp[b] += n + 1;
          ++ile;
        }
        skladana.clear();
      });
  if (!przeszedl) return false;
  if (zmieniony || olbrzym || nr_olbrzyma != olbrzymy.size()) {
    blad = kZmieniony;
    return false;
  }

  // The room kept for names given twice is closed up.
  std::uint64_t w = 0;
  for (std::size_t b = 0; b < kubelkow; ++b) {
    const std::uint64_t dlugosc = wyp[b] - pocz[b];
    if (pocz[b] != w) std::memmove(a.get() + w, a.get() + pocz[b], dlugosc);
    pocz[b] = w;
    w += dlugosc;
  }
  pocz[kubelkow] = w;
  wyp = std::vector<std::uint64_t>();
  // A list of many names given many times keeps only what its names take.
  if (w + (std::uint64_t{16} << 20) < bajtow) {
    std::unique_ptr<char[]> mniejsza(new char[w > 0 ? w : 1]);
    std::memcpy(mniejsza.get(), a.get(), w);
    a = std::move(mniejsza);
  }
  arena = std::move(a);
  poczatki = std::move(pocz);
  maska = m;
  ile_nazw = ile;
  return true;
}
