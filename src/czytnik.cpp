#include "czytnik.h"

#include <cstring>

#include "dysk.h"

namespace {

constexpr std::size_t kNieczytelny = static_cast<std::size_t>(-1);

// How many bytes at the start of a file come before its first line: the
// three of a UTF-8 byte order mark, which Windows editors write, or none.
// kNieczytelny for a UTF-16 byte order mark (FF FE also starts UTF-32 LE):
// such text has a NUL in nearly every character and cannot be read as
// single bytes, so the file counts as one that cannot be opened.
std::size_t znacznik_poczatku(std::string_view poczatek) {
  if (poczatek.substr(0, 3) == "\xEF\xBB\xBF") return 3;
  if (poczatek.substr(0, 2) == "\xFF\xFE" || poczatek.substr(0, 2) == "\xFE\xFF") {
    return kNieczytelny;
  }
  return 0;
}

// p[0, n) up to its first NUL byte.
std::string_view do_nul(const char* p, std::size_t n) {
  const void* nul = std::memchr(p, '\0', n);
  if (nul != nullptr) n = static_cast<std::size_t>(static_cast<const char*>(nul) - p);
  return std::string_view(p, n);
}

}  // namespace

Czytnik::Czytnik() = default;

Czytnik::~Czytnik() {
  zamknij();
}

bool Czytnik::otworz(const char* sciezka) {
  zamknij();
  plik = dysk::otworz_zwykly(sciezka);
  if (plik == nullptr) return false;
  // blok is our buffer; the stream's own would only add a copy.
  std::setvbuf(plik, nullptr, _IONBF, 0);
  if (blok.size() != kRozmiarBloku) blok.resize(kRozmiarBloku);
  koniec = false;
  // A file that opens but cannot be read at all counts as one that cannot
  // be opened.
  if (!doladuj() && std::ferror(plik)) {
    zamknij();
    return false;
  }
  // The first block holds the whole start of any file: fread fills it
  // unless the file ends first.
  poz = znacznik_poczatku(std::string_view(blok.data(), kon));
  if (poz == kNieczytelny) {
    zamknij();
    return false;
  }
  return true;
}

bool Czytnik::otworz_pamiec(std::string_view dane, std::size_t rozmiar_bloku) {
  zamknij();
  const std::size_t pomin = znacznik_poczatku(dane);
  if (pomin == kNieczytelny) return false;
  blok.resize(rozmiar_bloku > 0 ? rozmiar_bloku : 1);
  pamiec = dane.substr(pomin);
  koniec = false;
  return true;
}

void Czytnik::zamknij() {
  if (plik != nullptr) std::fclose(plik);
  plik = nullptr;
  pamiec = std::string_view();
  poz = kon = 0;
  koniec = true;
  // A long line's storage is not kept past its file.
  skladana.clear();
  skladana.shrink_to_fit();
}

// Loads the next piece of input into blok; false when there is none.
bool Czytnik::doladuj() {
  poz = kon = 0;
  if (koniec) return false;
  if (plik != nullptr) {
    kon = std::fread(blok.data(), 1, blok.size(), plik);
    // fread comes back short only at the end of the file or on an error:
    // either way there is no more to read.
    if (kon < blok.size()) koniec = true;
  } else {
    kon = pamiec.copy(blok.data(), blok.size());
    pamiec.remove_prefix(kon);
  }
  // Most blocks hold no NUL byte; their lines need not be searched for one.
  blok_ma_nul = std::memchr(blok.data(), '\0', kon) != nullptr;
  if (kon == 0) koniec = true;
  return kon > 0;
}

std::string_view Czytnik::utnij(const char* p, std::size_t n, bool moze_nul) const {
  if (n > 0 && p[n - 1] == '\r') --n;
  return moze_nul ? do_nul(p, n) : std::string_view(p, n);
}

bool Czytnik::czytaj(std::string_view& linia) {
  // Most lines end inside the block: give a view of it.
  if (poz < kon) {
    const char* p = blok.data() + poz;
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', kon - poz));
    if (lf != nullptr) {
      const std::size_t n = static_cast<std::size_t>(lf - p);
      poz += n + 1;
      linia = utnij(p, n, blok_ma_nul);
      return true;
    }
  }
  return czytaj_dalej(linia);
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
        const std::string_view uzyte = blok_ma_nul ? do_nul(p, n) : std::string_view(p, n);
        skladana.append(uzyte.data(), uzyte.size());
        po_nul = uzyte.size() < n;
      }
      czesc = true;
      if (lf != nullptr) {
        poz += n + 1;
        // A CR before the line feed is not part of the line; after a NUL
        // it was never stored.
        linia =
            po_nul ? std::string_view(skladana) : utnij(skladana.data(), skladana.size(), false);
        return true;
      }
      poz = kon;
    }
    if (!doladuj()) {
      if (!czesc) return false;
      // The last line, without a line feed: a CR at its end stays.
      linia = skladana;
      return true;
    }
  }
}
