// Podpowiedzi: the hints written after the report. Each distinct unknown
// command once, most frequent first (of equal counts, the first met first),
// with where it first appears (path:line, lines counted from 1 over the
// whole file), on how many lines and in how many files it is (a file listed
// twice counts once), and the known command it was probably meant to be.
//
// This room counts the names. What a name shown was probably meant to be
// is searched for in the list by Sugestie (sugestie.h), with bounded work;
// a name whose search runs out of work gets no suggestion, and a line says
// so. The edits between two names are edycje.h's.
//
// Bounded memory, whatever the input: at most kNajwiecejNazw names are
// counted, each keeping at most kNajdluzsza of its bytes, and the paths of
// their first files at most kNajwiecejBajtow in all. Once that many are
// counted, a new name takes the place of the least frequent one and starts
// from its count (Space-Saving): a name on more than 1/kNajwiecejNazw of
// the unknown lines is never lost, and the hints show for each name the
// lines it is sure to be on ("at least"). The bound on the paths' bytes
// never keeps a name from being counted: a name first met once they are
// full is counted without where it was first met. Running out of memory
// here only ends the counting: it never touches the check.

#ifndef NPC_CHECK_PODPOWIEDZI_H_
#define NPC_CHECK_PODPOWIEDZI_H_

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cechy.h"
#include "dysk.h"
#include "edycje.h"
#include "sugestie.h"

class ListaKomend;

class Podpowiedzi {
 public:
  static constexpr std::size_t kNajwiecejNazw = std::size_t{1} << 16;
  static constexpr std::size_t kNajdluzsza = edycje::kNajdluzsza;
  static constexpr std::size_t kNajwiecejBajtow = std::size_t{4} << 20;
  static constexpr std::size_t kPokazanych = 20;

  static constexpr std::uint64_t kPraca = Sugestie::kPraca;
  static constexpr std::size_t kNajwiecejPlikow = std::size_t{1} << 18;

  // The next NPC file, with its path as the report writes it and which
  // file it is; `sciezka` must stay valid until the next call.
  // `nazwy`: how its name was read to open it.
  void plik(std::string_view sciezka, const dysk::Tozsamosc& ktory = {},
            dysk::Odczyt nazwy = dysk::Odczyt::kWgBajtow);
  // How the current file's text reads, for the names met in it from now
  // on (dysk::Odczyt).
  void odczyt_tekstu(dysk::Odczyt tekstu) { odczyt_tekstu_ = tekstu; }

  // An unknown command, on line `nr` of the current file; `skrot` is its
  // keyed hash (ListaKomend::skrot).
  void zlicz(std::string_view komenda, std::uint64_t skrot, std::int64_t nr);

  // The hints, each a diagnostic (komunikat) without its line end;
  // none when no command was unknown. Memory running out comes out as
  // std::bad_alloc.
  //
  // For tests only, where given: `praca_dla_testow` gets the work the
  // suggestions took, in the units of kPraca; `kroki_dla_testow` the steps
  // of the one walk of the list that finds the commands reading as a name
  // does (znaki::klucz): one a command, one a byte looked at.
  std::vector<std::string> linie(const ListaKomend& znane,
                                 std::uint64_t* praca_dla_testow = nullptr,
                                 std::uint64_t* kroki_dla_testow = nullptr) const;

 private:
  struct Wpis {
    std::uint64_t skrot = 0;
    std::uint64_t dlugosc = 0;
    std::string nazwa;  // its first kNajdluzsza bytes
    std::uint64_t linie = 0;
    std::uint64_t zawyzone = 0;  // of `linie`, at most this many are another's
    std::uint64_t pliki = 0;
    std::uint64_t ostatni_plik = 0;
    std::uint64_t kolejny = 0;  // when it was counted first, for ties
    std::int64_t nr = 0;        // its first line
    std::uint32_t sciezka = 0;  // of its first file, in sciezki_; or kBezSciezki
    std::uint32_t w_kopcu = 0;  // its place in kopiec_
    dysk::Odczyt odczyt_sciezki = dysk::Odczyt::kWgBajtow;  // of its first file's name
    dysk::Odczyt odczyt_nazwy = dysk::Odczyt::kWgBajtow;    // of that file's text
  };
  static constexpr std::uint32_t kBezSciezki = 0xFFFFFFFF;
  bool sciezka_sie_miesci() const;
  void przypisz_biezaca(Wpis& w);
  // A new name, counted apart from the names met before, which every bad
  // line looks up: out of line.
  NPC_CHECK_OSOBNO void dodaj(std::string_view komenda, std::uint64_t skrot, std::int64_t nr);
  NPC_CHECK_OSOBNO void zastap(std::string_view komenda, std::uint64_t skrot, std::int64_t nr);
  std::size_t koszt_biezacej() const;
  void zapisz_biezaca();
  void wstaw(std::size_t i);
  void usun(std::size_t i);
  void w_dol(std::size_t miejsce);
  bool mniejszy(std::size_t a, std::size_t b) const;

  std::vector<Wpis> wpisy_;
  std::vector<std::int32_t> tablica_;  // indices into wpisy_, by hash; -1 free
  std::size_t maska_tablicy_ = 0;      // its size - 1, at least 63; 0 before it is made
  // Once kNajwiecejNazw are counted: wpisy_ as a heap, the least frequent
  // first.
  std::vector<std::uint32_t> kopiec_;
  std::vector<std::string> sciezki_;
  std::vector<std::uint32_t> uzycia_;  // of each path, by how many names
  std::vector<std::uint32_t> wolne_;   // paths no name uses any more
  std::size_t bajty_ = 0;              // of the paths kept
  std::string_view biezaca_;
  dysk::Odczyt odczyt_biezacej_ = dysk::Odczyt::kWgBajtow;
  dysk::Odczyt odczyt_tekstu_ = dysk::Odczyt::kWgBajtow;
  std::uint64_t nr_pliku_ = 0;
  std::uint32_t sciezka_biezacej_ = 0;
  bool biezaca_zapisana_ = false;
  bool powtorka_ = false;                                    // the current file was checked before
  std::set<std::pair<std::uint64_t, std::uint64_t>> pliki_;  // seen, by identity
  std::uint64_t kolejny_ = 0;
  std::uint64_t linii_ = 0;    // unknown command lines, all of them
  bool niepoliczone_ = false;  // some names were not counted one by one
};

#endif  // NPC_CHECK_PODPOWIEDZI_H_
