// Gra's checks: each NPC file's findings, from its buffer or from the
// disk, and the list's, published.

#include <algorithm>
#include <deque>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "komunikaty.h"
#include "lsp/gra.h"
#include "lsp/na_dysku.h"
#include "lsp/uri.h"
#include "sprawdzenie.h"
#include "sugestie.h"
#include "szybko/rozbior.h"

namespace lsp {

namespace {

std::size_t skrot(const std::vector<Diagnostyka>& d) {
  std::size_t h = d.size();
  const auto dodaj = [&](std::size_t x) { h = h * 1000003u ^ x; };
  for (const Diagnostyka& x : d) {
    dodaj(static_cast<std::size_t>(x.zakres.od.nr));
    dodaj(static_cast<std::size_t>(x.zakres.od.znak));
    dodaj(static_cast<std::size_t>(x.zakres.do_.nr));
    dodaj(static_cast<std::size_t>(x.zakres.do_.znak));
    dodaj(static_cast<std::size_t>(x.waga));
    dodaj(x.id != 0 ? static_cast<std::size_t>(x.id) : std::hash<std::string_view>()(x.tresc));
  }
  return h;
}

Diagnostyka na_linii(std::int64_t nr, std::int64_t od, std::int64_t do_, Waga waga,
                     std::string_view tresc) {
  Diagnostyka d;
  d.zakres.od = {nr, od};
  d.zakres.do_ = {nr, do_};
  d.waga = waga;
  d.tresc = tresc;
  return d;
}

Diagnostyka na_komendzie(const ZlaLinia& l, const Slownik::Komunikat& k) {
  Diagnostyka d;
  d.zakres.od = {l.nr, static_cast<std::int64_t>(l.od)};
  d.zakres.do_ = {l.nr, static_cast<std::int64_t>(l.do_)};
  d.tresc = k.tekst;
  d.id = k.id;
  return d;
}

// A file on disk's near miss, where it has one (and so no dialogue, nor a
// bad line), added to `d`; `tresc` keeps its message while it is published.
void dopisz_prawie(const PlikNaDysku& f, std::vector<Diagnostyka>& d, std::string& tresc) {
  if (f.prawie < 0) return;
  tresc = komunikat::w_edytorze_prawie_naglowek(
      f.prawie_tekst, f.prawie_dluzszy,
      f.prawie_cp1250 ? dysk::Odczyt::kAnsi : dysk::Odczyt::kWgBajtow);
  d.push_back(
      na_linii(f.prawie, 0, static_cast<std::int64_t>(f.prawie_do), Waga::kOstrzezenie, tresc));
}

}  // namespace

bool Gra::znana(std::string_view komenda, bool cp1250) {
  return slownik_.zawiera(Slownik::w_pliku(komenda, cp1250, miejsce_));
}

std::uint8_t Gra::ocen(std::string_view linia, bool cp1250) {
  if (reguly::naglowek_dialogu(linia)) return Bufor::kNaglowek;
  std::uint8_t r = reguly::podobny_naglowek(linia) ? Bufor::kPodobny : 0;
  reguly::Pole klucz, komenda;
  if (reguly::klucz_i_komenda(linia, klucz, komenda) && slownik_.jest() &&
      !znana(komenda.w(linia), cp1250)) {
    r |= Bufor::kZla;
  }
  return r;
}

void Gra::przejrzyj(Otwarty& o) {
  Bufor& bufor = o.bufor;
  if (!bufor.wszystko_do_przejrzenia() || !slownik_.jest()) {
    bufor.przejrzyj([&](std::size_t, std::string_view w) { return ocen(w, o.cp1250); });
    return;
  }
  // A whole text (opened, sent whole, or a new list) is looked at as the
  // tool reads a block: its commands at once, as the file's bytes, and only
  // the lines that hold a "[" for the header and its near misses.
  std::map<std::size_t, std::uint8_t> znaczone;
  {
    std::string tekst = bufor.tekst(Wyscielony::kZapas);
    if (o.cp1250) {
      std::string bajty;
      do_cp1250(tekst, bajty);
      tekst.swap(bajty);
    }
    // The first line's byte order mark is not the line's, as the tool reads it.
    if (bufor.poczatek(0) > 0) tekst.erase(0, bufor.poczatek(0));
    const Wyscielenie t(std::move(tekst));
    szybko::rozbior::linie_dialogu(t.widok(), slownik_.komendy(),
                                   [&](Wyscielony, Wyscielony, std::size_t i) {
                                     znaczone.emplace_hint(znaczone.end(), i, Bufor::kZla);
                                   });
  }
  for (std::size_t i = 0; i < bufor.linii(); ++i) {
    const std::string_view w = bufor.linia(i);
    if (w.find('[') == std::string_view::npos) continue;
    if (reguly::naglowek_dialogu(w)) {
      znaczone[i] = Bufor::kNaglowek;
    } else if (reguly::podobny_naglowek(w)) {
      znaczone[i] |= Bufor::kPodobny;
    }
  }
  bufor.przejrzane(std::move(znaczone));
}

void Gra::sprawdz(Otwarty& o, bool wymieniony, std::vector<Diagnostyka>& d,
                  std::deque<std::string>& tresci) {
  if (!wymieniony) {
    tresci.push_back(komunikat::w_edytorze_nie_na_liscie(reguly::kListaNpc));
    d.push_back(na_linii(0, 0, 0, Waga::kInformacja, tresci.back()));
  }
  const Bufor& bufor = o.bufor;
  const auto miejsce = [&](std::size_t i, std::size_t b) {
    std::size_t nr = 0, kol = 0;
    bufor.do_edytora(i, bufor.poczatek(i) + b, jednostki_, nr, kol);
    return Pozycja{static_cast<std::int64_t>(nr), static_cast<std::int64_t>(kol)};
  };
  if (o.utf16) {
    // As the tool reads it: not at all.
    tresci.push_back(
        komunikat::w_edytorze_nie_przeczytany(wzgledna(o.sciezka), Blad{Powod::kUtf16}));
    d.push_back(na_linii(0, 0, 0, Waga::kBlad, tresci.back()));
    return;
  }
  przejrzyj(o);
  // The lines marked, in order, told as the file's rule tells them.
  reguly::Dialog dialog;
  for (const auto& m : bufor.znaczone()) {
    const std::size_t i = m.first;
    const reguly::Dialog::Linia rodzaj =
        dialog.linia((m.second & Bufor::kNaglowek) != 0, (m.second & Bufor::kPodobny) != 0,
                     static_cast<std::int64_t>(i) + 1);
    if (rodzaj != reguly::Dialog::Linia::kDialog || (m.second & Bufor::kZla) == 0) continue;
    const std::string_view wiersz = bufor.linia(i);
    const reguly::LiniaDialogu l = reguly::linia_dialogu(wiersz);
    const Slownik::Komunikat& k =
        slownik_.komunikat(Slownik::w_pliku(l.komenda.w(wiersz), o.cp1250, miejsce_), o.cp1250);
    Diagnostyka n;
    n.zakres.od = miejsce(i, l.komenda.od);
    n.zakres.do_ = miejsce(i, l.komenda.od + l.komenda.dl);
    n.tresc = k.tekst;
    n.id = k.id;
    d.push_back(n);
  }
  if (dialog.prawie() != 0) {
    // A file without its header: no dialogue line, and this one warned of.
    const std::size_t i = static_cast<std::size_t>(dialog.prawie() - 1);
    const std::string_view wiersz = bufor.linia(i);
    tresci.push_back(komunikat::w_edytorze_prawie_naglowek(wiersz.substr(0, sprawdzenie::kPoczatek),
                                                           wiersz.size() > sprawdzenie::kPoczatek));
    Diagnostyka n;
    n.zakres.od = miejsce(i, 0);
    n.zakres.do_ = miejsce(i, wiersz.size());
    n.waga = Waga::kOstrzezenie;
    n.tresc = tresci.back();
    d.insert(d.begin() + (wymieniony ? 0 : 1), n);
  }
}

bool Gra::sprawdz_na_dysku(Czytnik& c, PlikNaDysku& p, Blad& b) {
  p = PlikNaDysku();
  if (!slownik_.jest()) return true;
  return lsp::sprawdz_na_dysku(c, slownik_.komendy(), jednostki_, p, b);
}

void Gra::opublikuj(const std::string& klucz, const std::string& uri, std::int64_t wersja,
                    const std::vector<Diagnostyka>& d, bool tylko_zmiany) {
  const std::size_t h = skrot(d);
  const auto it = opublikowane_.find(klucz);
  if (it == opublikowane_.end()) {
    klient_.publikuj(uri, wersja, d);
    opublikowane_.emplace(klucz, Opublikowane{uri, h});
    return;
  }
  Opublikowane& o = it->second;
  if (tylko_zmiany && o.uri == uri && o.skrot == h) return;
  // Spelt otherwise now: what was published under the old spelling goes.
  if (o.uri != uri) {
    klient_.publikuj(o.uri, -1, {});
    o.uri = uri;
  }
  klient_.publikuj(uri, wersja, d);
  o.skrot = h;
}

std::string Gra::blad_wpisu(const std::string& sciezka, bool czesciowo, const Blad& b) const {
  return czesciowo ? komunikat::w_edytorze_przerwany(wzgledna(sciezka), b)
                   : komunikat::w_edytorze_nie_przeczytany(wzgledna(sciezka), b);
}

void Gra::opublikuj_liste() {
  if (!lista_npc_) return;
  std::vector<Diagnostyka> d;
  for (std::size_t i = 0; i < lista_.size(); ++i) {
    if (bledy_listy_[i].empty()) continue;
    d.push_back(na_linii(lista_[i].nr - 1, 0, 0, Waga::kBlad, bledy_listy_[i]));
  }
  const Plik p = plik_ze_sciezki(sciezka_w_grze(reguly::kListaNpc));
  const Otwarty* o = otwarty(p.klucz);
  opublikuj(p.klucz, o != nullptr ? o->uri : uri::z_sciezki(p.sciezka),
            o != nullptr ? o->wersja : -1, d, true);
}

void Gra::ustaw_blad_wpisu(const std::string& klucz, const std::string& blad) {
  bool zmiana = false;
  for (std::size_t i = 0; i < lista_.size(); ++i) {
    if (lista_[i].klucz != klucz || bledy_listy_[i] == blad) continue;
    bledy_listy_[i] = blad;
    zmiana = true;
  }
  if (zmiana) opublikuj_liste();
}

void Gra::sprawdz_i_opublikuj(const Plik& p) {
  const bool wymieniony = wymienione_.count(p.klucz) != 0;
  std::vector<Diagnostyka> d;
  std::deque<std::string> tresci;
  if (Otwarty* o = otwarty(p.klucz)) {
    sprawdz(*o, wymieniony, d, tresci);
    if (wymieniony) {
      ustaw_blad_wpisu(
          p.klucz, o->utf16 ? blad_wpisu(p.sciezka, false, Blad{Powod::kUtf16}) : std::string());
    }
    opublikuj(p.klucz, o->uri, o->wersja, d);
    return;
  }
  if (!wymieniony) {
    // Neither open nor listed: what was published on it goes.
    const auto it = opublikowane_.find(p.klucz);
    if (it != opublikowane_.end()) {
      klient_.publikuj(it->second.uri, -1, {});
      opublikowane_.erase(it);
    }
    return;
  }
  // A listed file on disk: its findings, and what the list says of it.
  Blad b;
  PlikNaDysku f;
  std::string blad;
  if (!dysk_.otworz(p.sciezka, czytnik_, b)) {
    blad = blad_wpisu(p.sciezka, false, b);
  } else if (!sprawdz_na_dysku(czytnik_, f, b)) {
    blad = blad_wpisu(p.sciezka, true, b);
  }
  czytnik_.zamknij();
  ustaw_blad_wpisu(p.klucz, blad);
  for (const ZlaLinia& l : f.zle)
    d.push_back(na_komendzie(l, slownik_.komunikat(l.komenda, l.cp1250)));
  std::string prawie;
  dopisz_prawie(f, d, prawie);
  opublikuj(p.klucz, uri::z_sciezki(p.sciezka), -1, d);
}

void Gra::sprawdz_wymienione(std::vector<Sprawdzony>& pliki,
                             std::unordered_set<std::string>& teraz) {
  for (std::size_t i = 0; i < lista_.size(); ++i) {
    const Wpis& w = lista_[i];
    if (!teraz.insert(w.klucz).second) {
      // Named twice: read once, said on each line.
      for (std::size_t j = 0; j < i; ++j) {
        if (lista_[j].klucz == w.klucz) bledy_listy_[i] = bledy_listy_[j];
      }
      continue;
    }
    if (const Otwarty* o = otwarty(w.klucz)) {
      if (o->utf16) bledy_listy_[i] = blad_wpisu(w.sciezka, false, Blad{Powod::kUtf16});
      pliki.push_back({i, true, {}});
      continue;
    }
    // A listed file that cannot be read is a finding of the list's.
    Blad b;
    if (!dysk_.otworz(w.sciezka, czytnik_, b)) {
      bledy_listy_[i] = blad_wpisu(w.sciezka, false, b);
      continue;
    }
    pliki.push_back({i, false, {}});
    if (!sprawdz_na_dysku(czytnik_, pliki.back().p, b)) {
      bledy_listy_[i] = blad_wpisu(w.sciezka, true, b);
    }
    czytnik_.zamknij();
  }
}

std::vector<const Slownik::Komunikat*> Gra::komunikaty(const std::vector<Sprawdzony>& pliki,
                                                       std::deque<Slownik::Komunikat>& bez) {
  // Each unknown name's message, looked up once: the names are counted
  // first, then what those not searched for yet were probably meant to be
  // is searched for, against every listed name, within a bound of work:
  // the most frequent first, as the tool's hints go. A name past it is told
  // without a suggestion (in `bez`), until the editor asks of it (a
  // buffer's check, hover, a quick fix).
  struct Nazwa {
    std::size_t ile = 0;
    const Slownik::Komunikat* k = nullptr;
  };
  std::unordered_map<std::string_view, Nazwa> nazwy[2];  // by the file's reading
  std::vector<Nazwa*> ktore;                             // each bad line's name, file after file
  std::vector<std::string_view> szukane;
  for (const Sprawdzony& s : pliki) {
    for (const ZlaLinia& l : s.p.zle) {
      Nazwa& n = nazwy[l.cp1250 ? 1 : 0][l.komenda];
      if (n.ile++ == 0 && !slownik_.zna(l.komenda)) szukane.push_back(l.komenda);
      ktore.push_back(&n);
    }
  }
  const std::size_t komend =
      slownik_.jest() ? std::max<std::size_t>(1, slownik_.komendy().ile()) : 1;
  if (szukane.size() > Sugestie::kParNaRaz / komend) {
    const auto ile = [&](std::size_t i) {
      const auto a = nazwy[0].find(szukane[i]), b = nazwy[1].find(szukane[i]);
      return (a != nazwy[0].end() ? a->second.ile : 0) + (b != nazwy[1].end() ? b->second.ile : 0);
    };
    // Each name's count, found once before the choice.
    std::vector<std::size_t> liczby(szukane.size());
    for (std::size_t i = 0; i < szukane.size(); ++i) liczby[i] = ile(i);
    const std::vector<std::size_t> pierwsze = najczestsze(
        szukane.size(), Sugestie::kParNaRaz / komend, [&](std::size_t i) { return liczby[i]; },
        [](std::size_t i) { return i; });
    std::vector<std::string_view> wybrane;
    wybrane.reserve(pierwsze.size());
    for (const std::size_t i : pierwsze) wybrane.push_back(szukane[i]);
    szukane.swap(wybrane);
  }
  if (!szukane.empty()) slownik_.poznaj(szukane);
  for (int cp = 0; cp < 2; ++cp) {
    for (auto& n : nazwy[cp]) {
      if (slownik_.zna(n.first)) {
        n.second.k = &slownik_.komunikat(n.first, cp == 1);
      } else {
        bez.push_back(slownik_.bez_propozycji(n.first, cp == 1));
        n.second.k = &bez.back();
      }
    }
  }
  std::vector<const Slownik::Komunikat*> w(ktore.size());
  for (std::size_t i = 0; i < ktore.size(); ++i) w[i] = ktore[i]->k;
  return w;
}

void Gra::opublikuj_wszystko() {
  // Every listed file checked first, then what the unknown commands were
  // probably meant to be, found in one search, then each file published.
  std::unordered_set<std::string> teraz;
  std::vector<Sprawdzony> pliki;
  sprawdz_wymienione(pliki, teraz);
  std::deque<Slownik::Komunikat> bez;
  const std::vector<const Slownik::Komunikat*> tresci = komunikaty(pliki, bez);
  std::size_t k = 0;  // the first bad line's message of the file
  for (std::size_t i = 0; i < pliki.size(); ++i) {
    const Sprawdzony& s = pliki[i];
    const Wpis& w = lista_[s.wpis];
    if (s.otwarty) {
      sprawdz_i_opublikuj_zmiany(Plik{w.sciezka, w.klucz, Rola::kNpc});
      continue;
    }
    std::vector<Diagnostyka> d;
    d.reserve(s.p.zle.size() + 1);
    for (const ZlaLinia& l : s.p.zle) d.push_back(na_komendzie(l, *tresci[k++]));
    std::string prawie;
    dopisz_prawie(s.p, d, prawie);
    opublikuj(w.klucz, uri::z_sciezki(w.sciezka), -1, d, true);
  }
  for (const auto& o : otwarte_) {
    if (teraz.count(o.first) != 0) continue;
    const Plik p = plik_ze_sciezki(o.second.sciezka);
    if (p.rola != Rola::kNpc) continue;
    teraz.insert(o.first);
    sprawdz_i_opublikuj_zmiany(p);
  }
  const Plik lista = plik_ze_sciezki(sciezka_w_grze(reguly::kListaNpc));
  teraz.insert(lista.klucz);
  opublikuj_liste();
  // What was published before and is no longer checked is cleared.
  std::vector<std::pair<std::string, std::string>> stare;
  for (const auto& o : opublikowane_) {
    if (teraz.count(o.first) == 0) stare.emplace_back(o.first, o.second.uri);
  }
  for (const auto& s : stare) {
    klient_.publikuj(s.second, -1, {});
    opublikowane_.erase(s.first);
  }
}

void Gra::sprawdz_i_opublikuj_zmiany(const Plik& p) {
  Otwarty* o = otwarty(p.klucz);
  std::vector<Diagnostyka> d;
  std::deque<std::string> tresci;
  sprawdz(*o, wymienione_.count(p.klucz) != 0, d, tresci);
  opublikuj(p.klucz, o->uri, o->wersja, d, true);
}

}  // namespace lsp
