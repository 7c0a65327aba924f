#include "podpowiedzi.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "brak_pamieci.h"
#include "cechy.h"
#include "komendy.h"
#include "komunikaty.h"
#include "szybko/skroty.h"
#include "znaki.h"

namespace {

// Room for one more in `v`, made now, growing as push_back would, so that
// the push_back after it cannot throw.
template <class T>
void miejsce_na_jeszcze(std::vector<T>& v) {
  if (v.size() == v.capacity()) v.reserve(2 * v.size() + 16);
}

// Which bytes a name holds, as bits of a word: a byte's bit is set when
// the byte is in the name. Bytes share bits, as a word has 64.
std::uint64_t znaki_nazwy(std::string_view nazwa) {
  std::uint64_t w = 0;
  for (const char z : nazwa) {
    const unsigned c = static_cast<unsigned char>(z);
    w |= std::uint64_t{1} << ((c + (c >> 6) * 23) & 63);
  }
  return w;
}

// How many bits of w are set.
int jedynki(std::uint64_t w) {
  w -= (w >> 1) & 0x5555555555555555ull;
  w = (w & 0x3333333333333333ull) + ((w >> 2) & 0x3333333333333333ull);
  w = (w + (w >> 4)) & 0x0f0f0f0f0f0f0f0full;
  return static_cast<int>((w * 0x0101010101010101ull) >> 56);
}

// A key's hash (FNV-1a over its code points).
std::uint64_t skrot_klucza(const char32_t* k, std::size_t n) {
  std::uint64_t h = 14695981039346656037ull;
  for (std::size_t i = 0; i < n; ++i) {
    h ^= k[i];
    h *= 1099511628211ull;
  }
  return h;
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

std::vector<std::string> Podpowiedzi::linie(const ListaKomend& znane, std::uint64_t* praca,
                                            std::uint64_t* kroki_kluczy) const {
  std::vector<std::string> wynik;
  if (praca != nullptr) *praca = 0;
  if (kroki_kluczy != nullptr) *kroki_kluczy = 0;
  if (linii_ == 0) return wynik;
  // Most frequent first, by the lines each name is sure to be on; of equal
  // counts, the first met first.
  const auto pewne = [&](std::size_t i) { return wpisy_[i].linie - wpisy_[i].zawyzone; };
  std::vector<std::size_t> kolejnosc(wpisy_.size());
  for (std::size_t i = 0; i < kolejnosc.size(); ++i) kolejnosc[i] = i;
  const std::size_t k = std::min(kPokazanych, kolejnosc.size());
  std::partial_sort(kolejnosc.begin(), kolejnosc.begin() + static_cast<std::ptrdiff_t>(k),
                    kolejnosc.end(), [&](std::size_t a, std::size_t b) {
                      if (pewne(a) != pewne(b)) return pewne(a) > pewne(b);
                      return wpisy_[a].kolejny < wpisy_[b].kolejny;
                    });

  // The closest known command to each name shown, in one walk of the list,
  // each name with its own share of work.
  struct Najblizszy {
    std::size_t odleglosc = static_cast<std::size_t>(-1);
    std::size_t ile = 0;
    std::string_view nazwa;
    // Known commands that read as it does (znaki::klucz): the same but for
    // case, invisible characters, encoding or composed letters.
    std::size_t ile_wielkosc = 0;
    std::string_view nazwa_wielkosc;
    std::u32string klucz;
    std::uint64_t skrot_klucza = 0;
    std::string widoczna;      // the name without its invisible characters
    std::string_view szukana;  // the name itself
    std::size_t prog = 0;      // Podpowiedzi::prog of it
    // The sizes of a known command that it may be one edit or a case away
    // from, outside those within `prog` of its own: its size without its
    // invisible characters; none (-1) when it has none.
    std::size_t bez_niewidocznych = static_cast<std::size_t>(-1);
    std::uint64_t praca = 0;
    bool szuka = true;
    bool ucieta = false;
    // The bytes it holds (znaki_nazwy), and whether a known command may be
    // passed by on them: when even the most work each command could take
    // leaves it short of kPraca, so that it is sure not to run out
    // whatever is passed by.
    std::uint64_t znaki = 0;
    bool po_znakach = false;
  };
  std::vector<Najblizszy> najblizsze(k);
  std::size_t szukajacych = 0;
  for (std::size_t j = 0; j < k; ++j) {
    const Wpis& w = wpisy_[kolejnosc[j]];
    Najblizszy& n = najblizsze[j];
    n.szuka = w.dlugosc <= kNajdluzsza;
    if (!n.szuka) continue;
    ++szukajacych;
    n.widoczna = znaki::bez_niewidocznych(w.nazwa);
    if (n.widoczna.size() == w.nazwa.size()) n.widoczna.clear();
    n.szukana = w.nazwa;
    n.prog = edycje::prog(w.nazwa.size());
    if (!n.widoczna.empty()) n.bez_niewidocznych = n.widoczna.size();
    n.znaki = znaki_nazwy(n.szukana);
    // A command: one unit, and at most 2 * prog + 1 cells a row of the
    // table of edits.
    const std::uint64_t najwiecej = 1 + n.szukana.size() * (2 * n.prog + 1);
    n.po_znakach = znane.ile() < kPraca / najwiecej;
  }
  // One known command against one name: what the closest so far becomes.
  // `znaki_z` is the command's znaki_nazwy, made when first asked (0 until
  // then: a name is never empty, nor are its bytes).
  const auto porownaj = [](Najblizszy& n, std::string_view z, std::uint64_t& znaki_z) {
    // Most known commands are too much longer or shorter to be close:
    // told by their sizes alone, as the checks below would tell them, none
    // of which fills a cell of the table of edits for them.
    const std::size_t limit = std::min(n.prog, n.odleglosc);
    const std::size_t dl = n.szukana.size();
    if ((z.size() > dl ? z.size() - dl : dl - z.size()) > limit &&
        z.size() != n.bez_niewidocznych) {
      return;
    }
    // An edit adds or takes away at most two of the bytes a name holds:
    // names whose bytes differ in more than twice the limit are farther
    // apart than it.
    if (n.po_znakach && znaki_z == 0) znaki_z = znaki_nazwy(z);
    std::size_t d = n.po_znakach && jedynki(n.znaki ^ znaki_z) > static_cast<int>(2 * limit)
                        ? limit + 1
                        : edycje::odleglosc(n.szukana, z, limit, &n.praca);
    // Only invisible characters between it and a known name: one edit.
    if (d > 1 && !n.widoczna.empty() && n.widoczna.size() == z.size()) {
      n.praca += z.size();
      if (n.widoczna == z) d = 1;
    }
    if (d > limit) return;
    if (d < n.odleglosc) {
      n.odleglosc = d;
      n.ile = 0;
      n.nazwa = z;
    }
    ++n.ile;
  };

  // Known commands that read as a name does, but for case, invisible
  // characters, encoding or composed letters: one walk of the list
  // whatever the number of names, each command's key hashed once, and
  // compared whole only with a name whose key hashes the same.
  std::uint64_t kroki = 0;
  {
    bool dlugosci[kNajdluzsza + 1] = {};  // of the names' keys
    std::size_t najkrotszy = kNajdluzsza + 1;
    for (Najblizszy& n : najblizsze) {
      if (!n.szuka) continue;
      n.klucz = znaki::klucz(n.szukana);
      n.skrot_klucza = skrot_klucza(n.klucz.data(), n.klucz.size());
      if (n.klucz.empty()) continue;
      dlugosci[n.klucz.size()] = true;
      najkrotszy = std::min(najkrotszy, n.klucz.size());
    }
    std::u32string bufor;
    if (najkrotszy <= kNajdluzsza) {
      znane.dla_kazdej([&](std::string_view z) {
        // A key is never longer than its name's bytes.
        ++kroki;
        if (z.size() < najkrotszy) return true;
        kroki += z.size();
        bool ascii = true;
        for (const char c : z) {
          if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
          }
        }
        // An ASCII name's key is its bytes in small letters.
        if (ascii) {
          if (z.size() > kNajdluzsza || !dlugosci[z.size()]) return true;
          bufor.resize(z.size());
          for (std::size_t i = 0; i < z.size(); ++i) {
            const char32_t c = static_cast<unsigned char>(z[i]);
            bufor[i] = c >= 'A' && c <= 'Z' ? c + 0x20 : c;
          }
        } else {
          bufor = znaki::klucz(z);
          kroki += bufor.size();
          if (bufor.empty() || bufor.size() > kNajdluzsza || !dlugosci[bufor.size()]) return true;
        }
        const std::uint64_t h = skrot_klucza(bufor.data(), bufor.size());
        for (Najblizszy& n : najblizsze) {
          if (n.skrot_klucza != h || !n.szuka || n.klucz != bufor) continue;
          kroki += bufor.size();
          ++n.ile_wielkosc;
          n.nazwa_wielkosc = z;
        }
        return true;
      });
    }
  }

  // A name that reads as a known command needs no edits.
  for (Najblizszy& n : najblizsze) {
    if (n.szuka && n.ile_wielkosc > 0) {
      n.szuka = false;
      --szukajacych;
    }
  }

  // Names sure not to run out (po_znakach) find the same closest whatever
  // the order they meet the list in, and only commands of the sizes they
  // may be near are asked: those come from the list once, by size, with
  // their bytes, and each such name goes through its own sizes. Every
  // command still counts as a unit of its work.
  std::size_t po_rozmiarach = 0;
  constexpr std::size_t kRozmiary = kNajdluzsza + 3 + 1;  // the sizes a name may be near
  bool chciane[kRozmiary] = {};
  for (Najblizszy& n : najblizsze) {
    if (!n.szuka || !n.po_znakach) continue;
    ++po_rozmiarach;
    const std::size_t dl = n.szukana.size();
    for (std::size_t r = dl > n.prog ? dl - n.prog : 0; r <= dl + n.prog; ++r) chciane[r] = true;
    if (n.bez_niewidocznych < kRozmiary) chciane[n.bez_niewidocznych] = true;
  }
  if (po_rozmiarach > 0) {
    // Where each size's commands start in `kandydaci`.
    std::size_t od[kRozmiary + 1] = {};
    znane.dla_kazdej([&](std::string_view z) {
      if (z.size() < kRozmiary && chciane[z.size()]) ++od[z.size() + 1];
    });
    for (std::size_t r = 1; r <= kRozmiary; ++r) od[r] += od[r - 1];
    struct Kandydat {
      std::string_view nazwa;
      std::uint64_t znaki;  // znaki_nazwy, 0 until asked
    };
    std::vector<Kandydat> kandydaci(od[kRozmiary]);
    std::size_t wolne[kRozmiary];
    std::copy(od, od + kRozmiary, wolne);
    znane.dla_kazdej([&](std::string_view z) {
      if (z.size() < kRozmiary && chciane[z.size()]) kandydaci[wolne[z.size()]++] = Kandydat{z, 0};
    });
    const auto rozmiar = [&](Najblizszy& n, std::size_t r) {
      for (std::size_t i = od[r]; i < od[r + 1]; ++i) {
        porownaj(n, kandydaci[i].nazwa, kandydaci[i].znaki);
      }
    };
    for (Najblizszy& n : najblizsze) {
      if (!n.szuka || !n.po_znakach) continue;
      n.praca += znane.ile();
      // Its own size first, then one byte more or less, and so on, while
      // the difference is within the closest found so far.
      const std::size_t dl = n.szukana.size();
      std::size_t o = 0;
      for (; o <= std::min(n.prog, n.odleglosc); ++o) {
        if (o <= dl) rozmiar(n, dl - o);
        if (o > 0) rozmiar(n, dl + o);
      }
      // Then its size without its invisible characters, whatever the
      // difference, unless that was among those.
      const std::size_t b = n.bez_niewidocznych;
      if (b < kRozmiary && (b > dl ? b - dl : dl - b) >= o) rozmiar(n, b);
      n.szuka = false;
      --szukajacych;
    }
  }

  // The others, whose work may run out, in the list's own order.
  if (szukajacych > 0) {
    znane.dla_kazdej([&](std::string_view z) {
      std::uint64_t znaki_z = 0;
      for (std::size_t j = 0; j < k; ++j) {
        Najblizszy& n = najblizsze[j];
        if (!n.szuka) continue;
        if (n.praca >= kPraca) {
          // Out of work before the end of the list: what it found may not
          // be the closest.
          n.szuka = false;
          n.ucieta = true;
          --szukajacych;
          continue;
        }
        ++n.praca;
        porownaj(n, z, znaki_z);
      }
      return szukajacych > 0;
    });
  }

  std::uint64_t pokazane = 0;
  std::size_t uciete = 0;
  for (std::size_t j = 0; j < k; ++j) {
    const Wpis& w = wpisy_[kolejnosc[j]];
    const Najblizszy& n = najblizsze[j];
    if (praca != nullptr) *praca += n.praca;
    const std::uint64_t linie = pewne(kolejnosc[j]);
    std::string_view propozycja;
    znaki::Roznica roznica = znaki::Roznica::kInna;
    // What reads as it does was looked for in the whole list: found once,
    // it is the suggestion, however the edits went; found twice, none is.
    if (n.ile_wielkosc > 0) {
      if (n.ile_wielkosc == 1) {
        propozycja = n.nazwa_wielkosc;
        roznica = znaki::roznica(w.nazwa, propozycja);
      }
    } else if (n.ucieta) {
      ++uciete;
    } else if (n.ile == 1) {
      propozycja = n.nazwa;
    }
    komunikat::Nieznana opis;
    if (w.sciezka != kBezSciezki) opis.sciezka = sciezki_[w.sciezka];
    opis.nr = w.nr;
    opis.nazwa = w.nazwa;
    opis.ucieta = w.dlugosc > kNajdluzsza;
    opis.linie = linie;
    opis.pliki = w.pliki;
    opis.co_najmniej = w.zawyzone > 0;
    opis.propozycja = propozycja;
    opis.roznica = roznica;
    opis.odczyt_sciezki = w.odczyt_sciezki;
    opis.odczyt_nazwy = w.odczyt_nazwy;
    wynik.push_back(komunikat::nieznana(opis));
    pokazane += linie;
  }
  if (kroki_kluczy != nullptr) *kroki_kluczy = kroki;
  if (uciete > 0) wynik.push_back(komunikat::bez_propozycji(uciete));
  if (wpisy_.size() > k || niepoliczone_) {
    wynik.push_back(
        komunikat::wiecej_nieznanych(wpisy_.size() - k, linii_ - pokazane, niepoliczone_));
  }
  return wynik;
}
