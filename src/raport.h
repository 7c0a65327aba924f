// Raport: the report pair. Every message goes first to standard output,
// whole and at once, then with the same bytes to the report file, which is
// buffered and complete once closed. Both are text mode, so "\n" in a
// message becomes the platform's line ending.
//
// Neither side's failure stops the other or changes what it gets: when the
// report file cannot be created, or a write to it fails, messages reach
// standard output only; when standard output fails, the report file still
// gets every message. Each side's failure is handed up once, when it is
// first met, for the caller to tell: for the report file, that is when
// the messages buffered for it are written out. Writing allocates no
// memory.
//
// One report file is open at a time in the process. When a signal stops
// the run (see przerwanie.h), that file gets every message standard output
// got, whole or in part, before the process ends; the messages are kept so
// that this takes only writes. A report file that is standard output
// itself (`npc-check > output.txt`) is left to standard output alone.

#ifndef NPC_CHECK_RAPORT_H_
#define NPC_CHECK_RAPORT_H_

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "blad.h"
#include "cechy.h"
#include "dysk.h"

// Where the report file's bytes go: output.txt for the tool, a test's own
// for a test, which may fail where it chooses. Each buffer of messages is
// written whole, or the write fails.
class PlikRaportu {
 public:
  virtual ~PlikRaportu() = default;
  // Writes all of `tekst`, in text mode; false, with the reason, when
  // that fails.
  virtual bool zapisz(std::string_view tekst, Blad& blad) = 0;
  // Completes and closes the file; false, with the reason, when what was
  // written may not all be there.
  virtual bool zamknij(Blad& blad) = 0;
  // The descriptor a signal handler writes the buffer to; -1: none.
  virtual int deskryptor() const = 0;
  // Which file it is; unknown when that cannot be told.
  virtual dysk::Tozsamosc tozsamosc() const = 0;
};

class Raport {
 public:
  Raport() = default;
  ~Raport() { zamknij(); }
  Raport(const Raport&) = delete;
  Raport& operator=(const Raport&) = delete;

  // Creates or empties the report file `sciezka`, unless it is one of
  // `chronione` (see dysk::utworz_raport). False, with the reason, when it
  // cannot; `zostal` then tells whether a regular file of that name is
  // still there as it was (it holds an earlier report).
  bool otworz(const char* sciezka, const dysk::Chroniony* chronione, std::size_t ile, Blad& blad,
              bool& zostal);

  // Writes the report file's part to `cel` instead of a file of its own;
  // `cel` must outlive the Raport's use of it.
  void otworz(PlikRaportu& cel);

  // Which file the report file is, while it is open; unknown otherwise.
  dysk::Tozsamosc tozsamosc() const {
    return plik_ != nullptr ? plik_->tozsamosc() : dysk::Tozsamosc();
  }

  // Failures first met by one write or close; null where there was none.
  // They point into this Raport and stay valid until its next call.
  struct Nowe {
    const Blad* wyjscie = nullptr;  // standard output
    const Blad* plik = nullptr;     // the report file
  };

  // Writes one message to standard output and to the report file. A
  // reader of standard output that went away is not a failure to tell:
  // writing there just stops.
  Nowe pisz(std::string_view wiadomosc);
  // The same for a message in two parts, written one after the other, so
  // that a huge part need not be copied to join them.
  Nowe pisz(std::string_view poczatek, std::string_view reszta);

  // A message made where it is kept rather than handed over:
  // miejsce(ile) gives room for `ile` bytes, or null when there is none
  // now (pisz then takes the message); pisz_w_miejscu(n) writes the first
  // n bytes made there, as pisz would, and must come before any other
  // call.
  char* miejsce(std::size_t ile) {
    const std::size_t od = od_miejsca();
    return ile <= sizeof(bufor_) - od ? bufor_ + od : nullptr;
  }
  Nowe pisz_w_miejscu(std::size_t n);
  // Closes the report file, if it is open; a failure to complete it is
  // told like a failed write.
  Nowe zamknij();

 private:
  // One message, or part of one, inside a section: to standard output, then
  // to the report file what the console got. False when a signal waits.
  bool pisz_czesc(std::string_view czesc, Nowe& nowe);
  // Where in bufor_ the room for a message made in place starts: past
  // what it holds, or at its start when no report file takes it.
  std::size_t od_miejsca() const { return plik_ != nullptr ? w_buforze_ : 0; }
  // Its standard output half: true when the report file is to get `czesc`.
  bool na_wyjscie(std::string_view czesc, Nowe& nowe);
  // What a write to standard output that failed, after `zapisane` bytes,
  // means for the report file (as na_wyjscie) and for what is told.
  NPC_CHECK_OSOBNO bool nie_wyszlo(std::size_t zapisane, Nowe& nowe);
  // The same for a message made in place, of n bytes.
  NPC_CHECK_OSOBNO Nowe nie_wyszlo_w_miejscu(std::size_t n, std::size_t zapisane);
  // Writes `tekst` to the report file; false, with the file closed and
  // the reason in blad_pliku_, when that fails.
  bool oproznij(std::string_view tekst);
  // Adds a message to the report file's buffer, which goes to the file
  // when full; a message longer than the whole buffer goes on at once.
  // Inside a section.
  bool do_pliku(std::string_view wiadomosc);
  // What the file's buffer holds, written out from a signal handler.
  static void zrzut();

  // output.txt as a C stream, unbuffered: each buffer goes to the file
  // whole, in one write.
  class Strumien : public PlikRaportu {
   public:
    void otworz(std::FILE* f) { f_ = f; }
    bool zapisz(std::string_view tekst, Blad& blad) override;
    bool zamknij(Blad& blad) override;
    int deskryptor() const override { return f_ != nullptr ? dysk::deskryptor(f_) : -1; }
    dysk::Tozsamosc tozsamosc() const override {
      return f_ != nullptr ? dysk::tozsamosc(f_) : dysk::Tozsamosc();
    }

   private:
    std::FILE* f_ = nullptr;
  };
  void zacznij(PlikRaportu& cel);

  Strumien strumien_;
  PlikRaportu* plik_ = nullptr;  // &strumien_, or another; null when none is open
  int deskryptor_ = -1;          // plik_'s, for the signal handler
  // The report file's messages gather here and reach the file a buffer at
  // a time: a copy per message instead of a stream call per message, which
  // cost a fifth of a run that reports every other line. The stream itself
  // is unbuffered, so that each buffer goes to the file whole, in one write.
  char bufor_[64 * 1024];
  std::size_t w_buforze_ = 0;  // bytes of messages not yet in the file
  bool wyjscie_dziala_ = true;
  Blad blad_wyjscia_;
  Blad blad_pliku_;
};

#endif  // NPC_CHECK_RAPORT_H_
