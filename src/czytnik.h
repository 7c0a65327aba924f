// Czytnik: reads one file line by line, as bytes, whatever the line length.
//
// A line feed ends a line and is not part of it; one carriage return right
// before that line feed is dropped too. A last line without a line feed is
// still read, and a line feed at the very end yields no extra empty line.
// A line is cut at its first NUL byte. Every other byte, 0x1A and 0x80..0xFF
// among them, is an ordinary byte: the file is read in binary, never in the
// platform's text mode.
//
// A UTF-8 byte order mark (EF BB BF) at the very start of a file is not
// part of its first line. A file that starts as UTF-16 cannot be read as
// single bytes and is not opened: with a byte order mark (FF FE or FE FF),
// or without one, when exactly one of its first two bytes is NUL.
//
// A line never holds a NUL byte, and Wyscielony::kZapas bytes past its end may
// be read (they are not part of it), so that it can be scanned a word at a
// time; the first of them is a line feed, which ends every scan for one.
//
// A read that fails part-way ends the reading like the end of the file, but
// the failure is kept: ask `blad` after the last line. Memory is one fixed
// block plus the longest used part of a line that spans blocks; it grows
// neither with the size of the file nor with the bytes after a NUL. When it
// cannot grow, std::bad_alloc comes out of `czytaj`; close the Czytnik then.
// One Czytnik may read many files in turn, keeping its block.

#ifndef NPC_CHECK_CZYTNIK_H_
#define NPC_CHECK_CZYTNIK_H_

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "blad.h"
#include "dysk.h"
#include "wyscielony.h"

class Czytnik {
 public:
  Czytnik();
  ~Czytnik();
  Czytnik(const Czytnik&) = delete;
  Czytnik& operator=(const Czytnik&) = delete;

  // Opens `sciezka` for reading, closing any file open before. False, with
  // the reason, when it is not a regular file, cannot be opened or read at
  // all, or is UTF-16; nothing is open then.
  bool otworz(const char* sciezka, Blad& blad);
  // Reads from `zrodlo`, from where it stands, as from a file; it must
  // outlive the reading. False, as for a file, when its first read fails
  // or it starts as UTF-16.
  bool otworz(Zrodlo& zrodlo, Blad& blad);

  // Gives the next line in `linia`, valid until the next call; false at the
  // end of the file, on a read error, and when no file is open.
  bool czytaj(Wyscielony& linia) {
    // Most lines end inside the block and are given as a view of it. This
    // part runs for every line, so it is here, to be inlined.
    if (poz_ < kon_) {
      const char* p = blok_.data() + poz_;
      const void* lf = std::memchr(p, '\n', kon_ - poz_);
      if (lf != nullptr) {
        const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(lf) - p);
        poz_ += n + 1;
        const std::string_view l = do_nul(bez_cr(std::string_view(p, n)));
        blok_[poz_ - 1 - n + l.size()] = '\n';  // a byte of this line's end, now read
        linia = Wyscielony(l.data(), l.size());
        return true;
      }
    }
    return czytaj_dalej(linia);
  }

  // The rest of the block's whole lines at once, for a caller that splits
  // them itself: from the next line to the last line feed in the block,
  // each line still ending in its line feed and with the CR before it, and
  // whatever bytes it holds: the caller takes a line that holds a NUL byte
  // up to that byte, as czytaj would give it. Wyscielony::kZapas bytes past them
  // may be read. False when no line ends in the rest of the block: read the
  // next line with czytaj then.
  bool linie(Wyscielony& tekst) {
    if (poz_ >= kon_) return false;
    const char* const p = blok_.data() + poz_;
    std::size_t n = kon_ - poz_;
    while (n > 0 && p[n - 1] != '\n') --n;  // the last line is short, or read next
    if (n == 0) return false;
    poz_ += n;
    tekst = Wyscielony(p, n);
    return true;
  }

  // The line being read, in pieces as they stand in the block, for a line
  // too long to be put together: each call gives the next piece in `k`,
  // valid until the next call, and false once the line has ended. The
  // pieces joined are the line czytaj would give; some may be empty. Once
  // it gave false, ask `blad`, then przewin or close: the next line is not
  // read this way. Not to be mixed with czytaj on one line.
  bool kawalek(std::string_view& k);

  // Back to the start of the file, past its byte order mark, to read it
  // again. False, with the reason, when that fails; the file is closed then.
  bool przewin(Blad& blad);

  // After czytaj gave false: whether the file ended on a failed read, and
  // why. Cleared when a file is opened.
  bool blad(Blad& blad) const;

  // Closes the file, if one is open.
  void zamknij();

  // Which file is open; unknown when none is, or for another Zrodlo.
  const dysk::Tozsamosc& tozsamosc() const { return plik_.tozsamosc(); }
  // How the open file's name was read to open it (dysk::Wejscie).
  dysk::Odczyt odczyt_nazwy() const { return plik_.odczyt_nazwy(); }

  // How the open file's text reads, decided once for the file, when first
  // asked, from the block being read (most files are one block): kUtf8
  // where it is valid UTF-8 and holds more than ASCII, kAnsi where it is
  // not valid UTF-8, else kWgBajtow, until a block says more. Asked only
  // where text is shown as letters, as it looks at every byte of a block.
  dysk::Odczyt odczyt_tekstu();

  // The size of the block a file is read in.
  static constexpr std::size_t kRozmiarBloku = 64 * 1024;

 private:
  bool doladuj();
  bool zacznij(Blad& blad);
  dysk::Odczyt odczyt_bloku(std::string_view blok) const;
  bool czytaj_dalej(Wyscielony& linia);
  // `linia` without the CR before its line feed, if it has one.
  static std::string_view bez_cr(std::string_view linia) {
    if (!linia.empty() && linia.back() == '\r') linia.remove_suffix(1);
    return linia;
  }
  // How much of blok_ is read into: the rest is the padding of its lines.
  std::size_t rozmiar_bloku() const { return blok_.size() - Wyscielony::kZapas; }
  // What skladana_ holds, as a line, with its padding after it.
  Wyscielony wyscielona();
  // `linia` up to its first NUL byte.
  static std::string_view do_nul(std::string_view linia);

  dysk::Wejscie plik_;
  Zrodlo* zrodlo_ = nullptr;  // &plik_, or another's; null when none is open
  dysk::Odczyt odczyt_tekstu_ = dysk::Odczyt::kWgBajtow;
  bool odczyt_ustalony_ = false;  // odczyt_tekstu_ holds more than kWgBajtow for this file
  std::vector<char> blok_;
  std::size_t poz_ = 0;   // next unread byte in blok_
  std::size_t kon_ = 0;   // one past the last valid byte in blok_
  bool koniec_ = true;    // nothing more to load into blok_
  bool zawiodl_ = false;  // the last read failed
  Blad blad_odczytu_;
  bool linia_skonczona_ = false;  // kawalek gave the line's last piece
  bool cr_ = false;               // kawalek held back a CR at a block's end
  // A line that spans blocks, and then its padding.
  class Skladana {
   public:
    Skladana() = default;
    ~Skladana() { zwolnij(); }
    Skladana(const Skladana&) = delete;
    Skladana& operator=(const Skladana&) = delete;
    void clear() { n_ = 0; }
    void obetnij(std::size_t ile) { n_ -= ile; }
    void append(const char* p, std::size_t ile);
    void append(std::size_t ile, char c);
    std::size_t size() const { return n_; }
    const char* data() const { return dane_; }
    void zwolnij();

   private:
    void rezerwuj(std::size_t ile);
    char* dane_ = nullptr;
    std::size_t n_ = 0;
    std::size_t pojemnosc_ = 0;
  };
  Skladana skladana_;
};

#endif  // NPC_CHECK_CZYTNIK_H_
