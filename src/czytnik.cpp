#include "czytnik.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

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
  if (!plik.otworz(sciezka, blad)) return false;
  zrodlo = &plik;
  blok.resize(kRozmiarBloku + slowa::kZapas);
  return zacznij(blad);
}

bool Czytnik::otworz(Zrodlo& z, Blad& blad) {
  zamknij();
  zrodlo = &z;
  blok.resize(kRozmiarBloku + slowa::kZapas);
  return zacznij(blad);
}

// Reads enough of the start to tell how the text is saved, and steps past
// a byte order mark. A file that opens but cannot be read at all counts as
// one that cannot be opened.
bool Czytnik::zacznij(Blad& blad) {
  poz = kon = 0;
  koniec = false;
  zawiodl = false;
  linia_skonczona = false;
  cr = false;
  while (kon < 3 && !koniec) {
    const std::ptrdiff_t n = zrodlo->czytaj(blok.data() + kon, rozmiar_bloku() - kon, blad);
    if (n < 0) {
      zamknij();
      return false;
    }
    if (n == 0) koniec = true;
    kon += static_cast<std::size_t>(n);
  }
  poz = znacznik_poczatku(std::string_view(blok.data(), kon));
  if (poz == kNieczytelny) {
    zamknij();
    blad = Blad{Powod::kUtf16};
    return false;
  }
  blok_ma_nul = std::memchr(blok.data(), '\0', kon) != nullptr;
  return true;
}

bool Czytnik::przewin(Blad& blad) {
  if (zrodlo == nullptr || !zrodlo->przewin(blad)) {
    zamknij();
    return false;
  }
  skladana.clear();
  return zacznij(blad);
}

bool Czytnik::kawalek(std::string_view& k) {
  static constexpr char kCr = '\r';
  if (linia_skonczona) return false;
  if (poz >= kon && !doladuj()) {
    linia_skonczona = true;
    // The last line, without a line feed, keeps a CR at its end.
    if (cr && !zawiodl) {
      cr = false;
      k = std::string_view(&kCr, 1);
      return true;
    }
    return false;
  }
  const char* p = blok.data() + poz;
  const char* lf = static_cast<const char*>(std::memchr(p, '\n', kon - poz));
  std::size_t n = lf != nullptr ? static_cast<std::size_t>(lf - p) : kon - poz;
  if (cr) {
    // A CR held back at the end of the last block: dropped when the line
    // feed follows, given now otherwise.
    cr = false;
    if (lf == p) {
      ++poz;
      linia_skonczona = true;
      return false;
    }
    k = std::string_view(&kCr, 1);
    return true;
  }
  if (blok_ma_nul) {
    const void* nul = std::memchr(p, '\0', n);
    if (nul != nullptr) {
      // The line is used up to its first NUL byte, and ends there.
      k = std::string_view(p, static_cast<std::size_t>(static_cast<const char*>(nul) - p));
      linia_skonczona = true;
      return true;
    }
  }
  if (lf != nullptr) {
    poz += n + 1;
    linia_skonczona = true;
    k = bez_cr(std::string_view(p, n));
    return true;
  }
  poz = kon;
  if (n > 0 && p[n - 1] == '\r') {
    cr = true;
    --n;
  }
  k = std::string_view(p, n);
  return true;
}

bool Czytnik::blad(Blad& b) const {
  if (zawiodl) b = blad_odczytu;
  return zawiodl;
}

void Czytnik::zamknij() {
  plik.zamknij();
  zrodlo = nullptr;
  poz = kon = 0;
  koniec = true;
  zawiodl = false;
  linia_skonczona = false;
  cr = false;
  // A long line's storage is not kept past its file.
  skladana.zwolnij();
}

// Loads the next piece of input into blok; false when there is none, at the
// end of the input or on a failed read.
bool Czytnik::doladuj() {
  poz = kon = 0;
  if (koniec) return false;
  const std::ptrdiff_t n = zrodlo->czytaj(blok.data(), rozmiar_bloku(), blad_odczytu);
  if (n < 0) {
    zawiodl = true;
    koniec = true;
    return false;
  }
  kon = static_cast<std::size_t>(n);
  if (kon == 0) {
    koniec = true;
    return false;
  }
  // Most blocks hold no NUL byte; their lines need not be searched for one.
  blok_ma_nul = std::memchr(blok.data(), '\0', kon) != nullptr;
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
  if (ile <= pojemnosc) return;
  std::size_t nowa = std::max(ile, pojemnosc + pojemnosc / 2 + 64);
  void* p = std::realloc(dane, nowa);
  if (p == nullptr && nowa > ile) {
    // Near a memory limit, room for what is asked is enough.
    nowa = ile;
    p = std::realloc(dane, nowa);
  }
  if (p == nullptr) throw std::bad_alloc();
  dane = static_cast<char*>(p);
  pojemnosc = nowa;
}

void Czytnik::Skladana::append(const char* p, std::size_t ile) {
  if (ile == 0) return;  // nothing to copy, from what may be no storage
  if (ile > SIZE_MAX - n) throw std::bad_alloc();
  rezerwuj(n + ile);
  std::memcpy(dane + n, p, ile);
  n += ile;
}

void Czytnik::Skladana::append(std::size_t ile, char c) {
  if (ile == 0) return;
  if (ile > SIZE_MAX - n) throw std::bad_alloc();
  rezerwuj(n + ile);
  std::memset(dane + n, c, ile);
  n += ile;
}

void Czytnik::Skladana::zwolnij() {
  std::free(dane);
  dane = nullptr;
  n = pojemnosc = 0;
}

// skladana as a line, padded.
std::string_view Czytnik::wyscielona() {
  const std::size_t n = skladana.size();
  skladana.append(slowa::kZapas, '\0');
  return std::string_view(skladana.data(), n);
}

// A line that runs past the block is put together in skladana. Only its
// used part is stored: from its first NUL byte to its end, bytes are only
// scanned for the line feed.
bool Czytnik::czytaj_dalej(std::string_view& linia) {
  skladana.clear();
  bool czesc = false;   // part of the line has been read
  bool po_nul = false;  // its first NUL byte has been met
  for (;;) {
    if (poz < kon) {
      const char* p = blok.data() + poz;
      const std::size_t reszta = kon - poz;
      const char* lf = static_cast<const char*>(std::memchr(p, '\n', reszta));
      const std::size_t n = lf != nullptr ? static_cast<std::size_t>(lf - p) : reszta;
      if (!po_nul) {
        const std::string_view uzyte =
            blok_ma_nul ? do_nul(std::string_view(p, n)) : std::string_view(p, n);
        skladana.append(uzyte.data(), uzyte.size());
        po_nul = uzyte.size() < n;
      }
      czesc = true;
      if (lf != nullptr) {
        poz += n + 1;
        // A CR before the line feed is not part of the line; after a NUL
        // it was never stored.
        linia = wyscielona();
        if (!po_nul) linia = bez_cr(linia);
        return true;
      }
      poz = kon;
    }
    if (!doladuj()) {
      // A line cut short by a failed read is not used.
      if (!czesc || zawiodl) return false;
      // The last line, without a line feed: a CR at its end stays.
      linia = wyscielona();
      return true;
    }
  }
}
