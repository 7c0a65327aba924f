// Czytnik: one file read line by line, as bytes.

#include "czytnik.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "znaki.h"

namespace {

constexpr std::size_t kNieczytelny = static_cast<std::size_t>(-1);

// How many bytes at the start of a file come before its first line: the
// three of a UTF-8 byte order mark, which Windows editors write, or none.
// kNieczytelny for UTF-16: a byte order mark (FF FE, which also starts
// UTF-32 LE, or FE FF), or, as some tools save it without a mark, exactly
// one NUL in the first two bytes. Such text has a NUL in nearly every
// character and cannot be read as single bytes.
std::size_t znacznik_poczatku(std::string_view poczatek) {
  if (poczatek.substr(0, 3) == "\xEF\xBB\xBF") return 3;
  if (poczatek.size() < 2) return 0;
  const std::string_view dwa = poczatek.substr(0, 2);
  if (dwa == "\xFF\xFE" || dwa == "\xFE\xFF") return kNieczytelny;
  if ((dwa[0] == '\0') != (dwa[1] == '\0')) return kNieczytelny;
  return 0;
}

}  // namespace

Czytnik::Czytnik() = default;

Czytnik::~Czytnik() {
  zamknij();
}

bool Czytnik::otworz(const char* sciezka, Blad& blad) {
  zamknij();
  if (!plik_.otworz(sciezka, blad)) return false;
  zrodlo_ = &plik_;
  blok_.resize(kRozmiarBloku + Wyscielony::kZapas);
  return zacznij(blad);
}

bool Czytnik::otworz(Zrodlo& z, Blad& blad) {
  zamknij();
  zrodlo_ = &z;
  blok_.resize(kRozmiarBloku + Wyscielony::kZapas);
  return zacznij(blad);
}

// Reads enough of the start to tell how the text is saved, and steps past
// a byte order mark. A file that opens but cannot be read at all counts as
// one that cannot be opened.
bool Czytnik::zacznij(Blad& blad) {
  poz_ = kon_ = 0;
  koniec_ = false;
  zawiodl_ = false;
  linia_skonczona_ = false;
  cr_ = false;
  while (kon_ < 3 && !koniec_) {
    const std::ptrdiff_t n = zrodlo_->czytaj(blok_.data() + kon_, rozmiar_bloku() - kon_, blad);
    if (n < 0) {
      zamknij();
      return false;
    }
    if (n == 0) koniec_ = true;
    kon_ += static_cast<std::size_t>(n);
  }
  poz_ = znacznik_poczatku(std::string_view(blok_.data(), kon_));
  if (poz_ == kNieczytelny) {
    zamknij();
    blad = Blad{Powod::kUtf16};
    return false;
  }
  odczyt_tekstu_ = dysk::Odczyt::kWgBajtow;
  odczyt_ustalony_ = false;
  return true;
}

dysk::Odczyt Czytnik::odczyt_tekstu() {
  if (!odczyt_ustalony_) {
    odczyt_tekstu_ = odczyt_bloku(std::string_view(blok_.data(), kon_));
    odczyt_ustalony_ = odczyt_tekstu_ != dysk::Odczyt::kWgBajtow;
  }
  return odczyt_tekstu_;
}

dysk::Odczyt Czytnik::odczyt_bloku(std::string_view blok) const {
  bool wiecej_niz_ascii = false;
  // A block after the first may start inside a letter.
  std::size_t od = 0;
  while (od < 3 && od < blok.size() && (static_cast<unsigned char>(blok[od]) & 0xC0) == 0x80) ++od;
  for (std::size_t i = od; i < blok.size();) {
    char32_t kod;
    const std::size_t n = znaki::utf8(blok.substr(i), kod);
    if (n == 0) {
      // A letter the block's end cut is no fault of the text.
      if (!koniec_ && blok.size() - i < 4 && znaki::do_litery(blok.substr(i)).empty()) break;
      return dysk::Odczyt::kAnsi;
    }
    wiecej_niz_ascii |= n > 1;
    i += n;
  }
  return wiecej_niz_ascii ? dysk::Odczyt::kUtf8 : dysk::Odczyt::kWgBajtow;
}

bool Czytnik::przewin(Blad& blad) {
  if (zrodlo_ == nullptr || !zrodlo_->przewin(blad)) {
    zamknij();
    return false;
  }
  skladana_.clear();
  return zacznij(blad);
}

bool Czytnik::kawalek(std::string_view& k) {
  static constexpr char kCr = '\r';
  if (linia_skonczona_) return false;
  if (poz_ >= kon_ && !doladuj()) {
    linia_skonczona_ = true;
    // The last line, without a line feed, keeps a CR at its end.
    if (cr_ && !zawiodl_) {
      cr_ = false;
      k = std::string_view(&kCr, 1);
      return true;
    }
    return false;
  }
  const char* p = blok_.data() + poz_;
  const char* lf = static_cast<const char*>(std::memchr(p, '\n', kon_ - poz_));
  std::size_t n = lf != nullptr ? static_cast<std::size_t>(lf - p) : kon_ - poz_;
  if (cr_) {
    // A CR held back at the end of the last block: dropped when the line
    // feed follows, given now otherwise.
    cr_ = false;
    if (lf == p) {
      ++poz_;
      linia_skonczona_ = true;
      return false;
    }
    k = std::string_view(&kCr, 1);
    return true;
  }
  const void* nul = std::memchr(p, '\0', n);
  if (nul != nullptr) {
    // The line is used up to its first NUL byte, and ends there.
    k = std::string_view(p, static_cast<std::size_t>(static_cast<const char*>(nul) - p));
    linia_skonczona_ = true;
    return true;
  }
  if (lf != nullptr) {
    poz_ += n + 1;
    linia_skonczona_ = true;
    k = bez_cr(std::string_view(p, n));
    return true;
  }
  poz_ = kon_;
  if (n > 0 && p[n - 1] == '\r') {
    cr_ = true;
    --n;
  }
  k = std::string_view(p, n);
  return true;
}

bool Czytnik::blad(Blad& b) const {
  if (zawiodl_) b = blad_odczytu_;
  return zawiodl_;
}

void Czytnik::zamknij() {
  plik_.zamknij();
  zrodlo_ = nullptr;
  poz_ = kon_ = 0;
  koniec_ = true;
  zawiodl_ = false;
  linia_skonczona_ = false;
  cr_ = false;
  // A long line's storage is not kept past its file.
  skladana_.zwolnij();
}

// Loads the next piece of input into blok_; false when there is none, at the
// end of the input or on a failed read.
bool Czytnik::doladuj() {
  poz_ = kon_ = 0;
  if (koniec_) return false;
  const std::ptrdiff_t n = zrodlo_->czytaj(blok_.data(), rozmiar_bloku(), blad_odczytu_);
  if (n < 0) {
    zawiodl_ = true;
    koniec_ = true;
    return false;
  }
  kon_ = static_cast<std::size_t>(n);
  if (kon_ == 0) {
    koniec_ = true;
    return false;
  }
  return true;
}

std::string_view Czytnik::do_nul(std::string_view linia) {
  const void* nul = std::memchr(linia.data(), '\0', linia.size());
  if (nul == nullptr) return linia;
  return linia.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - linia.data()));
}

// The line grows with realloc, not by copying into a new string: for a
// large block the system moves its pages instead, so that a line of any
// length takes its own size in memory, not twice that as it grows.
void Czytnik::Skladana::rezerwuj(std::size_t ile) {
  if (ile <= pojemnosc_) return;
  std::size_t nowa = std::max(ile, pojemnosc_ + pojemnosc_ / 2 + 64);
  void* p = std::realloc(dane_, nowa);
  if (p == nullptr && nowa > ile) {
    // Near a memory limit, room for what is asked is enough.
    nowa = ile;
    p = std::realloc(dane_, nowa);
  }
  if (p == nullptr) throw std::bad_alloc();
  dane_ = static_cast<char*>(p);
  pojemnosc_ = nowa;
}

void Czytnik::Skladana::append(const char* p, std::size_t ile) {
  if (ile == 0) return;  // nothing to copy, from what may be no storage
  if (ile > SIZE_MAX - n_) throw std::bad_alloc();
  rezerwuj(n_ + ile);
  std::memcpy(dane_ + n_, p, ile);
  n_ += ile;
}

void Czytnik::Skladana::append(std::size_t ile, char c) {
  if (ile == 0) return;
  if (ile > SIZE_MAX - n_) throw std::bad_alloc();
  rezerwuj(n_ + ile);
  std::memset(dane_ + n_, c, ile);
  n_ += ile;
}

void Czytnik::Skladana::zwolnij() {
  std::free(dane_);
  dane_ = nullptr;
  n_ = pojemnosc_ = 0;
}

// skladana_ as a line, padded.
Wyscielony Czytnik::wyscielona() {
  const std::size_t n = skladana_.size();
  skladana_.append(1, '\n');
  skladana_.append(Wyscielony::kZapas - 1, '\0');
  return Wyscielony(skladana_.data(), n);
}

// A line that runs past the block is put together in skladana_. Only its
// used part is stored: from its first NUL byte to its end, bytes are only
// scanned for the line feed.
bool Czytnik::czytaj_dalej(Wyscielony& linia) {
  skladana_.clear();
  bool czesc = false;   // part of the line has been read
  bool po_nul = false;  // its first NUL byte has been met
  for (;;) {
    if (poz_ < kon_) {
      const char* p = blok_.data() + poz_;
      const std::size_t reszta = kon_ - poz_;
      const char* lf = static_cast<const char*>(std::memchr(p, '\n', reszta));
      const std::size_t n = lf != nullptr ? static_cast<std::size_t>(lf - p) : reszta;
      if (!po_nul) {
        const std::string_view uzyte = do_nul(std::string_view(p, n));
        skladana_.append(uzyte.data(), uzyte.size());
        po_nul = uzyte.size() < n;
      }
      czesc = true;
      if (lf != nullptr) {
        poz_ += n + 1;
        // A CR before the line feed is not part of the line; after a NUL
        // it was never stored.
        if (!po_nul && skladana_.size() > 0 && skladana_.data()[skladana_.size() - 1] == '\r') {
          skladana_.obetnij(1);
        }
        linia = wyscielona();
        return true;
      }
      poz_ = kon_;
    }
    if (!doladuj()) {
      // A line cut short by a failed read is not used.
      if (!czesc || zawiodl_) return false;
      // The last line, without a line feed: a CR at its end stays.
      linia = wyscielona();
      return true;
    }
  }
}
