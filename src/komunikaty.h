// komunikaty: every line the tool can write, in one place.
//
// The report (standard output and output.txt) is a fixed interface, byte for
// byte: it starts with "Uruchomione", and every later message begins with
// its line break instead of ending with one, so the report has no line
// break after its last line. "\n" becomes the platform's line ending.
//
// Diagnostics go to standard error and never change the report: one line
// each, "npc-check: ", then the file as the report names it (or output.txt,
// standard output), with ":" and the line where there is one, then what
// happened, plainly, in the user's language (jezyk.h; the words of both
// languages are in teksty.h); every name from a file shown as `widoczne`
// makes it. A clean run writes none.

#ifndef NPC_CHECK_KOMUNIKATY_H_
#define NPC_CHECK_KOMUNIKATY_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "blad.h"
#include "dysk.h"
#include "jezyk.h"
#include "wyscielony.h"
#include "znaki.h"

namespace komunikat {

// --- The report ---

// Always, first.
inline constexpr std::string_view kUruchomione = "Uruchomione";
// npc/lista.ini cannot be opened (status 1).
inline constexpr std::string_view kBrakListyNpc = "\nNie udalo sie otworzyc listy npc";
// komendy.txt cannot be opened (status 2).
inline constexpr std::string_view kBrakListyKomend = "\nNie udalo sie otworzyc listy komend";
// A listed NPC file cannot be opened (one error): kNieotwarty, then the
// path.
inline constexpr std::string_view kNieotwarty = "\nNie udalo sie otworzyc: ";
std::string nieotwarty(std::string_view sciezka);
// The first bad line of an NPC file.
std::string naglowek_pliku(std::string_view sciezka);
// A bad line: "\nB=", the key's first word `b`, "\tFl=", its second `fl`
// or "0" when it is empty, "\t", the command, "\t Zla komenda". Built in
// the storage of `miejsce`, kept from line to line, and valid until it
// changes.
std::string_view zla_komenda(std::string& miejsce, Wyscielony b, Wyscielony fl, Wyscielony komenda);
// The same message's length, and the message built at `cel`, which has
// room for that many bytes and kZapasZlej more, which may be overwritten.
inline constexpr std::size_t kZapasZlej = 32;
inline std::size_t dlugosc_zlej(Wyscielony b, Wyscielony fl, Wyscielony komenda);
inline void zla_komenda(char* cel, Wyscielony b, Wyscielony fl, Wyscielony komenda);
// At the end of a complete run.
std::string ilosc_bledow(std::int64_t bledy);

// --- The language of diagnostics, hints, prompts and help ---

// For the rest of the run; English until it is set.
void ustaw_jezyk(Jezyk j);
Jezyk jezyk();

// --- Diagnostics, without their line ending (see wiersz_diagnostyki) ---

// An input file that is not read at all.
std::string nie_przeczytany(std::string_view plik, const Blad& b);
// An input file whose reading stopped part-way; `nazwy`: how its name was
// read to open it (see sciezka).
std::string przerwany(std::string_view plik, const Blad& b,
                      dysk::Odczyt nazwy = dysk::Odczyt::kWgBajtow);
// output.txt cannot be created or emptied; `zostal`: a file of that name
// is there, and is left as it was.
std::string raport_nieutworzony(const Blad& b, bool zostal);
// A write to output.txt, or its closing, failed.
std::string raport_przerwany(const Blad& b);
// A write to standard output failed.
std::string wyjscie_przerwane(const Blad& b);
// An NPC file without the line "[dialog]" whose line `nr` (from 1) only
// looks like it; `wiersz` is its start, and `uciety` says that more
// followed.
std::string prawie_naglowek(std::string_view plik, std::int64_t nr, std::string_view wiersz,
                            bool uciety, dysk::Odczyt nazwy = dysk::Odczyt::kWgBajtow,
                            dysk::Odczyt tekstu = dysk::Odczyt::kWgBajtow);
// A console window made for this run alone: it waits for Enter. As
// written, with its line breaks.
std::string_view zamknij_okno(bool w_linii_raportu);
// Arguments were given.
std::string argumenty();
// What `npc-check --help` writes, with its line breaks; `npc` is the NPC
// folder as the system writes it.
std::string pomoc(std::string_view npc);
// The help or the version could not be written to standard output.
std::string pomoc_nie_wypisana(const Blad& b);
// What `npc-check --version` writes.
std::string_view wersja();
// A list was not there: the run was in `folder` (empty: unknown), which is
// not the game's data folder; `npc` is the NPC folder as the system writes
// it.
std::string zly_folder(std::string_view folder, std::string_view npc);
// Memory ran out while the hints were made: they are left out. The line as
// written, as wiersz_diagnostyki lays it out; nothing is allocated for it.
std::string_view bez_podpowiedzi(bool w_linii_raportu);

// --- The hints, after the report: diagnostics too ---

// An unknown command: where it is first used, on how many lines and in how
// many files, and what it was probably meant to be.
struct Nieznana {
  std::string_view sciezka;  // of its first file; empty: not kept
  std::int64_t nr = 0;       // its first line there
  std::string_view nazwa;    // its name, or the start of it
  bool ucieta = false;       // more of the name followed
  std::uint64_t linie = 0;
  std::uint64_t pliki = 0;
  bool co_najmniej = false;     // the counts are what it is sure to have
  std::string_view propozycja;  // empty: none
  // How its file's name, and its file's text, are read (see sciezka).
  dysk::Odczyt odczyt_sciezki = dysk::Odczyt::kWgBajtow;
  dysk::Odczyt odczyt_nazwy = dysk::Odczyt::kWgBajtow;
  // How it differs from propozycja where that reads as it does: only in
  // encoding or in composed letters is said.
  znaki::Roznica roznica = znaki::Roznica::kInna;
};
std::string nieznana(const Nieznana& n);
// `ile` names got no suggestion: their comparisons ran out of work.
std::string bez_propozycji(std::uint64_t ile);
// The names not shown: `reszta` of them, on `linii` lines; `niepoliczone`:
// not every name was counted one by one.
std::string wiecej_nieznanych(std::uint64_t reszta, std::uint64_t linii, bool niepoliczone);

// --- The editor server's findings: a message for a place in a file, so
// without "npc-check: " and without the file ---

// An unknown command, quoted, and what it was probably meant to be (empty:
// nothing), as the hints say it.
std::string w_edytorze_nieznana(std::string_view nazwa, std::string_view propozycja,
                                znaki::Roznica roznica,
                                dysk::Odczyt odczyt = dysk::Odczyt::kWgBajtow);
// A line that only looks like the dialogue's header.
std::string w_edytorze_prawie_naglowek(std::string_view wiersz, bool uciety,
                                       dysk::Odczyt odczyt = dysk::Odczyt::kWgBajtow);
// A file open in the editor that the NPC list does not name.
std::string w_edytorze_nie_na_liscie(std::string_view lista);
// A listed file that cannot be read, and why.
std::string w_edytorze_nie_przeczytany(std::string_view plik, const Blad& b);
// A listed file whose reading stopped part-way, and why.
std::string w_edytorze_przerwany(std::string_view plik, const Blad& b);
// A command the list holds.
std::string w_edytorze_znana(std::string_view nazwa);
// The quick fixes: a name changed to a known one, or added to the list.
std::string w_edytorze_zmien_na(std::string_view nazwa);
std::string w_edytorze_dodaj(std::string_view nazwa, std::string_view lista);
// A message to the editor server over its bound, refused.
std::string w_edytorze_za_duza(std::uint64_t bajtow, std::uint64_t mib);
// Memory ran out while a notification was at work.
std::string w_edytorze_brak_pamieci();

// `t` as a diagnostic shows it, so that what is shown is what is in the
// file and nothing reaches the terminal as a control: C0 controls, DEL, C1
// controls and bytes that are not valid UTF-8 as \xNN (tab, CR and line
// feed as \t, \r and \n), invisible characters (znaki::niewidoczny:
// zero-width spaces, direction overrides, ...) as \u{200b}, a backslash
// and a double quote after a backslash. Other valid UTF-8, Polish letters
// among it, stays as it is.
// With `folder`, a backslash is shown as it is: a Windows path to find.
std::string widoczne(std::string_view t, bool folder = false);
// A path as a diagnostic shows it: as dysk::tekst_utf8 reads it (on
// Windows, ANSI bytes as their letters), then as widoczne with each ":" as
// \x3a too, so that no name reads as a location of its own ("a.ini:3: ..."
// naming another file and line to a problem matcher), its first
// kNajdluzszaSciezka bytes (to the last whole letter, where it is UTF-8)
// and "..." when it is longer. Longer than any
// system opens: a name of megabytes is not a line to read on a terminal,
// nor one to copy several times over.
inline constexpr std::size_t kNajdluzszaSciezka = 4096;
// `odczyt`: how the name is read as letters (dysk::tekst_utf8).
std::string sciezka(std::string_view t, dysk::Odczyt odczyt = dysk::Odczyt::kWgBajtow);
// `t` as widoczne in double quotes; "..." inside them when `uciety`: more
// followed, and `t`, cut from it, ends at its last whole letter.
std::string cytat(std::string_view t, bool uciety = false,
                  dysk::Odczyt odczyt = dysk::Odczyt::kWgBajtow);

// A diagnostic as written: a line ending after it; but on a console that
// shows the report too, once the report has begun, before it, as the
// report's own messages do (they leave the console inside a line), so that
// it stands on a line of its own next to the message it explains.
std::string wiersz_diagnostyki(std::string_view diagnostyka, bool w_linii_raportu);

// --- Implementation of the inline functions above ---

// The bad line's message, made in moves of sixteen.
namespace detail {

// Copies the part `c` of a padded text to p and moves p past it: a part of
// up to 32 bytes as two moves of sixteen, the bytes after it that they
// take along overwritten by what comes next.
inline void dopisz(char*& p, Wyscielony c) {
  static_assert(Wyscielony::kZapas >= 32, "two moves of sixteen past a part");
  if (c.size() <= 32) {
    std::memcpy(p, c.data(), 16);
    std::memcpy(p + 16, c.data() + 16, 16);
  } else {
    std::memcpy(p, c.data(), c.size());
  }
  p += c.size();
}

// A constant part of n bytes, kept with room for one move of sixteen.
struct Stala {
  template <std::size_t N>
  constexpr Stala(const char (&tekst)[N]) : bajty(), n(N - 1) {
    static_assert(N <= 16, "one move of sixteen");
    for (std::size_t i = 0; i < n; ++i) bajty[i] = tekst[i];
  }
  char bajty[16];
  std::size_t n;
};

inline void dopisz(char*& p, const Stala& c) {
  std::memcpy(p, c.bajty, 16);
  p += c.n;
}

inline constexpr Stala kB("\nB=");
inline constexpr Stala kFl("\tFl=");
inline constexpr Stala kZero("0");
inline constexpr Stala kTab("\t");
inline constexpr Stala kZla("\t Zla komenda");

}  // namespace detail

inline std::size_t dlugosc_zlej(Wyscielony b, Wyscielony fl, Wyscielony komenda) {
  using namespace detail;
  return kB.n + b.size() + kFl.n + (fl.empty() ? kZero.n : fl.size()) + kTab.n + komenda.size() +
         kZla.n;
}

inline void zla_komenda(char* p, Wyscielony b, Wyscielony fl, Wyscielony komenda) {
  using namespace detail;
  static_assert(kZapasZlej >= 32, "the moves of sixteen past the message's end");
  dopisz(p, kB);
  dopisz(p, b);
  dopisz(p, kFl);
  if (fl.empty()) {
    dopisz(p, kZero);
  } else {
    dopisz(p, fl);
  }
  dopisz(p, kTab);
  dopisz(p, komenda);
  dopisz(p, kZla);
}

}  // namespace komunikat

#endif  // NPC_CHECK_KOMUNIKATY_H_
