// sprawdzenie: the check of one NPC file, read through a Czytnik.
//
// Lines are ignored up to the one that is exactly "[dialog]"; the first
// line before it that only looks like it ("[Dialog]", " [dialog] ") is
// remembered. From that line on, to the end of the file, each line that
// splits at "=" into a key and a value is a dialogue line; the first word
// of its value is its command, and a dialogue line whose command is not in
// the command set goes to the Ujscie, with its number (lines counted from
// 1 over the whole file), in file order.
//
// The file is read a block of whole lines at a time, each line split and
// its command looked up in one pass (szybko/rozbior.h, the fast twin of
// reguly::linia_dialogu); a line that spans blocks goes through the same
// pass alone. A NUL byte ends the used part of its line.

#ifndef NPC_CHECK_SPRAWDZENIE_H_
#define NPC_CHECK_SPRAWDZENIE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "blad.h"
#include "wyscielony.h"

class Czytnik;
class ListaKomend;

namespace sprawdzenie {

// Where the bad lines go: the report, the error count and the hints.
class Ujscie {
 public:
  virtual ~Ujscie() = default;
  // A dialogue line whose command is not in the set, on line `nr`, in
  // file order: its key and its command (reguly::linia_dialogu), as the
  // scan found them, parts of the padded text the line was read into (or
  // of a copy of the line, up to a NUL byte), valid until the call
  // returns. The key's words, which the report shows, are split only for
  // such a line (szybko::pola), by the sink that shows them. A line of
  // fewer than two elements has no command and is skipped without an
  // error.
  virtual void zla(Wyscielony klucz, Wyscielony komenda, std::int64_t nr) = 0;
  // Before the dialogue lines that follow are looked at: the text they are
  // among, as Czytnik gave it (whole lines each ending in its line feed, a
  // block's; or one line alone, without it), whose first line is line
  // `nr`; valid until the next call. A sink that shows where in its line a
  // command stands finds the line here. Told once a block, so this costs
  // the check nothing it would notice.
  virtual void tekst(std::string_view tekst, std::int64_t nr) {
    static_cast<void>(tekst);
    static_cast<void>(nr);
  }
};

// What the check learnt of the file besides its bad lines.
struct Plik {
  bool w_dialogu = false;       // the line "[dialog]" was met
  std::int64_t nr_prawie = 0;   // the first line that only looks like it; 0: none
  std::string prawie;           // the start of that line, kPoczatek bytes at most
  bool prawie_dluzszy = false;  // more of it followed
};

// How much of a near miss is kept: a line may be of any length.
inline constexpr std::size_t kPoczatek = 60;

// Checks the file open in `plik`, from where it stands, to its end. False,
// with the reason in `blad`, when reading stopped part-way: a read failed,
// or a line (or what the Ujscie does with it) did not fit in memory
// (Powod::kBrakPamieci); the bad lines before it have gone to the Ujscie.
bool sprawdz(Czytnik& plik, const ListaKomend& komendy, Ujscie& ujscie, Plik& wynik, Blad& blad);

}  // namespace sprawdzenie

#endif  // NPC_CHECK_SPRAWDZENIE_H_
