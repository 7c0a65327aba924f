// dysk: everything the tool asks of the operating system, in one place, so
// that the rest of it never asks which system it runs on. Failures come back
// as values (Blad), never as errno read later.

#ifndef NPC_CHECK_DYSK_H_
#define NPC_CHECK_DYSK_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "blad.h"
#include "jezyk.h"
#include "zrodlo.h"

namespace dysk {

// Which file an open file is, so that two names, links or descriptors of
// one file can be told apart from two files: on POSIX the device and the
// inode, on Windows the volume and the file index. Unknown (for a pipe, a
// console, or what could not be asked) equals nothing, not even itself.
struct Tozsamosc {
  std::uint64_t urzadzenie = 0;
  std::uint64_t wezel = 0;
  bool znana = false;
  // Unknown, but a file on a disk, which may be any file (under Wine, a
  // standard handle made from a Unix descriptor will not say which).
  bool plik_na_dysku = false;
};
inline bool operator==(const Tozsamosc& a, const Tozsamosc& b) {
  return a.znana && b.znana && a.urzadzenie == b.urzadzenie && a.wezel == b.wezel;
}

// Run once, first: a standard descriptor closed at start is held by the null
// device, so that a file opened later cannot take its place (the report
// would land in it twice); a reader of standard output that goes away, or a
// file-size limit, makes a write fail instead of ending the process.
void przygotuj_proces();

// How a name, or a file's text, is read as letters where that is asked
// (Windows: on a console, and for standard error): as its bytes say, valid
// UTF-8 as UTF-8 and any other in the ANSI code page; or as UTF-8; or in
// the ANSI code page, even where its bytes are valid UTF-8 too (CP1250's
// STRÓŻ is). A name is read as it was opened, a file's text as the file
// was saved, decided once for all of it.
enum class Odczyt : unsigned char { kWgBajtow, kUtf8, kAnsi };

// A file open for reading, as bytes. Only a regular file is opened (a
// symbolic link to one counts): a missing file, a folder, a FIFO, a device,
// a socket, and on Windows a name the system keeps for a device, give their
// reason instead. Deciding this never blocks and never reads from what the
// name leads to. On Windows a path of any length is opened.
class Wejscie : public Zrodlo {
 public:
  Wejscie() = default;
  ~Wejscie() { zamknij(); }
  Wejscie(const Wejscie&) = delete;
  Wejscie& operator=(const Wejscie&) = delete;

  // Closes what was open before. False, with the reason, when not opened.
  bool otworz(const char* sciezka, Blad& blad);
  // Reads up to `n` bytes into `dokad`: how many, 0 at the end of the file;
  // -1 on a failed read, with the reason.
  std::ptrdiff_t czytaj(char* dokad, std::size_t n, Blad& blad) override;
  // Back to the first byte, to read the file again. False, with the
  // reason, when the system refuses.
  bool przewin(Blad& blad) override;
  void zamknij();
  // Which file is open; unknown when none is.
  const Tozsamosc& tozsamosc() const { return ktory_; }
  // How its name was read to open it: kAnsi where the name reads both
  // ways and was found only in the ANSI code page.
  Odczyt odczyt_nazwy() const { return nazwa_ansi_ ? Odczyt::kAnsi : Odczyt::kWgBajtow; }

 private:
  std::intptr_t uchwyt_ = -1;
  Tozsamosc ktory_;
  std::int64_t rozmiar_ = 0;      // the size when it was opened
  std::int64_t przeczytane_ = 0;  // bytes read so far
  bool na_koncu_ = false;         // its end is known to be reached
  bool nazwa_ansi_ = false;       // see odczyt_nazwy
};

// A file the report file must not be, and the reason given when it is.
struct Chroniony {
  Tozsamosc plik;
  Powod powod;
};

// Creates or empties the report file `sciezka` and opens it as a text-mode
// stream. Only a regular file of its own is ever written: a symbolic link
// (even a dangling one), a file with other names (hard links), a FIFO, a
// device or a folder is never opened through, and the run never waits on
// it. Nor is a file that is one of `chronione` (with its reason), or one
// that another run is writing: it is locked for this run before it is
// emptied, and one already locked is left as it is (kZajety). Null with the
// reason otherwise; `zostal` then tells whether a regular file of that name
// is still there as it was (an earlier report).
std::FILE* utworz_raport(const char* sciezka, const Chroniony* chronione, std::size_t ile,
                         Blad& blad, bool& zostal);

// Which file standard output, or standard error, is.
Tozsamosc tozsamosc_wyjscia();
Tozsamosc tozsamosc_bledow();

// Which file the open stream `plik` is.
Tozsamosc tozsamosc(std::FILE* plik);

// The descriptor beneath the stream `plik`.
int deskryptor(std::FILE* plik);

// Writes all of `tekst` to standard output at once, in text mode: whole,
// through short writes, and waiting while a non-blocking one is full. False
// with the reason when it fails; kZerwanyPotok when its reader has gone,
// kPrzerwany when a signal came while it waited (see przerwanie.h).
// `zapisane` tells how many of its bytes were written.
bool pisz_wyjscie(std::string_view tekst, Blad& blad, std::size_t& zapisane);

// Writes `tekst` to standard error at once; failures there are not told.
// A console that takes characters gets them (konsola.h), a file or pipe
// the bytes.
void pisz_diagnostyke(std::string_view tekst);

// A name from a file as text for standard error: on Windows, bytes that are
// not valid UTF-8 are ANSI text (CP1250 on a Polish Windows) and come back
// as the same letters in UTF-8; on POSIX systems names are bytes, and come
// back as they are.
std::string tekst_utf8(std::string_view t, Odczyt odczyt = Odczyt::kWgBajtow);

// The working folder as an absolute path, as the system spells it (UTF-8
// on Windows); empty when it cannot be told.
std::string folder_roboczy();

// The NPC folder as this system writes it in a path: "npc/", or "npc\".
const char* folder_npc();

// The reason for a failed write to a C stream, from its errno.
Blad blad_strumienia(int numer);

// The system's own words for the error in `b`; empty when it has none.
// `angielski`: in English where the system can (Windows speaks the user's
// language otherwise; the C library's words are English).
std::string opis(const Blad& b, bool angielski);

// The language the user speaks (jezyk.h).
Jezyk jezyk_uzytkownika();

}  // namespace dysk

#endif  // NPC_CHECK_DYSK_H_
