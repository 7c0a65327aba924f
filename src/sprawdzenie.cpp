// sprawdzenie: the check of one NPC file, a block of lines at a time.

#include "sprawdzenie.h"

#include "brak_pamieci.h"
#include "czytnik.h"
#include "komendy.h"
#include "reguly.h"
#include "szybko/rozbior.h"

namespace sprawdzenie {

bool sprawdz(Czytnik& plik, const ListaKomend& komendy, Ujscie& ujscie, Plik& wynik, Blad& blad) {
  wynik = Plik();
  std::int64_t nr = 0;  // the line's number, from 1
  // Memory running out (a line too long to hold, split or report) stops
  // the reading there.
  const bool w_pamieci = bez_bledu(
      [&] {
        Wyscielony wiersz;
        reguly::Dialog dialog;
        while (plik.czytaj(wiersz)) {
          ++nr;
          const reguly::Dialog::Linia l = dialog.linia(wiersz, nr);
          if (l == reguly::Dialog::Linia::kNaglowek) {
            wynik.w_dialogu = true;
            break;
          }
          if (l == reguly::Dialog::Linia::kPodobna) {
            wynik.nr_prawie = nr;
            wynik.prawie.assign(std::string_view(wiersz).substr(0, kPoczatek));
            wynik.prawie_dluzszy = wiersz.size() > kPoczatek;
          }
        }
        // The dialogue: a block's whole lines at once, and alone a line that
        // spans blocks; split alike.
        const auto zla = [&](Wyscielony klucz, Wyscielony komenda, std::size_t i) {
          ujscie.zla(klucz, komenda, nr + 1 + static_cast<std::int64_t>(i));
        };
        while (wynik.w_dialogu) {
          Wyscielony tekst;
          if (plik.linie(tekst)) {
            ujscie.tekst(tekst, nr + 1);
            nr += static_cast<std::int64_t>(szybko::rozbior::linie_dialogu(tekst, komendy, zla));
            continue;
          }
          if (!plik.czytaj(wiersz)) break;
          ujscie.tekst(wiersz, nr + 1);
          szybko::rozbior::linie_dialogu(wiersz, komendy, zla);
          ++nr;
        }
      },
      blad);
  return w_pamieci && !plik.blad(blad);
}

}  // namespace sprawdzenie
