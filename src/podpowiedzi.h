// Podpowiedzi: the hints written after the report. Each distinct unknown
// command once, most frequent first (of equal counts, the first met first),
// with where it first appears (path:line, lines counted from 1 over the
// whole file), on how many lines and in how many files it is, and the known
// command it was probably meant to be.
//
// A known command is suggested when it is clearly the closest: at most one
// edit (a byte inserted, deleted or replaced, or two neighbours swapped)
// from a name of up to 4 bytes, two up to 8, three beyond, and no other
// known command as close; or when it differs only in ASCII letter case.
// With more than 131,072 known commands, none is suggested.
//
// Memory is bounded whatever the input: at most kNajwiecejNazw names are
// counted one by one, each keeping at most kNajdluzsza of its bytes, and the
// paths of their first files at most kNajwiecejBajtow in all. What falls
// outside is still counted in the total of lines, and the last line says
// that some names could not be counted one by one. Running out of memory
// here only ends the counting: it never touches the check.

#ifndef NPC_CHECK_PODPOWIEDZI_H_
#define NPC_CHECK_PODPOWIEDZI_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ListaKomend;

class Podpowiedzi {
 public:
  static constexpr std::size_t kNajwiecejNazw = std::size_t{1} << 16;
  static constexpr std::size_t kNajdluzsza = 128;
  static constexpr std::size_t kNajwiecejBajtow = std::size_t{4} << 20;
  static constexpr std::size_t kPokazanych = 20;

  // The next NPC file, with its path as the report writes it; `sciezka`
  // must stay valid until the next call.
  void plik(std::string_view sciezka);

  // An unknown command, on line `nr` of the current file; `skrot` is its
  // keyed hash (ListaKomend::skrot_wyscielonej).
  void nieznana(std::string_view komenda, std::uint64_t skrot, std::int64_t nr);

  // The hints, each a diagnostic without its "npc-check: " and line end;
  // none when no command was unknown.
  std::vector<std::string> linie(const ListaKomend& znane) const;

  // Up to how many edits a name of `n` bytes may be from what it suggests.
  static std::size_t prog(std::size_t n) { return n <= 4 ? 1 : n <= 8 ? 2 : 3; }
  // The edits (insert, delete, replace, swap of neighbours) from a to b,
  // or more than `limit` when it is more.
  static std::size_t odleglosc(std::string_view a, std::string_view b, std::size_t limit);

 private:
  struct Wpis {
    std::uint64_t skrot = 0;
    std::uint64_t dlugosc = 0;
    std::string nazwa;  // its first kNajdluzsza bytes
    std::uint64_t linie = 0;
    std::uint64_t pliki = 0;
    std::uint64_t ostatni_plik = 0;
    std::int64_t nr = 0;        // its first line
    std::uint32_t sciezka = 0;  // of its first file, in sciezki
  };
  bool dodaj(std::string_view komenda, std::uint64_t skrot, std::int64_t nr);

  std::vector<Wpis> wpisy;
  std::vector<std::int32_t> tablica;  // indices into wpisy, by hash; -1 free
  std::vector<std::string> sciezki;
  std::size_t bajty = 0;
  std::string_view biezaca;
  std::uint64_t nr_pliku = 0;
  bool biezaca_zapisana = false;
  std::uint64_t linii = 0;    // unknown command lines, all of them
  bool niepoliczone = false;  // some names were not counted one by one
};

#endif  // NPC_CHECK_PODPOWIEDZI_H_
