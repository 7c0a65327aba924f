#include "sprawdzenie.h"

#include <new>

#include "czytnik.h"
#include "komendy.h"
#include "rozbior.h"

namespace sprawdzenie {

bool sprawdz(Czytnik& plik, const ListaKomend& komendy, Rozbior& rozbior, Ujscie& ujscie,
             Plik& wynik, Blad& blad) {
  wynik = Plik();
  std::int64_t nr = 0;  // the line's number, from 1
  try {
    std::string_view wiersz;
    while (plik.czytaj(wiersz)) {
      ++nr;
      if (reguly::naglowek_dialogu(wiersz)) {
        wynik.w_dialogu = true;
        break;
      }
      if (wynik.nr_prawie == 0 && reguly::prawie_naglowek(wiersz)) {
        wynik.nr_prawie = nr;
        wynik.prawie.assign(wiersz.substr(0, kPoczatek));
        wynik.prawie_dluzszy = wiersz.size() > kPoczatek;
      }
    }
    // The dialogue: a block's whole lines at once, and one at a time a line
    // that spans blocks or a block with a NUL byte.
    while (wynik.w_dialogu) {
      std::string_view tekst;
      if (plik.linie(tekst)) {
        rozbior.zacznij(tekst);
        while (const std::size_t ile = rozbior.dalej()) {
          std::size_t zle[Rozbior::kPartia];
          const std::size_t k = komendy.nieznane(rozbior.komendy(), ile, zle);
          for (std::size_t j = 0; j < k; ++j) {
            const std::size_t i = zle[j];
            ujscie.zla({rozbior.klucz(i), rozbior.komendy()[i]},
                       nr + 1 + static_cast<std::int64_t>(rozbior.numer(i)));
          }
        }
        nr += static_cast<std::int64_t>(rozbior.linii());
        continue;
      }
      if (!plik.czytaj(wiersz)) break;
      ++nr;
      reguly::LiniaDialogu linia;
      if (reguly::rozbierz(wiersz, linia) && !komendy.zawiera_wyscielona(linia.komenda)) {
        ujscie.zla(linia, nr);
      }
    }
  } catch (const std::bad_alloc&) {
    // A line too long to hold, split or report.
    blad = Blad{Powod::kBrakPamieci};
    return false;
  }
  return !plik.blad(blad);
}

}  // namespace sprawdzenie
