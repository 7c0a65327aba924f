// na_dysku: the check of an NPC file on disk, for the editor: the tool's
// own check (sprawdzenie), at the tool's speed, with each bad line's
// command placed in its line as the editor counts columns (pozycje).
//
// The lines it finds are the tool's report lines, in file order. A line's
// text is told from the file's reading (Czytnik::odczyt_tekstu) only where
// the line holds more than ASCII before the command's end; ASCII reads
// alike either way.
//
// Lines are the tool's, as its own hints count them (npc/x.ini:12): a CR
// alone does not end one, though it does in the editor. Telling them apart
// would take a look at every byte of every file, which the check does not
// take; a file with such a CR is placed by the editor's lines once it is
// open (Bufor).

#ifndef NPC_CHECK_LSP_NA_DYSKU_H_
#define NPC_CHECK_LSP_NA_DYSKU_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "blad.h"
#include "lsp/pozycje.h"
#include "sprawdzenie.h"

class Czytnik;
class ListaKomend;

namespace lsp {

// A dialogue line whose command is not in the list.
struct ZlaLinia {
  std::int64_t nr = 0;  // the line, from 0, as the tool counts lines
  std::size_t od = 0;   // the command's first column
  std::size_t do_ = 0;  // and the column past it
  std::string komenda;  // its bytes
  bool cp1250 = false;  // the file reads as CP1250
};

// What the check found in one file.
struct PlikNaDysku {
  std::vector<ZlaLinia> zle;
  // The line that only looks like "[dialog]", where the file has no
  // header: its number from 0 (-1: none), the start the tool shows of it,
  // and the column of its end.
  std::int64_t prawie = -1;
  std::string prawie_tekst;
  bool prawie_dluzszy = false;
  bool prawie_cp1250 = false;
  std::size_t prawie_do = 0;
};

// Checks the file open in `c` from its start. False, with the reason, when
// reading stopped part-way; what was found before it is in `wynik`.
bool sprawdz_na_dysku(Czytnik& c, const ListaKomend& komendy, Jednostki j, PlikNaDysku& wynik,
                      Blad& blad);

}  // namespace lsp

#endif  // NPC_CHECK_LSP_NA_DYSKU_H_
