// Gra: the game's files, its lists and its open documents, and the checks
// whose findings it publishes.

#include "lsp/gra.h"

#include <algorithm>
#include <deque>
#include <unordered_set>
#include <utility>

#include "dysk.h"
#include "komunikaty.h"
#include "lsp/na_dysku.h"
#include "lsp/uri.h"
#include "podpowiedzi.h"
#include "sprawdzenie.h"
#include "szybko/rozbior.h"
#include "znaki.h"

namespace lsp {

namespace {

// `s` without the "/" at its end, its drive letter in small letters.
std::string folder_z(std::string s) {
  for (char& c : s) {
    if (c == '\\') c = '/';
  }
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  if (s.size() > 1 && s[1] == ':' && s[0] >= 'A' && s[0] <= 'Z') {
    s[0] = static_cast<char>(s[0] - 'A' + 'a');
  }
  return s;
}

// Whether `wzgledna` holds a part "." or "..": such a path may lead out of
// the folder it names.
bool wychodzi(std::string_view wzgledna) {
  std::size_t od = 0;
  for (;;) {
    const std::size_t k = wzgledna.find('/', od);
    const std::string_view czesc = wzgledna.substr(od, k - od);
    if (czesc == "." || czesc == "..") return true;
    if (k == std::string_view::npos) return false;
    od = k + 1;
  }
}

}  // namespace

Gra::Gra(Klient& klient, Dysk& dysk, std::string folder) : klient_(klient), dysk_(dysk) {
  folder_ = folder_z(std::move(folder));
  folder_klucz_ = uri::klucz(folder_);
}

void Gra::ustaw_folder_z_uri(const std::string& u) {
  std::string s;
  if (!uri::sciezka(u, s)) return;
  folder_ = folder_z(std::move(s));
  folder_klucz_ = uri::klucz(folder_);
}

std::string Gra::wzgledna(const std::string& sciezka) const {
  return sciezka.size() > folder_.size() + 1 ? sciezka.substr(folder_.size() + 1) : sciezka;
}

std::string Gra::sciezka_w_grze(std::string_view wzgledna) const {
  std::string s = folder_;
  if (s.empty() || s.back() != '/') s += '/';
  s += wzgledna;
  return s;
}

Gra::Plik Gra::plik(const std::string& u) const {
  std::string s;
  if (!uri::sciezka(u, s)) return Plik();
  return plik_ze_sciezki(std::move(s));
}

Gra::Plik Gra::plik_ze_sciezki(std::string sciezka) const {
  Plik p;
  p.klucz = uri::klucz(sciezka);
  p.sciezka = std::move(sciezka);
  const std::string_view w = uri::wzgledna(p.klucz, folder_klucz_);
  if (w.empty()) return p;
  // The game's own names are in small letters: keys as they are.
  if (w == reguly::kListaKomend) {
    p.rola = Rola::kListaKomend;
  } else if (w == reguly::kListaNpc) {
    p.rola = Rola::kListaNpc;
  } else if (wymienione_.count(p.klucz) != 0 ||
             (w.substr(0, reguly::kFolderNpc.size()) == reguly::kFolderNpc && !wychodzi(w))) {
    p.rola = Rola::kNpc;
  }
  return p;
}

Gra::Otwarty* Gra::otwarty(const std::string& klucz) {
  const auto it = otwarte_.find(klucz);
  return it == otwarte_.end() ? nullptr : &it->second;
}

const Gra::Otwarty* Gra::otwarty(const std::string& klucz) const {
  const auto it = otwarte_.find(klucz);
  return it == otwarte_.end() ? nullptr : &it->second;
}

bool Gra::otworz_plik(const std::string& sciezka, const std::string& klucz, Czytnik& c, Kopia& k,
                      Blad& b) {
  const Otwarty* o = otwarty(klucz);
  if (o == nullptr) return dysk_.otworz(sciezka, c, b);
  // The buffer's text as the file holds it once saved.
  k.tekst = o->bufor.tekst();
  if (o->cp1250) {
    std::string bajty;
    do_cp1250(k.tekst, bajty);
    k.tekst.swap(bajty);
  }
  k.zrodlo = std::make_unique<WPamieci>(k.tekst);
  return c.otworz(*k.zrodlo, b);
}

bool Gra::cp1250(const Plik& p) {
  // As the file on disk reads: not valid UTF-8, it is CP1250.
  Blad b;
  if (!dysk_.otworz(p.sciezka, czytnik_, b)) return false;
  bool wynik = false;
  Wyscielony w;
  while (!wynik && czytnik_.czytaj(w)) wynik = !znaki::poprawne_utf8(w);
  czytnik_.zamknij();
  return wynik;
}

void Gra::start() {
  uruchomiona_ = true;
  do_sprawdzenia_ = true;
  dokoncz();
}

void Gra::lista_zmieniona() {
  if (uruchomiona_) do_sprawdzenia_ = true;
}

void Gra::bezczynnie() {
  slownik_.przytnij();
  if (do_sprawdzenia_) dokoncz();
}

void Gra::dokoncz() {
  if (!do_sprawdzenia_) return;
  do_sprawdzenia_ = false;
  wczytaj_listy();
  opublikuj_wszystko();
}

namespace {

// Whether `t` starts as UTF-16 text does, which the tool does not read.
bool jak_utf16(Czytnik& c, std::string_view t) {
  WPamieci w(t.substr(0, 4));
  Blad b;
  const bool otwarty = c.otworz(w, b);
  c.zamknij();
  return !otwarty && b.powod == Powod::kUtf16;
}

}  // namespace

void Gra::otworz(Otwarcie&& o) {
  slownik_.przytnij();
  const Plik p = plik(o.uri);
  if (p.rola == Rola::kObcy) return;
  Otwarty& d = otwarte_[p.klucz];
  d.uri = std::move(o.uri);
  d.sciezka = p.sciezka;
  d.wersja = o.wersja;
  d.cp1250 = cp1250(p);
  d.bufor = Bufor(o.tekst);
  d.utf16 = jak_utf16(czytnik_, o.tekst);
  std::string().swap(o.tekst);
  if (p.rola != Rola::kNpc) {
    lista_zmieniona();
  } else if (uruchomiona_ && !do_sprawdzenia_) {
    sprawdz_i_opublikuj(p);
  }
}

void Gra::zmien(const Zmiana& z) {
  slownik_.przytnij();
  const Plik p = plik(z.uri);
  Otwarty* o = otwarty(p.klucz);
  if (o == nullptr) return;
  o->wersja = z.wersja;
  const bool npc = p.rola == Rola::kNpc;
  bool pierwsza = false;  // the first line changed: it may start as UTF-16 now
  for (const ZmianaTekstu& t : z.zmiany) {
    if (t.caly) {
      o->bufor = Bufor(t.tekst);
      pierwsza = true;
    } else {
      const auto miejsce = [&](const Pozycja& poz, std::size_t& linia, std::size_t& bajt) {
        const std::size_t nr = poz.nr < 0 ? 0 : static_cast<std::size_t>(poz.nr);
        const std::size_t znak = poz.znak < 0 ? 0 : static_cast<std::size_t>(poz.znak);
        o->bufor.z_edytora(nr, znak, jednostki_, linia, bajt);
      };
      std::size_t lo = 0, bo = 0, ld = 0, bd = 0;
      miejsce(t.zakres.od, lo, bo);
      miejsce(t.zakres.do_, ld, bd);
      o->bufor.zmien(lo, bo, ld, bd, t.tekst);
      pierwsza = pierwsza || lo == 0 || ld == 0;
    }
    // Each change's lines looked at before the next moves them.
    if (npc && !do_sprawdzenia_) przejrzyj(*o);
  }
  if (pierwsza) {
    const std::string_view l = o->bufor.surowa(0);
    const std::string poczatek(l.substr(0, 4));
    o->utf16 = jak_utf16(czytnik_,
                         o->bufor.linii() > 1 && poczatek.size() < 4 ? poczatek + "\n" : poczatek);
  }
  if (!npc) {
    lista_zmieniona();
  } else if (uruchomiona_ && !do_sprawdzenia_) {
    sprawdz_i_opublikuj(p);
  }
}

void Gra::zamknij(const std::string& u) {
  slownik_.przytnij();
  const Plik p = plik(u);
  const auto it = otwarte_.find(p.klucz);
  if (it == otwarte_.end()) return;
  otwarte_.erase(it);
  if (p.rola != Rola::kNpc) {
    lista_zmieniona();
  } else if (uruchomiona_ && !do_sprawdzenia_) {
    sprawdz_i_opublikuj(p);
  }
}

void Gra::zapisany(const std::string& u) {
  const Plik p = plik(u);
  if (p.rola == Rola::kListaKomend || p.rola == Rola::kListaNpc) lista_zmieniona();
}

void Gra::na_dysku(const std::vector<std::string>& uri) {
  slownik_.przytnij();
  if (!uruchomiona_) return;
  std::vector<Plik> pliki;
  for (const std::string& u : uri) {
    Plik p = plik(u);
    // An open file is what its buffer holds.
    if (p.rola == Rola::kObcy || otwarty(p.klucz) != nullptr) continue;
    if (p.rola != Rola::kNpc) {
      lista_zmieniona();
    } else {
      pliki.push_back(std::move(p));
    }
  }
  if (do_sprawdzenia_) return;
  std::unordered_set<std::string> juz;
  for (const Plik& p : pliki) {
    if (juz.insert(p.klucz).second) sprawdz_i_opublikuj(p);
  }
}

void Gra::wczytaj_listy() {
  // Every open buffer is looked at again against the list as it now is.
  for (auto& o : otwarte_) o.second.bufor.od_nowa();
  slownik_.wyczysc();
  lista_.clear();
  bledy_listy_.clear();
  wymienione_.clear();
  lista_npc_ = false;
  Blad b;
  {
    Czytnik c;
    Kopia k;
    const Plik p = plik_ze_sciezki(sciezka_w_grze(reguly::kListaKomend));
    if (!otworz_plik(p.sciezka, p.klucz, c, k, b) || !slownik_.wczytaj(c, b)) {
      // With no list, no command is known to be wrong: none is marked.
      slownik_.wyczysc();
      klient_.pokaz(Waga::kBlad, komunikat::nie_przeczytany(reguly::kListaKomend, b));
    }
  }
  Czytnik c;
  Kopia k;
  const Plik p = plik_ze_sciezki(sciezka_w_grze(reguly::kListaNpc));
  if (!otworz_plik(p.sciezka, p.klucz, c, k, b)) {
    klient_.pokaz(Waga::kBlad, komunikat::nie_przeczytany(reguly::kListaNpc, b));
    return;
  }
  lista_npc_ = true;
  Wyscielony wiersz;
  const std::string npc = sciezka_w_grze(reguly::kFolderNpc);
  // The editor's lines: a CR alone ends one for it.
  std::int64_t dodane = 0;
  for (std::int64_t nr = 1; c.czytaj(wiersz); ++nr) {
    const std::int64_t cr =
        static_cast<std::int64_t>(std::count(wiersz.data(), wiersz.data() + wiersz.size(), '\r'));
    dodane += cr;
    const std::string_view nazwa = reguly::nazwa_npc(wiersz);
    if (nazwa.empty()) continue;
    // A name as the system reads it, in UTF-8 as the paths and URIs here
    // are: on a Polish Windows, a list saved in CP1250 names its files in it.
    Wpis w;
    w.sciezka.reserve(npc.size() + nazwa.size() + 8);
    w.sciezka = npc;
    w.sciezka += dysk::tekst_utf8(nazwa);
    w.klucz = uri::klucz(w.sciezka);
    w.nr = nr + dodane - cr;
    wymienione_.insert(w.klucz);
    lista_.push_back(std::move(w));
  }
  bledy_listy_.resize(lista_.size());
}

}  // namespace lsp
