#include "czytnik.h"

#include <cstring>

Czytnik::Czytnik() = default;

Czytnik::~Czytnik() {
  zamknij();
}

bool Czytnik::otworz(const char* sciezka) {
  zamknij();
  plik = std::fopen(sciezka, "rb");
  if (plik == nullptr) return false;
  // blok is our buffer; the stream's own would only add a copy.
  std::setvbuf(plik, nullptr, _IONBF, 0);
  if (blok.size() != kRozmiarBloku) blok.resize(kRozmiarBloku);
  koniec = false;
  // A file that opens but cannot be read (on POSIX, a directory) counts as
  // one that cannot be opened.
  if (!doladuj() && std::ferror(plik)) {
    zamknij();
    return false;
  }
  return true;
}

void Czytnik::otworz_pamiec(std::string_view dane, std::size_t rozmiar_bloku) {
  zamknij();
  blok.resize(rozmiar_bloku > 0 ? rozmiar_bloku : 1);
  pamiec = dane;
  koniec = false;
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

namespace {

// p[0, n) up to its first NUL byte.
std::string_view do_nul(const char* p, std::size_t n) {
  const void* nul = std::memchr(p, '\0', n);
  if (nul != nullptr) n = static_cast<std::size_t>(static_cast<const char*>(nul) - p);
  return std::string_view(p, n);
}

}  // namespace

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

// A line that runs past the block is put together in skladana.
bool Czytnik::czytaj_dalej(std::string_view& linia) {
  skladana.clear();
  bool czesc = false;  // part of the line is already in skladana
  for (;;) {
    if (poz < kon) {
      const char* p = blok.data() + poz;
      const std::size_t reszta = kon - poz;
      const char* lf = static_cast<const char*>(std::memchr(p, '\n', reszta));
      if (lf != nullptr) {
        const std::size_t n = static_cast<std::size_t>(lf - p);
        poz += n + 1;
        skladana.append(p, n);
        linia = utnij(skladana.data(), skladana.size(), true);
        return true;
      }
      skladana.append(p, reszta);
      czesc = true;
      poz = kon;
    }
    if (!doladuj()) {
      if (!czesc) return false;
      // The last line, without a line feed: a CR at its end stays.
      linia = do_nul(skladana.data(), skladana.size());
      return true;
    }
  }
}
