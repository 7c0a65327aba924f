#include "podpowiedzi.h"

#include <algorithm>
#include <new>

#include "komendy.h"
#include "komunikaty.h"

void Podpowiedzi::plik(std::string_view sciezka) {
  biezaca = sciezka;
  biezaca_zapisana = false;
  ++nr_pliku;
}

void Podpowiedzi::nieznana(std::string_view komenda, std::uint64_t skrot, std::int64_t nr) {
  ++linii;
  const std::string_view poczatek = komenda.substr(0, kNajdluzsza);
  if (!tablica.empty()) {
    const std::size_t maska = tablica.size() - 1;
    for (std::size_t s = skrot & maska; tablica[s] >= 0; s = (s + 1) & maska) {
      Wpis& w = wpisy[static_cast<std::size_t>(tablica[s])];
      if (w.skrot == skrot && w.dlugosc == komenda.size() && w.nazwa == poczatek) {
        ++w.linie;
        if (w.ostatni_plik != nr_pliku) {
          ++w.pliki;
          w.ostatni_plik = nr_pliku;
        }
        return;
      }
    }
  }
  if (niepoliczone && wpisy.size() >= kNajwiecejNazw) return;
  try {
    if (!dodaj(komenda, skrot, nr)) niepoliczone = true;
  } catch (const std::bad_alloc&) {
    niepoliczone = true;
  }
}

bool Podpowiedzi::dodaj(std::string_view komenda, std::uint64_t skrot, std::int64_t nr) {
  const std::string_view poczatek = komenda.substr(0, kNajdluzsza);
  std::size_t koszt = poczatek.size() + (biezaca_zapisana ? 0 : biezaca.size());
  if (wpisy.size() >= kNajwiecejNazw || bajty + koszt > kNajwiecejBajtow) return false;
  if (2 * (wpisy.size() + 1) > tablica.size()) {
    // Twice as large, every entry placed again.
    std::vector<std::int32_t> nowa(std::max<std::size_t>(64, 2 * tablica.size()), -1);
    const std::size_t maska = nowa.size() - 1;
    for (std::size_t i = 0; i < wpisy.size(); ++i) {
      std::size_t s = wpisy[i].skrot & maska;
      while (nowa[s] >= 0) s = (s + 1) & maska;
      nowa[s] = static_cast<std::int32_t>(i);
    }
    tablica = std::move(nowa);
  }
  if (!biezaca_zapisana) {
    sciezki.emplace_back(biezaca);
    biezaca_zapisana = true;
  }
  Wpis w;
  w.skrot = skrot;
  w.dlugosc = komenda.size();
  w.nazwa.assign(poczatek);
  w.linie = 1;
  w.pliki = 1;
  w.ostatni_plik = nr_pliku;
  w.nr = nr;
  w.sciezka = static_cast<std::uint32_t>(sciezki.size() - 1);
  wpisy.push_back(std::move(w));
  bajty += koszt;
  const std::size_t maska = tablica.size() - 1;
  std::size_t s = skrot & maska;
  while (tablica[s] >= 0) s = (s + 1) & maska;
  tablica[s] = static_cast<std::int32_t>(wpisy.size() - 1);
  return true;
}

std::size_t Podpowiedzi::odleglosc(std::string_view a, std::string_view b, std::size_t limit) {
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  const std::size_t za_duzo = limit + 1;
  if ((n > m ? n - m : m - n) > limit) return za_duzo;
  // Three rows of the table of edits between the prefixes (two back, for a
  // swap of neighbours), and in each only the cells within `limit` of the
  // diagonal: any other is more than `limit` already. The rest count as
  // za_duzo.
  // On the stack for the names hints compare (at most kNajdluzsza bytes).
  constexpr std::size_t kNaStosie = kNajdluzsza + 8;
  std::size_t stos[3 * kNaStosie];
  std::vector<std::size_t> sterta;
  std::size_t* dwa = stos;
  if (m + 1 > kNaStosie) {
    sterta.resize(3 * (m + 1));
    dwa = sterta.data();
  }
  std::fill(dwa, dwa + 3 * (m + 1), za_duzo);
  std::size_t* jeden = dwa + (m + 1);
  std::size_t* teraz = jeden + (m + 1);
  for (std::size_t j = 0; j <= std::min(m, limit); ++j) jeden[j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    const std::size_t od = i > limit ? i - limit : 1;
    const std::size_t do_ = std::min(m, i + limit);
    teraz[0] = i <= limit ? i : za_duzo;
    if (od > 1) teraz[od - 1] = za_duzo;
    std::size_t najmniej = teraz[0];
    for (std::size_t j = od; j <= do_; ++j) {
      const std::size_t inny = a[i - 1] == b[j - 1] ? 0 : 1;
      std::size_t d = std::min({jeden[j] + 1, teraz[j - 1] + 1, jeden[j - 1] + inny});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d = std::min(d, dwa[j - 2] + 1);
      }
      teraz[j] = std::min(d, za_duzo);
      najmniej = std::min(najmniej, teraz[j]);
    }
    if (do_ < m) teraz[do_ + 1] = za_duzo;
    if (najmniej > limit) return za_duzo;
    std::size_t* stary = dwa;
    dwa = jeden;
    jeden = teraz;
    teraz = stary;
  }
  return std::min(jeden[m], za_duzo);
}

namespace {

bool rowne_bez_wielkosci(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string ile(std::uint64_t n, const char* jedno, const char* wiele) {
  return std::to_string(n) + " " + (n == 1 ? jedno : wiele);
}

// Beyond this many known commands no suggestion is looked for: comparing
// 20 names with each would take a good part of a second.
constexpr std::size_t kNajwiecejZnanych = std::size_t{1} << 17;

}  // namespace

std::vector<std::string> Podpowiedzi::linie(const ListaKomend& znane) const {
  std::vector<std::string> wynik;
  if (linii == 0) return wynik;
  std::vector<std::size_t> kolejnosc(wpisy.size());
  for (std::size_t i = 0; i < kolejnosc.size(); ++i) kolejnosc[i] = i;
  const std::size_t k = std::min(kPokazanych, kolejnosc.size());
  std::partial_sort(kolejnosc.begin(), kolejnosc.begin() + static_cast<std::ptrdiff_t>(k),
                    kolejnosc.end(), [&](std::size_t a, std::size_t b) {
                      if (wpisy[a].linie != wpisy[b].linie) return wpisy[a].linie > wpisy[b].linie;
                      return a < b;
                    });

  // The closest known command to each name shown, in one walk of the list.
  struct Najblizszy {
    std::size_t odleglosc = static_cast<std::size_t>(-1);
    std::size_t ile = 0;
    std::string_view nazwa;
    std::size_t ile_wielkosc = 0;
    std::string_view nazwa_wielkosc;
  };
  std::vector<Najblizszy> najblizsze(k);
  if (znane.ile() <= kNajwiecejZnanych) {
    znane.dla_kazdej([&](std::string_view z) {
      for (std::size_t j = 0; j < k; ++j) {
        const Wpis& w = wpisy[kolejnosc[j]];
        if (w.dlugosc > kNajdluzsza) continue;
        Najblizszy& n = najblizsze[j];
        if (rowne_bez_wielkosci(w.nazwa, z)) {
          ++n.ile_wielkosc;
          n.nazwa_wielkosc = z;
          continue;
        }
        const std::size_t limit = std::min(prog(w.nazwa.size()), n.odleglosc);
        const std::size_t d = odleglosc(w.nazwa, z, limit);
        if (d > limit) continue;
        if (d < n.odleglosc) {
          n.odleglosc = d;
          n.ile = 0;
          n.nazwa = z;
        }
        ++n.ile;
      }
    });
  }

  std::uint64_t pokazane = 0;
  for (std::size_t j = 0; j < k; ++j) {
    const Wpis& w = wpisy[kolejnosc[j]];
    const Najblizszy& n = najblizsze[j];
    std::string l = komunikat::sciezka(sciezki[w.sciezka]) + ":" + std::to_string(w.nr) +
                    ": unknown command " + komunikat::cytat(w.nazwa, w.dlugosc > kNajdluzsza) +
                    " (" + ile(w.linie, "line", "lines") + " in " + ile(w.pliki, "file", "files") +
                    ")";
    std::string_view propozycja;
    if (n.ile_wielkosc == 1) {
      propozycja = n.nazwa_wielkosc;
    } else if (n.ile_wielkosc == 0 && n.ile == 1) {
      propozycja = n.nazwa;
    }
    if (!propozycja.empty()) l += "; did you mean " + komunikat::cytat(propozycja) + "?";
    wynik.push_back(std::move(l));
    pokazane += w.linie;
  }
  if (wpisy.size() > k || niepoliczone) {
    const std::uint64_t reszta = wpisy.size() - k;
    std::string l = niepoliczone
                        ? "at least " + ile(reszta, "more unknown command", "more unknown commands")
                        : ile(reszta, "more unknown command", "more unknown commands");
    l += " on " + ile(linii - pokazane, "line", "lines");
    if (niepoliczone) l += " (too many to count one by one)";
    l += "; the report lists every one";
    wynik.push_back(std::move(l));
  }
  return wynik;
}
