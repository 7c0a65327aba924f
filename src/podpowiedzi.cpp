// Podpowiedzi: the unknown names counted, and the hints written after the report.

#include "podpowiedzi.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "brak_pamieci.h"
#include "cechy.h"
#include "komendy.h"
#include "komunikaty.h"
#include "sugestie.h"
#include "szybko/skroty.h"
#include "znaki.h"

namespace {

// Room for one more in `v`, made now, growing as push_back would, so that
// the push_back after it cannot throw.
template <class T>
void miejsce_na_jeszcze(std::vector<T>& v) {
  if (v.size() == v.capacity()) v.reserve(2 * v.size() + 16);
}

}  // namespace

void Podpowiedzi::plik(std::string_view sciezka, const dysk::Tozsamosc& ktory, dysk::Odczyt nazwy) {
  biezaca_ = sciezka;
  odczyt_biezacej_ = nazwy;
  odczyt_tekstu_ = dysk::Odczyt::kWgBajtow;
  biezaca_zapisana_ = false;
  ++nr_pliku_;
  powtorka_ = false;
  if (!ktory.znana) return;
  const std::pair<std::uint64_t, std::uint64_t> klucz(ktory.urzadzenie, ktory.wezel);
  // Without memory for it, counted as a file of its own.
  bez_bledu([&] {
    if (pliki_.count(klucz) != 0) {
      powtorka_ = true;
    } else if (pliki_.size() < kNajwiecejPlikow) {
      pliki_.insert(klucz);
    }
  });
}

void Podpowiedzi::zlicz(std::string_view komenda, std::uint64_t skrot, std::int64_t nr) {
  ++linii_;
  const std::string_view poczatek = komenda.substr(0, kNajdluzsza);
  if (maska_tablicy_ != 0) {  // a table was made
    const std::size_t maska = maska_tablicy_;
    for (std::size_t s = skrot & maska; tablica_[s] >= 0; s = (s + 1) & maska) {
      const std::size_t i = static_cast<std::size_t>(tablica_[s]);
      Wpis& w = wpisy_[i];
      if (w.skrot == skrot && w.dlugosc == komenda.size() &&
          skroty::rowne_bajty(w.nazwa.data(), poczatek.data(), poczatek.size())) {
        ++w.linie;
        // A file checked before holds the same names again: its lines
        // count, the file does not.
        if (w.ostatni_plik != nr_pliku_ && !powtorka_) ++w.pliki;
        w.ostatni_plik = nr_pliku_;
        if (!kopiec_.empty()) w_dol(w.w_kopcu);
        return;
      }
    }
  }
  const bool policzona = bez_bledu([&] {
    if (wpisy_.size() < kNajwiecejNazw) {
      dodaj(komenda, skrot, nr);
    } else {
      zastap(komenda, skrot, nr);
    }
  });
  if (!policzona) niepoliczone_ = true;
}

std::size_t Podpowiedzi::koszt_biezacej() const {
  // As much of the path as a diagnostic shows, and one byte to tell that
  // more followed.
  return biezaca_zapisana_ ? 0 : std::min(biezaca_.size(), komunikat::kNajdluzszaSciezka + 1);
}

void Podpowiedzi::zapisz_biezaca() {
  if (biezaca_zapisana_) return;
  const std::string_view zapis = biezaca_.substr(0, koszt_biezacej());
  if (!wolne_.empty()) {
    sciezki_[wolne_.back()].assign(zapis);
    sciezka_biezacej_ = wolne_.back();
    wolne_.pop_back();
  } else {
    miejsce_na_jeszcze(uzycia_);
    sciezki_.emplace_back(zapis);
    uzycia_.push_back(0);
    sciezka_biezacej_ = static_cast<std::uint32_t>(sciezki_.size() - 1);
  }
  bajty_ += zapis.size();
  biezaca_zapisana_ = true;
}

bool Podpowiedzi::sciezka_sie_miesci() const {
  return bajty_ + koszt_biezacej() <= kNajwiecejBajtow;
}

void Podpowiedzi::przypisz_biezaca(Wpis& w) {
  w.odczyt_sciezki = odczyt_biezacej_;
  w.odczyt_nazwy = odczyt_tekstu_;
  if (sciezka_sie_miesci()) {
    zapisz_biezaca();
    w.sciezka = sciezka_biezacej_;
    ++uzycia_[sciezka_biezacej_];
  } else {
    w.sciezka = kBezSciezki;
  }
}

void Podpowiedzi::dodaj(std::string_view komenda, std::uint64_t skrot, std::int64_t nr) {
  const std::string_view poczatek = komenda.substr(0, kNajdluzsza);
  if (2 * (wpisy_.size() + 1) > tablica_.size()) {
    // Twice as large, every entry placed again.
    std::vector<std::int32_t> nowa(std::max<std::size_t>(64, 2 * tablica_.size()), -1);
    tablica_.swap(nowa);
    maska_tablicy_ = tablica_.size() - 1;
    for (std::size_t i = 0; i < wpisy_.size(); ++i) wstaw(i);
  }
  miejsce_na_jeszcze(wpisy_);
  Wpis w;
  w.nazwa.assign(poczatek);
  przypisz_biezaca(w);
  // Nothing below throws.
  w.skrot = skrot;
  w.dlugosc = komenda.size();
  w.linie = 1;
  w.pliki = 1;
  w.ostatni_plik = nr_pliku_;
  w.kolejny = kolejny_++;
  w.nr = nr;
  wpisy_.push_back(std::move(w));
  wstaw(wpisy_.size() - 1);
}

// Space-Saving: the least frequent name gives its place, and its count, to
// the new one, whose count then includes what the old one's was.
void Podpowiedzi::zastap(std::string_view komenda, std::uint64_t skrot, std::int64_t nr) {
  if (kopiec_.empty()) {
    std::vector<std::uint32_t> k(wpisy_.size());
    for (std::size_t i = 0; i < k.size(); ++i) {
      k[i] = static_cast<std::uint32_t>(i);
      wpisy_[i].w_kopcu = static_cast<std::uint32_t>(i);
    }
    kopiec_.swap(k);
    for (std::size_t i = kopiec_.size() / 2; i-- > 0;) w_dol(i);
  }
  const std::size_t i = kopiec_[0];
  Wpis& w = wpisy_[i];
  const std::string_view poczatek = komenda.substr(0, kNajdluzsza);
  // Its path is given back with it, when no other name uses it.
  const std::uint32_t stara = w.sciezka;
  const bool ma = stara != kBezSciezki;
  const bool zwolnij =
      ma && uzycia_[stara] == 1 && !(biezaca_zapisana_ && stara == sciezka_biezacej_);
  miejsce_na_jeszcze(wolne_);
  std::string nazwa(poczatek);
  // Nothing below throws but przypisz_biezaca, which comes after the path
  // given back has made its room.
  if (ma) --uzycia_[stara];
  if (zwolnij) {
    bajty_ -= sciezki_[stara].size();
    sciezki_[stara] = std::string();
    wolne_.push_back(stara);
  }
  usun(i);
  w.nazwa.swap(nazwa);
  if (!bez_bledu([&] { przypisz_biezaca(w); })) w.sciezka = kBezSciezki;
  w.zawyzone = w.linie;
  w.linie += 1;
  w.skrot = skrot;
  w.dlugosc = komenda.size();
  w.pliki = 1;
  w.ostatni_plik = nr_pliku_;
  w.kolejny = kolejny_++;
  w.nr = nr;
  wstaw(i);
  w_dol(w.w_kopcu);
  niepoliczone_ = true;
}

// The open-addressed table of names: entry i placed at its hash or after.
void Podpowiedzi::wstaw(std::size_t i) {
  const std::size_t maska = tablica_.size() - 1;
  std::size_t s = wpisy_[i].skrot & maska;
  while (tablica_[s] >= 0) s = (s + 1) & maska;
  tablica_[s] = static_cast<std::int32_t>(i);
}

// Entry i out of the table; the entries after it in its run moved back, so
// that every search still finds its own.
void Podpowiedzi::usun(std::size_t i) {
  const std::size_t maska = tablica_.size() - 1;
  std::size_t s = wpisy_[i].skrot & maska;
  while (tablica_[s] != static_cast<std::int32_t>(i)) s = (s + 1) & maska;
  for (std::size_t j = (s + 1) & maska; tablica_[j] >= 0; j = (j + 1) & maska) {
    const std::size_t dom = wpisy_[static_cast<std::size_t>(tablica_[j])].skrot & maska;
    // j's entry may move to s when its home is not within (s, j].
    if (((j - dom) & maska) >= ((j - s) & maska)) {
      tablica_[s] = tablica_[j];
      s = j;
    }
  }
  tablica_[s] = -1;
}

bool Podpowiedzi::mniejszy(std::size_t a, std::size_t b) const {
  return wpisy_[a].linie < wpisy_[b].linie;
}

// The heap's entry at `miejsce`, whose count grew, moved down past those
// less frequent.
void Podpowiedzi::w_dol(std::size_t miejsce) {
  const std::size_t n = kopiec_.size();
  const std::uint32_t ten = kopiec_[miejsce];
  for (;;) {
    std::size_t dziecko = 2 * miejsce + 1;
    if (dziecko >= n) break;
    if (dziecko + 1 < n && mniejszy(kopiec_[dziecko + 1], kopiec_[dziecko])) ++dziecko;
    if (!mniejszy(kopiec_[dziecko], ten)) break;
    kopiec_[miejsce] = kopiec_[dziecko];
    wpisy_[kopiec_[miejsce]].w_kopcu = static_cast<std::uint32_t>(miejsce);
    miejsce = dziecko;
  }
  kopiec_[miejsce] = ten;
  wpisy_[ten].w_kopcu = static_cast<std::uint32_t>(miejsce);
}

std::vector<std::string> Podpowiedzi::linie(const ListaKomend& znane,
                                            std::uint64_t* praca_dla_testow,
                                            std::uint64_t* kroki_dla_testow) const {
  std::vector<std::string> wynik;
  if (praca_dla_testow != nullptr) *praca_dla_testow = 0;
  if (kroki_dla_testow != nullptr) *kroki_dla_testow = 0;
  if (linii_ == 0) return wynik;
  // Most frequent first, by the lines each name is sure to be on; of equal
  // counts, the first met first.
  const auto pewne = [&](std::size_t i) { return wpisy_[i].linie - wpisy_[i].zawyzone; };
  const std::vector<std::size_t> kolejnosc = najczestsze(
      wpisy_.size(), kPokazanych, pewne, [&](std::size_t i) { return wpisy_[i].kolejny; });
  const std::size_t k = kolejnosc.size();

  // What each name shown was probably meant to be.
  Sugestie sugestie(znane);
  for (std::size_t j = 0; j < k; ++j) {
    const Wpis& w = wpisy_[kolejnosc[j]];
    sugestie.dodaj(w.nazwa, w.dlugosc);
  }
  sugestie.szukaj();

  std::uint64_t pokazane = 0;
  std::size_t uciete = 0;
  for (std::size_t j = 0; j < k; ++j) {
    const Wpis& w = wpisy_[kolejnosc[j]];
    const Sugestie::Wynik s = sugestie.wynik(j);
    if (praca_dla_testow != nullptr) *praca_dla_testow += s.praca;
    if (s.ucieta) ++uciete;
    const std::uint64_t linie = pewne(kolejnosc[j]);
    komunikat::Nieznana opis;
    if (w.sciezka != kBezSciezki) opis.sciezka = sciezki_[w.sciezka];
    opis.nr = w.nr;
    opis.nazwa = w.nazwa;
    opis.ucieta = w.dlugosc > kNajdluzsza;
    opis.linie = linie;
    opis.pliki = w.pliki;
    opis.co_najmniej = w.zawyzone > 0;
    opis.propozycja = s.propozycja;
    opis.roznica = s.roznica;
    opis.odczyt_sciezki = w.odczyt_sciezki;
    opis.odczyt_nazwy = w.odczyt_nazwy;
    wynik.push_back(komunikat::nieznana(opis));
    pokazane += linie;
  }
  if (kroki_dla_testow != nullptr) *kroki_dla_testow = sugestie.kroki_kluczy();
  if (uciete > 0) wynik.push_back(komunikat::bez_propozycji(uciete));
  if (wpisy_.size() > k || niepoliczone_) {
    wynik.push_back(
        komunikat::wiecej_nieznanych(wpisy_.size() - k, linii_ - pokazane, niepoliczone_));
  }
  return wynik;
}
