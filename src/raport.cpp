// Raport: the report pair, standard output and output.txt.

#include "raport.h"

#include <cerrno>
#include <cstring>

#include "przerwanie.h"

namespace {

// The report whose file is open, for the signal handler.
Raport* volatile otwarty = nullptr;

}  // namespace

void Raport::zrzut() {
  const Raport* r = otwarty;
  if (r != nullptr && r->deskryptor_ != -1)
    przerwanie::pisz(r->deskryptor_, r->bufor_, r->w_buforze_);
}

bool Raport::otworz(const char* sciezka, const dysk::Chroniony* chronione, std::size_t ile,
                    Blad& blad, bool& zostal) {
  zamknij();
  std::FILE* nowy = dysk::utworz_raport(sciezka, chronione, ile, blad, zostal);
  if (nowy == nullptr) return false;
  std::setvbuf(nowy, nullptr, _IONBF, 0);
  strumien_.otworz(nowy);
  zacznij(strumien_);
  return true;
}

void Raport::otworz(PlikRaportu& cel) {
  zamknij();
  zacznij(cel);
}

void Raport::zacznij(PlikRaportu& cel) {
  const przerwanie::Sekcja sekcja;
  plik_ = &cel;
  deskryptor_ = cel.deskryptor();
  w_buforze_ = 0;
  otwarty = this;
  przerwanie::przygotuj(&Raport::zrzut);
}

bool Raport::Strumien::zapisz(std::string_view tekst, Blad& blad) {
  errno = 0;
  if (std::fwrite(tekst.data(), 1, tekst.size(), f_) == tekst.size() && !std::ferror(f_)) {
    return true;
  }
  blad = dysk::blad_strumienia(errno);
  return false;
}

bool Raport::Strumien::zamknij(Blad& blad) {
  if (f_ == nullptr) return true;
  errno = 0;
  const bool dobrze = std::fflush(f_) == 0 && !std::ferror(f_);
  const int numer = errno;
  const bool zamkniety = std::fclose(f_) == 0;
  f_ = nullptr;
  if (zamkniety && dobrze) return true;
  blad = dysk::blad_strumienia(dobrze ? errno : numer);
  return false;
}

Raport::Nowe Raport::pisz(std::string_view wiadomosc) {
  Nowe nowe;
  const przerwanie::Sekcja sekcja;
  pisz_czesc(wiadomosc, nowe);
  return nowe;
}

Raport::Nowe Raport::pisz(std::string_view poczatek, std::string_view reszta) {
  Nowe nowe;
  const przerwanie::Sekcja sekcja;
  // A signal that waits ends the run after the first, with what the
  // console got.
  if (pisz_czesc(poczatek, nowe)) pisz_czesc(reszta, nowe);
  return nowe;
}

Raport::Nowe Raport::pisz_w_miejscu(std::size_t n) {
  const przerwanie::Sekcja sekcja;
  // The message is already where the report file's buffer goes on. A
  // write that takes it whole, as nearly every one does, is all there is.
  std::size_t zapisane = 0;
  if (wyjscie_dziala_ &&
      !dysk::pisz_wyjscie(std::string_view(bufor_ + od_miejsca(), n), blad_wyjscia_, zapisane)) {
    return nie_wyszlo_w_miejscu(n, zapisane);
  }
  if (plik_ != nullptr) w_buforze_ += n;
  return Nowe();
}

Raport::Nowe Raport::nie_wyszlo_w_miejscu(std::size_t n, std::size_t zapisane) {
  Nowe nowe;
  if (nie_wyszlo(zapisane, nowe) && plik_ != nullptr) w_buforze_ += n;
  return nowe;
}

bool Raport::pisz_czesc(std::string_view czesc, Nowe& nowe) {
  if (czesc.empty()) return true;
  if (na_wyjscie(czesc, nowe) && plik_ != nullptr && !do_pliku(czesc)) nowe.plik = &blad_pliku_;
  return !przerwanie::czeka();
}

bool Raport::na_wyjscie(std::string_view czesc, Nowe& nowe) {
  std::size_t zapisane = 0;
  return !wyjscie_dziala_ || dysk::pisz_wyjscie(czesc, blad_wyjscia_, zapisane) ||
         nie_wyszlo(zapisane, nowe);
}

bool Raport::nie_wyszlo(std::size_t zapisane, Nowe& nowe) {
  if (blad_wyjscia_.powod == Powod::kPrzerwany) {
    // The report file gets what the console got, in part or whole.
    return zapisane > 0;
  }
  wyjscie_dziala_ = false;
  if (blad_wyjscia_.powod != Powod::kZerwanyPotok) nowe.wyjscie = &blad_wyjscia_;
  return true;
}

bool Raport::do_pliku(std::string_view wiadomosc) {
  if (wiadomosc.size() > sizeof(bufor_) - w_buforze_) {
    if (!oproznij(std::string_view(bufor_, w_buforze_))) return false;
    w_buforze_ = 0;
    // A message longer than the whole buffer goes straight on.
    if (wiadomosc.size() > sizeof(bufor_)) return oproznij(wiadomosc);
  }
  std::memcpy(bufor_ + w_buforze_, wiadomosc.data(), wiadomosc.size());
  w_buforze_ += wiadomosc.size();
  return true;
}

bool Raport::oproznij(std::string_view tekst) {
  if (plik_->zapisz(tekst, blad_pliku_)) return true;
  // What reached the file stays there; nothing more is written to it.
  Blad zamkniecie;
  plik_->zamknij(zamkniecie);
  plik_ = nullptr;
  deskryptor_ = -1;
  return false;
}

Raport::Nowe Raport::zamknij() {
  Nowe nowe;
  if (plik_ == nullptr) return nowe;
  const przerwanie::Sekcja sekcja;
  if (!oproznij(std::string_view(bufor_, w_buforze_))) {
    nowe.plik = &blad_pliku_;
  } else {
    w_buforze_ = 0;
    if (!plik_->zamknij(blad_pliku_)) nowe.plik = &blad_pliku_;
    plik_ = nullptr;
    deskryptor_ = -1;
  }
  otwarty = nullptr;
  return nowe;
}
