#include "raport.h"

#include "dysk.h"

void Raport::otworz(const char* sciezka) {
  zamknij();
  dysk::przygotuj_standardowe();
  plik = std::fopen(sciezka, "w");
}

void Raport::pisz(std::string_view wiadomosc) {
  std::fwrite(wiadomosc.data(), 1, wiadomosc.size(), stdout);
  std::fflush(stdout);
  if (plik != nullptr) std::fwrite(wiadomosc.data(), 1, wiadomosc.size(), plik);
}

void Raport::zamknij() {
  if (plik != nullptr) std::fclose(plik);
  plik = nullptr;
}
