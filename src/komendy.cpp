// ListaKomend: the set of valid command names, and its lookups.

#include "komendy.h"

#include <chrono>
#include <cstring>
#include <string>
#include <utility>

#include "czytnik.h"
#include "szybko/lista.h"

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
  explicit Skrot(const Klucze& k) : k_(k), h_(k.k0) {}
  void dodaj(std::string_view c) {
    while (!c.empty()) {
      // The first sixteen bytes wait until it is known whether more follow.
      if (dlugosc_ < 16) {
        const std::size_t ile = std::min<std::size_t>(16 - dlugosc_, c.size());
        std::memcpy(poczatek_ + dlugosc_, c.data(), ile);
        dlugosc_ += ile;
        c.remove_prefix(ile);
        continue;
      }
      if (dlugosc_ == 16) {
        h_ = skroty::mum(szybko::slowo(poczatek_) ^ k_.k1, h_ ^ k_.k2);
        h_ = skroty::mum(szybko::slowo(poczatek_ + 8) ^ k_.k1, h_ ^ k_.k2);
      }
      if (w_buforze_ == 8) {
        h_ = skroty::mum(szybko::slowo(bufor_) ^ k_.k1, h_ ^ k_.k2);
        w_buforze_ = 0;
      }
      const std::size_t ile = std::min(8 - w_buforze_, c.size());
      std::memcpy(bufor_ + w_buforze_, c.data(), ile);
      w_buforze_ += ile;
      dlugosc_ += ile;
      c.remove_prefix(ile);
    }
  }
  std::uint64_t wynik() const {
    if (dlugosc_ <= 16) {
      return skroty::mum(szybko::slowo(poczatek_) ^ k_.k1,
                         szybko::slowo(poczatek_ + 8) ^ k_.k2 ^ dlugosc_);
    }
    std::uint64_t t = 0;
    std::memcpy(&t, bufor_, w_buforze_);
    return skroty::mum(t ^ k_.k2, h_ ^ dlugosc_ ^ k_.k1);
  }

 private:
  Klucze k_;
  std::uint64_t h_;
  std::uint64_t dlugosc_ = 0;
  char poczatek_[16] = {};
  char bufor_[8] = {};
  std::size_t w_buforze_ = 0;
};

ListaKomend::ListaKomend(std::size_t najdluzsza)
    : najdluzsza_skladana_(najdluzsza > 0 ? najdluzsza : 1) {
  oproznij();
  ziarno_ = ziarno_przebiegu();
  klucze_.k0 = splitmix(ziarno_);
  klucze_.k1 = splitmix(ziarno_);
  klucze_.k2 = splitmix(ziarno_);
  klucz_tablice();
}

void ListaKomend::klucz_tablice() {
  std::uint32_t k[8];
  for (std::uint32_t& x : k) x = static_cast<std::uint32_t>(splitmix(ziarno_));
  klucze_nh_ = skroty::klucze_nh(k);
  mnoznik_ = splitmix(ziarno_) | 1;
}

void ListaKomend::oproznij() {
  arena_.reset(new unsigned char[Wyscielony::kZapas]());
  poczatki_.assign(17, 0);
  maska_ = 15;
  szesnastki_ = Tablica<skroty::Szesnastka>();
  trzydziestki_ = Tablica<Slot>();
  ile_nazw_ = 0;
}

const unsigned char* ListaKomend::dalsza_dlugosc(const unsigned char* p, std::uint64_t& dl) {
  dl &= 0x7f;
  for (int przesuniecie = 7;; przesuniecie += 7) {
    const unsigned char c = *p++;
    dl |= static_cast<std::uint64_t>(c & 0x7f) << przesuniecie;
    if (c < 0x80) return p;
  }
}

bool ListaKomend::w_kubelkach(Wyscielony nazwa) const {
  const std::size_t n = nazwa.size();
  const std::size_t b = static_cast<std::size_t>(skrot(nazwa) & maska_);
  const unsigned char* p = arena_.get() + poczatki_[b];
  const unsigned char* const koniec = arena_.get() + poczatki_[b + 1];
  while (p < koniec) {
    const std::string_view w = wpis(p);
    if (w.size() == n && skroty::rowne_wyscielone(w.data(), nazwa.data(), n)) return true;
  }
  return false;
}

std::size_t ListaKomend::najdluzszy_kubelek() const {
  std::size_t najwiecej = 0;
  for (std::size_t b = 0; b + 1 < poczatki_.size(); ++b) {
    std::size_t ile = 0;
    for (const unsigned char* p = arena_.get() + poczatki_[b];
         p < arena_.get() + poczatki_[b + 1];) {
      wpis(p);
      ++ile;
    }
    najwiecej = std::max(najwiecej, ile);
  }
  return najwiecej;
}

std::size_t ListaKomend::najdluzsze_szukanie() const {
  return std::max(szesnastki_.najdluzsze, trzydziestki_.najdluzsze);
}

namespace {

// The places of a table of n names, `rozmiar` bytes each: the least power
// of two at or above 4n, at most a quarter full, while that takes at most
// 512 KB, which the processor's nearer caches hold; else at or above 2n.
// At least 16.
unsigned bity_tablicy(std::size_t n, std::size_t rozmiar) {
  const std::size_t razy = 4 * n * rozmiar <= (std::size_t{512} << 10) ? 4 : 2;
  unsigned bitow = 4;
  while ((std::size_t{1} << bitow) < razy * n) ++bitow;
  return bitow;
}

}  // namespace

// The table has the places bity_tablicy gives: at most 4 MB, as it is
// made for at most kNajwiecejKrotkich names of sixteen bytes, or half as
// many of 32.
template <class Miejsce>
void ListaKomend::zbuduj(Tablica<Miejsce>& t, std::size_t n, std::size_t od, std::size_t do_) {
  const unsigned bitow = bity_tablicy(n, sizeof(Miejsce));
  const std::size_t miejsc = std::size_t{1} << bitow;
  if (t.miejsca == nullptr || t.maska != miejsc - 1) t.miejsca.reset(new Miejsce[miejsc]);
  std::memset(static_cast<void*>(t.miejsca.get()), 0, miejsc * sizeof(Miejsce));
  t.maska = miejsc - 1;
  t.do_ = do_;
  t.przesuniecie = 64 - bitow;
  t.najdluzsze = 0;
  dla_kazdej([&](std::string_view nazwa) {
    if (nazwa.size() < od || nazwa.size() > do_) return;
    Miejsce s;
    skroty::jako(nazwa.data(), nazwa.size(), s);  // the arena_ is padded
    std::uint64_t i = miejsce(s);
    std::size_t ile = 1;  // the places its search goes through
    for (; !skroty::pusta(t.miejsca[i]); i = (i + 1) & t.maska) ++ile;
    t.miejsca[i] = s;
    t.najdluzsze = std::max(t.najdluzsze, ile);
  });
}

void ListaKomend::zbuduj_szybkie() {
  std::size_t krotkich = 0;
  std::size_t szesnastek = 0;
  dla_kazdej([&](std::string_view nazwa) {
    krotkich += nazwa.size() <= kKrotka;
    szesnastek += nazwa.size() <= kSzesnascie;
  });
  if (krotkich > kNajwiecejKrotkich) return;
  const bool trzydziestki = krotkich - szesnastek <= kNajwiecejKrotkich / 2;
  // Names numbered alike may, with a few keys in a thousand, leave a long
  // run of taken places in a table, which every search that starts in it
  // walks: the tables are keyed anew then, a few times at most.
  for (int proba = 0; proba < kProbKluczy; ++proba) {
    if (proba > 0) klucz_tablice();
    zbuduj(szesnastki_, szesnastek, 1, kSzesnascie);
    if (trzydziestki) zbuduj(trzydziestki_, krotkich - szesnastek, kSzesnascie + 1, kKrotka);
    if (najdluzsze_szukanie() <= kDobreSzukanie) break;
  }
}

// The third pass: each name into its bucket, unless the bucket has it
// already. A name of up to najdluzsza_skladana_ bytes is put together first;
// a longer one (an olbrzym) is written straight into place, where the
// second pass left room for it. Any sign that the file changed since the
// first pass (a name where none was, longer, or with another hash) marks
// the list `zmieniony`.
class ListaKomend::Ukladanie {
 public:
  Ukladanie(const ListaKomend& lista, Kubelki& k, const std::vector<Olbrzym>& olbrzymy)
      : lista_(lista), k_(k), olbrzymy_(olbrzymy), wyp_(k.pocz.begin(), k.pocz.end() - 1) {}

  // The next piece of a name.
  void czesc(std::string_view c) {
    if (zmieniony_) return;
    if (!olbrzym_) {
      if (skladana_.size() + c.size() <= lista_.najdluzsza_skladana_) {
        skladana_.append(c.data(), c.size());
        return;
      }
      zacznij_olbrzyma();
      if (zmieniony_) return;
    }
    pisz(c);
  }

  // The end of a name.
  void koniec() {
    if (zmieniony_) return;
    if (olbrzym_) {
      skoncz_olbrzyma();
    } else {
      umiesc_skladana();
    }
  }

  // Whether the pass ended as the others did.
  bool zgodne() const { return !zmieniony_ && !olbrzym_ && nr_olbrzyma_ == olbrzymy_.size(); }
  std::size_t ile() const { return ile_; }
  // Where each bucket's names end, past which its room is unused.
  const std::vector<std::uint64_t>& wypelnienie() const { return wyp_; }

 private:
  // A name too long to put together: its length, from the second pass,
  // goes first, then what was put together of it so far.
  void zacznij_olbrzyma() {
    if (nr_olbrzyma_ >= olbrzymy_.size()) {
      zmieniony_ = true;
      return;
    }
    const Olbrzym& o = olbrzymy_[nr_olbrzyma_];
    olbrzym_ = true;
    b_olbrzyma_ = o.skrot & k_.maska;
    kursor_ = wyp_[b_olbrzyma_];
    if (kursor_ + dlugosc_wpisu(o.dl) > k_.pocz[b_olbrzyma_ + 1]) {
      zmieniony_ = true;
      return;
    }
    poczatek_olbrzyma_ = kursor_ + zapisz_dlugosc(k_.arena.get() + kursor_, o.dl);
    kursor_ = poczatek_olbrzyma_;
    koniec_olbrzyma_ = poczatek_olbrzyma_ + o.dl;
    pisz(skladana_);
    skladana_.clear();
  }

  void skoncz_olbrzyma() {
    olbrzym_ = false;
    const std::uint64_t b = b_olbrzyma_;
    const unsigned char* nazwa = k_.arena.get() + poczatek_olbrzyma_;
    const std::size_t n = static_cast<std::size_t>(kursor_ - poczatek_olbrzyma_);
    if (kursor_ != koniec_olbrzyma_ ||
        skroty::skrot(lista_.klucze_, reinterpret_cast<const char*>(nazwa), n, false) !=
            olbrzymy_[nr_olbrzyma_++].skrot) {
      zmieniony_ = true;
      return;
    }
    if (!jest(b, nazwa, n)) {
      wyp_[b] = kursor_;
      ++ile_;
    }
  }

  void umiesc_skladana() {
    const std::size_t n = skladana_.size();
    const std::uint64_t b = skroty::skrot(lista_.klucze_, skladana_.data(), n, false) & k_.maska;
    if (!jest(b, reinterpret_cast<const unsigned char*>(skladana_.data()), n)) {
      if (wyp_[b] + dlugosc_wpisu(n) > k_.pocz[b + 1]) {
        zmieniony_ = true;
        return;
      }
      wyp_[b] += zapisz_dlugosc(k_.arena.get() + wyp_[b], n);
      std::memcpy(k_.arena.get() + wyp_[b], skladana_.data(), n);
      wyp_[b] += n;
      ++ile_;
    }
    skladana_.clear();
  }

  // A piece of the olbrzym, straight into place.
  void pisz(std::string_view c) {
    if (kursor_ + c.size() > koniec_olbrzyma_) {
      zmieniony_ = true;
      return;
    }
    std::memcpy(k_.arena.get() + kursor_, c.data(), c.size());
    kursor_ += c.size();
  }

  // Whether bucket b holds the name already.
  bool jest(std::uint64_t b, const unsigned char* nazwa, std::size_t n) const {
    for (const unsigned char* p = k_.arena.get() + k_.pocz[b]; p < k_.arena.get() + wyp_[b];) {
      const std::string_view w = wpis(p);
      if (w.size() == n && std::memcmp(w.data(), nazwa, n) == 0) return true;
    }
    return false;
  }

  const ListaKomend& lista_;
  Kubelki& k_;
  const std::vector<Olbrzym>& olbrzymy_;
  std::vector<std::uint64_t> wyp_;  // where each bucket goes on
  std::string skladana_;
  std::size_t ile_ = 0;
  bool zmieniony_ = false;
  bool olbrzym_ = false;  // the name is being written straight into place
  std::uint64_t b_olbrzyma_ = 0;
  std::uint64_t poczatek_olbrzyma_ = 0;  // where its bytes start
  std::uint64_t koniec_olbrzyma_ = 0;
  std::uint64_t kursor_ = 0;
  std::size_t nr_olbrzyma_ = 0;
};

// The first pass: how many names, and how many bytes they take with their
// lengths.
bool ListaKomend::policz(Czytnik& plik, Blad& blad, std::uint64_t& nazw, std::uint64_t& bajtow) {
  nazw = bajtow = 0;
  std::uint64_t dl = 0;
  return szybko::slowa_listy(
      plik, blad, [&](std::string_view c) { dl += c.size(); },
      [&] {
        ++nazw;
        bajtow += dlugosc_wpisu(dl);
        dl = 0;
      });
}

// The second pass: how many bytes each bucket takes, as where each starts.
// The names too long to be put together in memory keep their hashes, so
// that the last pass can write them straight into place.
bool ListaKomend::zmierz_kubelki(Czytnik& plik, Blad& blad, Kubelki& k,
                                 std::vector<Olbrzym>& olbrzymy) const {
  Skrot s(klucze_);
  std::uint64_t dl = 0;
  if (!szybko::slowa_listy(
          plik, blad,
          [&](std::string_view c) {
            s.dodaj(c);
            dl += c.size();
          },
          [&] {
            const std::uint64_t h = s.wynik();
            k.pocz[(h & k.maska) + 1] += dlugosc_wpisu(dl);
            if (dl > najdluzsza_skladana_) olbrzymy.push_back({h, dl});
            s = Skrot(klucze_);
            dl = 0;
          })) {
    return false;
  }
  for (std::size_t b = 1; b < k.pocz.size(); ++b) k.pocz[b] += k.pocz[b - 1];
  return true;
}

// The room kept for names given twice closed up; a list of many names
// given many times keeps only what its names take.
void ListaKomend::domknij(Kubelki& k, const std::vector<std::uint64_t>& wyp, std::uint64_t bajtow) {
  const std::size_t kubelkow = k.pocz.size() - 1;
  std::uint64_t w = 0;
  for (std::size_t b = 0; b < kubelkow; ++b) {
    const std::uint64_t dlugosc = wyp[b] - k.pocz[b];
    if (k.pocz[b] != w) std::memmove(k.arena.get() + w, k.arena.get() + k.pocz[b], dlugosc);
    k.pocz[b] = w;
    w += dlugosc;
  }
  k.pocz[kubelkow] = w;
  std::memset(k.arena.get() + w, 0, Wyscielony::kZapas);
  if (w + (std::uint64_t{16} << 20) < bajtow) {
    std::unique_ptr<unsigned char[]> mniejsza(new unsigned char[w + Wyscielony::kZapas]);
    std::memcpy(mniejsza.get(), k.arena.get(), w + Wyscielony::kZapas);
    k.arena = std::move(mniejsza);
  }
}

bool ListaKomend::wczytaj(Czytnik& plik, Blad& blad) {
  oproznij();
  std::uint64_t nazw = 0;
  std::uint64_t bajtow = 0;
  if (!policz(plik, blad, nazw, bajtow)) return false;

  std::size_t kubelkow = 16;
  while (kubelkow < 2 * nazw && kubelkow < kNajwiecejKubelkow) kubelkow *= 2;
  Kubelki k;
  k.maska = kubelkow - 1;
  k.pocz.assign(kubelkow + 1, 0);
  std::vector<Olbrzym> olbrzymy;
  if (!plik.przewin(blad) || !zmierz_kubelki(plik, blad, k, olbrzymy)) return false;
  if (k.pocz[kubelkow] != bajtow) {
    blad = kZmieniony;
    return false;
  }

  k.arena.reset(new unsigned char[bajtow + Wyscielony::kZapas]);
  std::memset(k.arena.get() + bajtow, 0, Wyscielony::kZapas);
  if (!plik.przewin(blad)) return false;
  Ukladanie ukladanie(*this, k, olbrzymy);
  if (!szybko::slowa_listy(
          plik, blad, [&](std::string_view c) { ukladanie.czesc(c); },
          [&] { ukladanie.koniec(); })) {
    return false;
  }
  if (!ukladanie.zgodne()) {
    blad = kZmieniony;
    return false;
  }
  domknij(k, ukladanie.wypelnienie(), bajtow);

  arena_ = std::move(k.arena);
  poczatki_ = std::move(k.pocz);
  maska_ = k.maska;
  ile_nazw_ = ukladanie.ile();
  zbuduj_szybkie();
  return true;
}
