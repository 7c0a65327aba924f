// Blad: why a file could not be read or written, handed up with the failure
// so that the caller decides what is said. The reason is the tool's own
// classification; `kod` keeps the system's error number, when there is one,
// for its own words (dysk::opis).

#ifndef NPC_CHECK_BLAD_H_
#define NPC_CHECK_BLAD_H_

namespace blad {

enum class Powod : unsigned char {
  kBrakPliku,        // no such file or folder
  kFolder,           // a folder
  kNieZwykly,        // a FIFO, device or socket
  kNazwaUrzadzenia,  // a name Windows keeps for a device (nul.ini, com1.ini, ...)
  kDowiazanie,       // a symbolic link (where one is not followed)
  kInneNazwy,        // a regular file that also has other names (hard links)
  kBrakDostepu,      // no permission
  kUtf16,            // UTF-16 text, which is not read as single bytes
  kOdczyt,           // a read that failed
  kZapis,            // a write that failed
  kBrakMiejsca,      // the disk is full
  kLimitRozmiaru,    // a file-size limit was reached
  kZerwanyPotok,     // the reader of a pipe has gone
  kBrakPamieci,      // memory ran out
  kZmieniony,        // the file changed while it was read
  kDlugaNazwa,       // a name longer than any system opens
  kPrzerwany,        // a signal stopped the run
  kZajety,           // another run, or another program, is writing it
  kToListaKomend,    // it is komendy.txt, which the run reads
  kToListaNpc,       // it is npc/lista.ini, which the run reads
  kToBledy,          // it is where standard error goes
  kMozeBledy,        // it may be where standard error goes: that cannot be told
  kToWyjscie,        // it is where standard output goes
  kToRaport,         // it is output.txt, which the run writes
  kInny,             // anything else the system said: see `kod`
};

// Whose numbers `kod` is.
enum class Numeracja : unsigned char {
  kBrak,   // no system error number
  kErrno,  // the C runtime's errno
  kWin32,  // Windows' GetLastError
};

struct Blad {
  Powod powod = Powod::kInny;
  Numeracja numeracja = Numeracja::kBrak;
  int kod = 0;
};

}  // namespace blad

using blad::Blad;
using blad::Powod;

#endif  // NPC_CHECK_BLAD_H_
