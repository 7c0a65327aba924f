#include "raport.h"

#include <cerrno>

#include "dysk.h"

namespace {

// The report file's buffer. Its own, so that no write allocates.
char bufor_pliku[64 * 1024];

}  // namespace

bool Raport::otworz(const char* sciezka, Blad& blad, bool& zostal) {
  zamknij();
  plik = dysk::utworz_raport(sciezka, blad, zostal);
  if (plik == nullptr) return false;
  std::setvbuf(plik, bufor_pliku, _IOFBF, sizeof(bufor_pliku));
  return true;
}

Raport::Nowe Raport::pisz(std::string_view wiadomosc) {
  Nowe nowe;
  if (wyjscie_dziala && !dysk::pisz_wyjscie(wiadomosc, blad_wyjscia)) {
    wyjscie_dziala = false;
    if (blad_wyjscia.powod != Powod::kZerwanyPotok) nowe.wyjscie = &blad_wyjscia;
  }
  if (plik != nullptr) {
    errno = 0;
    // A buffered stream may take the message and fail only in flushing its
    // buffer: its error flag tells that at once.
    if (std::fwrite(wiadomosc.data(), 1, wiadomosc.size(), plik) != wiadomosc.size() ||
        std::ferror(plik)) {
      // What reached the file stays there; nothing more is written to it.
      blad_pliku = dysk::blad_strumienia(errno);
      std::fclose(plik);
      plik = nullptr;
      nowe.plik = &blad_pliku;
    }
  }
  return nowe;
}

Raport::Nowe Raport::zamknij() {
  Nowe nowe;
  if (plik == nullptr) return nowe;
  errno = 0;
  const bool dobrze = std::fflush(plik) == 0 && !std::ferror(plik);
  const int numer = errno;
  if (std::fclose(plik) != 0 || !dobrze) {
    blad_pliku = dysk::blad_strumienia(dobrze ? errno : numer);
    nowe.plik = &blad_pliku;
  }
  plik = nullptr;
  return nowe;
}
