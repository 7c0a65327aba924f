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

const Blad kZmieniony{Powod::kZmieniony};

// A name's entry: its length, seven bits a byte, the low ones first and a
// top bit on every byte but the last, then its bytes. As many bytes as the
// name and the space after it take in the file, for names under 128 bytes.
std::uint64_t dlugosc_wpisu(std::uint64_t dl) {
  std::uint64_t n = 1;
  for (std::uint64_t d = dl; d >= 0x80; d >>= 7) ++n;
  return n + dl;
}

std::uint64_t zapisz_dlugosc(unsigned char* p, std::uint64_t dl) {
  std::uint64_t n = 0;
  for (; dl >= 0x80; dl >>= 7) p[n++] = static_cast<unsigned char>(dl | 0x80);
  p[n++] = static_cast<unsigned char>(dl);
  return n;
}

}  // namespace

// The hash of a name fed in pieces, equal to skrot of the name whole.
class ListaKomend::Skrot {
 public:
  explicit Skrot(const Klucze& k) : k(k), h(k.k0) {}
  void dodaj(std::string_view c) {
    dlugosc += c.size();
    while (!c.empty()) {
      if (w_buforze == 8) {
        h = skroty::mum(slowa::slowo(bufor) ^ k.k1, h ^ k.k2);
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
    return skroty::mum(t ^ k.k2, h ^ dlugosc ^ k.k1);
  }

 private:
  Klucze k;
  std::uint64_t h;
  std::uint64_t dlugosc = 0;
  char bufor[8] = {};
  std::size_t w_buforze = 0;
};

ListaKomend::ListaKomend(std::size_t najdluzsza)
    : najdluzsza_skladana(najdluzsza > 0 ? najdluzsza : 1) {
  oproznij();
  std::uint64_t ziarno = ziarno_przebiegu();
  klucze.k0 = splitmix(ziarno);
  klucze.k1 = splitmix(ziarno);
  klucze.k2 = splitmix(ziarno);
  std::uint32_t k[8];
  for (std::uint32_t& x : k) x = static_cast<std::uint32_t>(splitmix(ziarno));
  klucze_nh = skroty::klucze_nh(k);
  mnoznik = splitmix(ziarno) | 1;
}

void ListaKomend::oproznij() {
  arena.reset(new unsigned char[slowa::kZapas]());
  poczatki.assign(17, 0);
  maska = 15;
  krotkie.reset();
  indeks.reset();
  maska_szybkiej = 0;
  ile_nazw = 0;
}

const unsigned char* ListaKomend::dalsza_dlugosc(const unsigned char* p, std::uint64_t& dl) {
  dl &= 0x7f;
  for (int przesuniecie = 7;; przesuniecie += 7) {
    const unsigned char c = *p++;
    dl |= static_cast<std::uint64_t>(c & 0x7f) << przesuniecie;
    if (c < 0x80) return p;
  }
}

std::size_t ListaKomend::najdluzszy_kubelek() const {
  std::size_t najwiecej = 0;
  for (std::size_t b = 0; b + 1 < poczatki.size(); ++b) {
    std::size_t ile = 0;
    for (const unsigned char* p = arena.get() + poczatki[b]; p < arena.get() + poczatki[b + 1];) {
      wpis(p);
      ++ile;
    }
    najwiecej = std::max(najwiecej, ile);
  }
  return najwiecej;
}

std::size_t ListaKomend::najdluzsze_szukanie() const {
  std::size_t najwiecej = 0;
  if (!indeks) return 0;
  dla_kazdej([&](std::string_view nazwa) {
    if (nazwa.size() > kKrotka) return;
    Slot s;
    skroty::jako_slot(nazwa.data(), nazwa.size(), s);
    std::size_t ile = 1;
    for (std::uint64_t i = skrot_slotu(s); !skroty::rowne(krotkie[indeks[i] - 1], s);
         i = (i + 1) & maska_szybkiej) {
      ++ile;
    }
    najwiecej = std::max(najwiecej, ile);
  });
  return najwiecej;
}

// Of a list of n short names, the index has the least power of two at or
// above 4n places, at least 16: at most 2 MB, and 4 MB of names.
void ListaKomend::zbuduj_szybka() {
  std::size_t krotkich = 0;
  dla_kazdej([&](std::string_view nazwa) { krotkich += nazwa.size() <= kKrotka; });
  if (krotkich > kNajwiecejKrotkich) return;
  unsigned bitow = 4;
  while ((std::size_t{1} << bitow) < 4 * krotkich) ++bitow;
  const std::size_t miejsc = std::size_t{1} << bitow;
  std::unique_ptr<Slot[]> k(new Slot[std::max<std::size_t>(krotkich, 1)]);
  std::unique_ptr<std::uint32_t[]> ix(new std::uint32_t[miejsc]());
  const std::uint64_t m = miejsc - 1;
  przesuniecie = 64 - bitow;
  std::uint32_t nr = 0;
  dla_kazdej([&](std::string_view nazwa) {
    if (nazwa.size() > kKrotka) return;
    skroty::jako_slot(nazwa.data(), nazwa.size(), k[nr]);  // the arena is padded
    std::uint64_t i = skrot_slotu(k[nr]);
    while (ix[i] != 0) i = (i + 1) & m;
    ix[i] = ++nr;
  });
  krotkie = std::move(k);
  indeks = std::move(ix);
  maska_szybkiej = m;
}

bool ListaKomend::wczytaj(Czytnik& plik, Blad& blad) {
  oproznij();

  // 1. How many names, and how many bytes they take with their lengths.
  std::uint64_t nazw = 0;
  std::uint64_t bajtow = 0;
  std::uint64_t dl = 0;
  if (!przejdz(
          plik, blad, [&](std::string_view c) { dl += c.size(); },
          [&] {
            ++nazw;
            bajtow += dlugosc_wpisu(dl);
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
  struct Olbrzym {
    std::uint64_t skrot;
    std::uint64_t dl;
  };
  std::vector<Olbrzym> olbrzymy;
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
              pocz[(h & m) + 1] += dlugosc_wpisu(dl);
              if (dl > najdluzsza_skladana) olbrzymy.push_back({h, dl});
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
  std::unique_ptr<unsigned char[]> a(new unsigned char[bajtow + slowa::kZapas]);
  std::memset(a.get() + bajtow, 0, slowa::kZapas);
  std::vector<std::uint64_t> wyp(pocz.begin(), pocz.end() - 1);  // where each bucket goes on
  const auto jest = [&](std::uint64_t b, const unsigned char* nazwa, std::size_t n) {
    for (const unsigned char* p = a.get() + pocz[b]; p < a.get() + wyp[b];) {
      const std::string_view w = wpis(p);
      if (w.size() == n && std::memcmp(w.data(), nazwa, n) == 0) return true;
    }
    return false;
  };
  if (!plik.przewin(blad)) return false;
  std::string skladana;
  std::size_t ile = 0;
  bool zmieniony = false;
  bool olbrzym = false;  // the name is being written straight into place
  std::uint64_t b_olbrzyma = 0;
  std::uint64_t poczatek_olbrzyma = 0;  // where its bytes start
  std::uint64_t koniec_olbrzyma = 0;
  std::uint64_t kursor = 0;
  std::size_t nr_olbrzyma = 0;
  const auto pisz = [&](std::string_view c) {
    if (kursor + c.size() > koniec_olbrzyma) {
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
          // Its length, from the second pass, goes first.
          const Olbrzym& o = olbrzymy[nr_olbrzyma];
          olbrzym = true;
          b_olbrzyma = o.skrot & m;
          kursor = wyp[b_olbrzyma];
          if (kursor + dlugosc_wpisu(o.dl) > pocz[b_olbrzyma + 1]) {
            zmieniony = true;
            return;
          }
          poczatek_olbrzyma = kursor + zapisz_dlugosc(a.get() + kursor, o.dl);
          kursor = poczatek_olbrzyma;
          koniec_olbrzyma = poczatek_olbrzyma + o.dl;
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
          const unsigned char* nazwa = a.get() + poczatek_olbrzyma;
          const std::size_t n = static_cast<std::size_t>(kursor - poczatek_olbrzyma);
          if (kursor != koniec_olbrzyma ||
              skroty::skrot(klucze, reinterpret_cast<const char*>(nazwa), n, false) !=
                  olbrzymy[nr_olbrzyma++].skrot) {
            zmieniony = true;
            return;
          }
          if (!jest(b, nazwa, n)) {
            wyp[b] = kursor;
            ++ile;
          }
          return;
        }
        const std::size_t n = skladana.size();
        const std::uint64_t b = skroty::skrot(klucze, skladana.data(), n, false) & m;
        if (!jest(b, reinterpret_cast<const unsigned char*>(skladana.data()), n)) {
          if (wyp[b] + dlugosc_wpisu(n) > pocz[b + 1]) {
            zmieniony = true;
            return;
          }
          wyp[b] += zapisz_dlugosc(a.get() + wyp[b], n);
          std::memcpy(a.get() + wyp[b], skladana.data(), n);
          wyp[b] += n;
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
  std::memset(a.get() + w, 0, slowa::kZapas);
  if (w + (std::uint64_t{16} << 20) < bajtow) {
    std::unique_ptr<unsigned char[]> mniejsza(new unsigned char[w + slowa::kZapas]);
    std::memcpy(mniejsza.get(), a.get(), w + slowa::kZapas);
    a = std::move(mniejsza);
  }
  arena = std::move(a);
  poczatki = std::move(pocz);
  maska = m;
  ile_nazw = ile;
  zbuduj_szybka();
  return true;
}
