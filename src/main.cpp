// npc-check: reports every dialogue line of the listed NPC files whose
// command is not in the command list, and every listed file that cannot be
// read, to standard output and to output.txt; says why on standard error.
//
// Run in the game's data folder, without arguments. Exit status: 0 after a
// complete run, whatever the number of errors; 1 when npc/lista.ini cannot
// be read; 2 when komendy.txt cannot be read.
//
// This file wires a run: the files and their rules are in dysk, czytnik and
// reguly, the check of one NPC file in sprawdzenie, every line written in
// komunikaty.

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "brak_pamieci.h"
#include "czytnik.h"
#include "dysk.h"
#include "komendy.h"
#include "komunikaty.h"
#include "konsola.h"
#include "podpowiedzi.h"
#include "raport.h"
#include "reguly.h"
#include "sprawdzenie.h"
#include "szybko/pola.h"

namespace {

constexpr const char* kPlikRaportu = "output.txt";
using reguly::kListaKomend;
using reguly::kListaNpc;

// Standard error, and the one door to it: each diagnostic on a line of
// its own, laid out for where the report's last line stands on a console
// (komunikat::wiersz_diagnostyki); the line said when memory ran out, and
// the line break that ends the terminal's last line, come through it too.
class Mowa {
 public:
  void powiedz(std::string_view diagnostyka) {
    dysk::pisz_diagnostyke(komunikat::wiersz_diagnostyki(diagnostyka, w_linii_raportu()));
  }
  // The hints were dropped for want of memory: said without allocating.
  void bez_podpowiedzi() { dysk::pisz_diagnostyke(komunikat::bez_podpowiedzi(w_linii_raportu())); }
  // The terminal's last line, which the report may leave open, ended.
  void zakoncz_linie() { dysk::pisz_diagnostyke("\n"); }
  // What a window that waits at the end waits for.
  void prosba(std::string_view tekst) { dysk::pisz_diagnostyke(tekst); }
  // A report message went to standard output: on a console, the next
  // diagnostic starts on a line of its own.
  void raport_zaczety() { raport_zaczety_ = true; }

 private:
  bool w_linii_raportu() const { return konsola_ && raport_zaczety_; }

  const bool konsola_ = konsola::wspolna();
  bool raport_zaczety_ = false;
};

// The check run's objects, which the check of each NPC file works on.
struct Przebieg {
  explicit Przebieg(Mowa& m) : mowa(m) {}

  Mowa& mowa;
  Raport raport;
  ListaKomend komendy;
  Podpowiedzi podpowiedzi;
  std::int64_t bledy = 0;
  // Reused for every NPC file so that their storage is kept.
  Czytnik plik_npc;
  std::string wiadomosc;
  // Names and text are shown as letters, each in the reading it has.
  const bool litery = konsola::litery();
  // The file this run writes its report to, which it never reads.
  dysk::Tozsamosc plik_raportu;

  void powiedz(std::string_view diagnostyka) { mowa.powiedz(diagnostyka); }
  void powiedz(const Raport::Nowe& nowe) {
    if (nowe.wyjscie != nullptr) powiedz(komunikat::wyjscie_przerwane(*nowe.wyjscie));
    if (nowe.plik != nullptr) powiedz(komunikat::raport_przerwany(*nowe.plik));
  }
  void pisz(std::string_view wiadomosc_raportu) { zapisane(raport.pisz(wiadomosc_raportu)); }
  void pisz(std::string_view poczatek, std::string_view reszta) {
    zapisane(raport.pisz(poczatek, reszta));
  }
  void zapisane(const Raport::Nowe& nowe) {
    mowa.raport_zaczety();
    if (nowe.wyjscie != nullptr || nowe.plik != nullptr) powiedz(nowe);
  }

  // Ends the run with `status`: the report file closed and complete first,
  // then, with `podpowiedz`, the hints on what the report found. Running
  // out of memory for the hints costs only the hints.
  int koniec(int status, bool podpowiedz = false) {
    powiedz(raport.zamknij());
    if (!podpowiedz) return status;
    const bool w_pamieci = bez_bledu([&] {
      for (const std::string& l : podpowiedzi.linie(komendy)) powiedz(l);
    });
    if (!w_pamieci) mowa.bez_podpowiedzi();
    return status;
  }
};

// An NPC file that could not be read, whole or to its end: what it already
// reported stays, and it counts as one error.
void nie_przeczytany_npc(Przebieg& p, const std::string& sciezka, const Blad& b, bool czesciowo) {
  // A file read part-way was opened under a reading of its name.
  const dysk::Odczyt nazwy = p.plik_npc.odczyt_nazwy();
  p.plik_npc.zamknij();
  if (p.litery) konsola::odczyt_raportu(nazwy);
  p.pisz(komunikat::nieotwarty(sciezka));
  if (p.litery) konsola::odczyt_raportu(dysk::Odczyt::kWgBajtow);
  p.powiedz(czesciowo ? komunikat::przerwany(sciezka, b, nazwy)
                      : komunikat::nie_przeczytany(sciezka, b));
  ++p.bledy;
}

// A name longer than any system opens (Windows opens up to 32,767 UTF-16
// units, Linux up to 4,096 bytes): not copied into a path, as a line of
// the list may be of any length, but reported from the line itself.
constexpr std::size_t kNajdluzszaNazwa = 128 * 1024;

void za_dluga_nazwa(Przebieg& p, std::string_view nazwa) {
  const std::string folder(reguly::kFolderNpc);
  p.pisz(std::string(komunikat::kNieotwarty) + folder, nazwa);
  // Standard error shows its start: enough of it for komunikat::sciezka
  // to cut.
  const std::string poczatek = folder + std::string(nazwa.substr(0, komunikat::kNajdluzszaSciezka));
  p.powiedz(komunikat::nie_przeczytany(poczatek, Blad{Powod::kDlugaNazwa}));
  ++p.bledy;
}

// The bad lines of the NPC file being checked: each reported under a
// header line naming the file, written once, then counted and hinted, so
// that a line whose message could not be written (memory ran out) is in
// neither the report nor its count.
class ZleLinie : public sprawdzenie::Ujscie {
 public:
  ZleLinie(Przebieg& p, const std::string& sciezka) : p_(p), sciezka_(sciezka) {}

  void zla(Wyscielony klucz, Wyscielony komenda, std::int64_t nr) override {
    if (!naglowek_) {
      // Shown as letters: the path as its name was read, the bad lines as
      // the file's text reads, decided now for all of them.
      if (p_.litery) konsola::odczyt_raportu(p_.plik_npc.odczyt_nazwy());
      p_.pisz(komunikat::naglowek_pliku(sciezka_));
      if (p_.litery) {
        const dysk::Odczyt tekstu = p_.plik_npc.odczyt_tekstu();
        konsola::odczyt_raportu(tekstu);
        p_.podpowiedzi.odczyt_tekstu(tekstu);
      }
      naglowek_ = true;
    }
    const reguly::PolaKlucza pola = szybko::pola(klucz);
    const Wyscielony b = klucz.czesc(pola.b.od, pola.b.dl);
    const Wyscielony fl = klucz.czesc(pola.fl.od, pola.fl.dl);
    const std::size_t n = komunikat::dlugosc_zlej(b, fl, komenda);
    if (char* miejsce = p_.raport.miejsce(n + komunikat::kZapasZlej)) {
      komunikat::zla_komenda(miejsce, b, fl, komenda);
      p_.zapisane(p_.raport.pisz_w_miejscu(n));
    } else {
      p_.pisz(komunikat::zla_komenda(p_.wiadomosc, b, fl, komenda));
    }
    ++p_.bledy;
    p_.podpowiedzi.zlicz(komenda, p_.komendy.skrot(komenda), nr);
  }

 private:
  Przebieg& p_;
  const std::string& sciezka_;
  bool naglowek_ = false;
};

// Checks one NPC file (sprawdzenie) and says what became of it: a file not
// read, or read part-way, counts as one error; a file whose dialogue header
// only looked like one is named.
void sprawdz_npc(Przebieg& p, const std::string& sciezka) {
  Blad b;
  if (!p.plik_npc.otworz(sciezka.c_str(), b)) {
    nie_przeczytany_npc(p, sciezka, b, false);
    return;
  }
  if (p.plik_npc.tozsamosc() == p.plik_raportu) {
    // Read while it is written, it would only ever hold more to read.
    nie_przeczytany_npc(p, sciezka, Blad{Powod::kToRaport}, false);
    return;
  }
  p.podpowiedzi.plik(sciezka, p.plik_npc.tozsamosc(), p.plik_npc.odczyt_nazwy());
  ZleLinie zle(p, sciezka);
  sprawdzenie::Plik plik;
  const bool przeczytany = sprawdzenie::sprawdz(p.plik_npc, p.komendy, zle, plik, b);
  if (p.litery) konsola::odczyt_raportu(dysk::Odczyt::kWgBajtow);
  if (!przeczytany) {
    // A line too long to report leaves its message's storage behind.
    if (b.powod == Powod::kBrakPamieci) p.wiadomosc = std::string();
    nie_przeczytany_npc(p, sciezka, b, true);
    return;
  }
  const dysk::Odczyt nazwy = p.plik_npc.odczyt_nazwy();
  const bool prawie = !plik.w_dialogu && plik.nr_prawie != 0;
  const dysk::Odczyt tekstu =
      prawie && p.litery ? p.plik_npc.odczyt_tekstu() : dysk::Odczyt::kWgBajtow;
  p.plik_npc.zamknij();
  if (prawie) {
    p.powiedz(komunikat::prawie_naglowek(sciezka, plik.nr_prawie, plik.prawie, plik.prawie_dluzszy,
                                         nazwy, tekstu));
  }
}

// Loads the names of the command list's first line into `komendy`. False,
// with the reason, when it could not be read whole or held.
bool wczytaj_komendy(Przebieg& p, Czytnik& lista, Blad& b) {
  bool dobrze = false;
  bez_bledu([&] { dobrze = p.komendy.wczytaj(lista, b); }, b);
  lista.zamknij();
  return dobrze;
}

int uruchom(Mowa& mowa, bool z_argumentami) {
  Przebieg p(mowa);
  if (z_argumentami) p.powiedz(komunikat::argumenty());

  // The lists are opened first, so that the report file is never one of
  // them; it is emptied before anything is read, even on an early stop.
  Czytnik lista_komend;
  Czytnik lista_npc;
  Blad b_komend;
  Blad b_npc;
  const bool komendy_otwarte = lista_komend.otworz(kListaKomend, b_komend);
  const bool lista_otwarta = lista_npc.otworz(kListaNpc, b_npc);
  const dysk::Tozsamosc wyjscie = dysk::tozsamosc_wyjscia();
  const dysk::Chroniony chronione[] = {
      {wyjscie, Powod::kToWyjscie},
      {lista_komend.tozsamosc(), Powod::kToListaKomend},
      {lista_npc.tozsamosc(), Powod::kToListaNpc},
      {dysk::tozsamosc_bledow(), Powod::kToBledy},
  };
  Blad b_raportu;
  bool zostal = false;
  if (p.raport.otworz(kPlikRaportu, chronione, std::size(chronione), b_raportu, zostal)) {
    p.plik_raportu = p.raport.tozsamosc();
  } else if (b_raportu.powod == Powod::kToWyjscie) {
    // `npc-check > output.txt`: standard output writes the report there.
    p.plik_raportu = wyjscie;
  } else {
    p.powiedz(komunikat::raport_nieutworzony(b_raportu, zostal));
  }
  p.pisz(komunikat::kUruchomione);
  // A list that is not there most often means a run in the wrong folder:
  // it is said where the run was.
  const bool brak_npc = !lista_otwarta && b_npc.powod == Powod::kBrakPliku;
  const bool brak_komend = !komendy_otwarte && b_komend.powod == Powod::kBrakPliku;
  const auto gdzie = [&] {
    p.powiedz(komunikat::zly_folder(dysk::folder_roboczy(), dysk::folder_npc()));
  };
  if (!lista_otwarta) {
    p.pisz(komunikat::kBrakListyNpc);
    p.powiedz(komunikat::nie_przeczytany(kListaNpc, b_npc));
    if (!komendy_otwarte) p.powiedz(komunikat::nie_przeczytany(kListaKomend, b_komend));
    if (brak_npc || brak_komend) gdzie();
    return p.koniec(1);
  }
  if (!komendy_otwarte) {
    p.pisz(komunikat::kBrakListyKomend);
    p.powiedz(komunikat::nie_przeczytany(kListaKomend, b_komend));
    if (brak_komend) gdzie();
    return p.koniec(2);
  }

  // Only the first line of the command list counts.
  if (!wczytaj_komendy(p, lista_komend, b_komend)) {
    p.pisz(komunikat::kBrakListyKomend);
    p.powiedz(komunikat::przerwany(kListaKomend, b_komend));
    return p.koniec(2);
  }

  bool cala = true;
  const bool w_pamieci = bez_bledu(
      [&] {
        Wyscielony wiersz;
        std::string sciezka;
        while (lista_npc.czytaj(wiersz)) {
          const std::string_view nazwa = reguly::nazwa_npc(wiersz);
          if (nazwa.empty()) continue;
          if (nazwa.size() > kNajdluzszaNazwa) {
            za_dluga_nazwa(p, nazwa);
            continue;
          }
          sciezka.assign(reguly::kFolderNpc);
          sciezka.append(nazwa);
          sprawdz_npc(p, sciezka);
        }
        cala = !lista_npc.blad(b_npc);
      },
      b_npc);
  if (!w_pamieci) cala = false;
  lista_npc.zamknij();
  if (!cala) {
    // What was checked stays reported; the count would be short.
    p.pisz(komunikat::kBrakListyNpc);
    p.powiedz(komunikat::przerwany(kListaNpc, b_npc));
    return p.koniec(1, true);
  }

  p.pisz(komunikat::ilosc_bledow(p.bledy));
  return p.koniec(0, true);
}

// `npc-check --help` or `--version`, alone: answered on standard output,
// and nothing read, made or emptied. Any other argument is ignored (the run
// says so).
enum class Prosba { kSprawdz, kPomoc, kWersja };

Prosba prosba(int argc, char** argv) {
  if (argc != 2) return Prosba::kSprawdz;
  const std::string_view a = argv[1];
  if (a == "--help" || a == "-h" || a == "/?") return Prosba::kPomoc;
  if (a == "--version") return Prosba::kWersja;
  return Prosba::kSprawdz;
}

int odpowiedz(Mowa& mowa, Prosba p) {
  const std::string tekst =
      p == Prosba::kPomoc ? komunikat::pomoc(dysk::folder_npc()) : std::string(komunikat::wersja());
  Blad b;
  std::size_t zapisane = 0;
  if (dysk::pisz_wyjscie(tekst, b, zapisane)) return 0;
  mowa.powiedz(komunikat::pomoc_nie_wypisana(b));
  return 1;
}

// The report leaves a terminal inside its last line: the shell's prompt
// is put on a line of its own. A file or pipe gets only the report's bytes.
void zakoncz_linie(Mowa& mowa) {
  if (!konsola::jest(konsola::Strumien::kWyjscie)) return;
  if (konsola::jest(konsola::Strumien::kBledy)) {
    mowa.zakoncz_linie();
  } else {
    Blad b;
    std::size_t zapisane = 0;
    dysk::pisz_wyjscie("\n", b, zapisane);
  }
}

}  // namespace

int main(int argc, char** argv) {
  dysk::przygotuj_proces();
  komunikat::ustaw_jezyk(dysk::jezyk_uzytkownika());
  const Prosba p = prosba(argc, argv);
  Mowa mowa;
  if (p != Prosba::kSprawdz) return odpowiedz(mowa, p);
  const int status = uruchom(mowa, argc > 1);
  zakoncz_linie(mowa);
  // A window double-clicked open stays until it has been read.
  if (konsola::na_koniec_czeka()) {
    mowa.prosba(komunikat::zamknij_okno(false));
    konsola::czekaj_na_enter();
  }
  return status;
}
