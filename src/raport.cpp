#include "raport.h"

#include <cerrno>
#include <cstring>

#include "dysk.h"

namespace {

// The report file's messages gather here and reach the file a buffer at a
// time: a copy per message instead of a stream call per message, which
// cost a fifth of a run that reports every other line. The stream itself
// is unbuffered, so that each buffer goes to the file whole, in one write.
char bufor_pliku[64 * 1024];

}  // namespace

bool Raport::otworz(const char* sciezka, Blad& blad, bool& zostal) {
  zamknij();
  plik = dysk::utworz_raport(sciezka, blad, zostal);
  if (plik == nullptr) return false;
  std::setvbuf(plik, nullptr, _IONBF, 0);
  w_buforze = 0;
  return true;
}

Raport::Nowe Raport::pisz(std::string_view wiadomosc) {
  Nowe nowe;
  if (wyjscie_dziala && !dysk::pisz_wyjscie(wiadomosc, blad_wyjscia)) {
    wyjscie_dziala = false;
    if (blad_wyjscia.powod != Powod::kZerwanyPotok) nowe.wyjscie = &blad_wyjscia;
  }
  if (plik == nullptr) return nowe;
  if (wiadomosc.size() > sizeof(bufor_pliku) - w_buforze) {
    if (!oproznij(std::string_view(bufor_pliku, w_buforze))) {
      nowe.plik = &blad_pliku;
      return nowe;
    }
    w_buforze = 0;
    // A message longer than the whole buffer goes straight on.
    if (wiadomosc.size() > sizeof(bufor_pliku)) {
      if (!oproznij(wiadomosc)) nowe.plik = &blad_pliku;
      return nowe;
    }
  }
  std::memcpy(bufor_pliku + w_buforze, wiadomosc.data(), wiadomosc.size());
  w_buforze += wiadomosc.size();
  return nowe;
}

bool Raport::oproznij(std::string_view tekst) {
  errno = 0;
  if (std::fwrite(tekst.data(), 1, tekst.size(), plik) == tekst.size() && !std::ferror(plik)) {
    return true;
  }
  // What reached the file stays there; nothing more is written to it.
  blad_pliku = dysk::blad_strumienia(errno);
  std::fclose(plik);
  plik = nullptr;
  return false;
}

Raport::Nowe Raport::zamknij() {
  Nowe nowe;
  if (plik == nullptr) return nowe;
  if (!oproznij(std::string_view(bufor_pliku, w_buforze))) {
    nowe.plik = &blad_pliku;
    return nowe;
  }
  w_buforze = 0;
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
