// na_dysku: the tool's check of a file on disk, its findings placed for the editor.

#include "lsp/na_dysku.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

#include "czytnik.h"
#include "reguly.h"

namespace lsp {

namespace {

// Whether `t` is all ASCII, eight bytes at a time.
bool ascii(std::string_view t) {
  std::size_t i = 0;
  std::uint64_t lub = 0;
  for (; i + 8 <= t.size(); i += 8) {
    std::uint64_t s;
    std::memcpy(&s, t.data() + i, 8);
    lub |= s;
  }
  for (; i < t.size(); ++i) lub |= static_cast<unsigned char>(t[i]);
  return (lub & 0x8080808080808080u) == 0;
}

// Takes each bad line from the check and finds it in the text the check
// read it from, to place its command in its line.
class Zbieracz : public sprawdzenie::Ujscie {
 public:
  Zbieracz(Czytnik& c, Jednostki j, std::vector<ZlaLinia>& zle) : c_(c), j_(j), zle_(zle) {}

  void tekst(std::string_view tekst, std::int64_t nr) override {
    tekst_ = tekst;
    nr_ = nr;
    poz_ = 0;
  }

  void zla(Wyscielony klucz, Wyscielony komenda, std::int64_t nr) override {
    // The line up to the command's end. Before its key stand only blanks:
    // the line starts after the line feed (or the text's start) they follow.
    const char* const t = tekst_.data();
    const char* p = klucz.data();
    std::string_view l;
    // Whether the key is in the text: std::less orders any two pointers.
    const std::less_equal<const char*> nie_dalej;
    if (nie_dalej(t, p) && nie_dalej(p, t + tekst_.size())) {
      while (p > t && reguly::odstep(static_cast<unsigned char>(p[-1]))) --p;
      l = std::string_view(p, static_cast<std::size_t>(komenda.data() + komenda.size() - p));
    } else {
      // A copy of a line that holds a NUL byte: the line found by its
      // number, walking on from the last one found, as bad lines come in order.
      for (; nr_ < nr; ++nr_) {
        const void* lf = std::memchr(t + poz_, '\n', tekst_.size() - poz_);
        poz_ = lf == nullptr ? tekst_.size()
                             : static_cast<std::size_t>(static_cast<const char*>(lf) - t) + 1;
      }
      const std::string_view w = tekst_.substr(poz_);
      const std::size_t lf = w.find('\n');
      const std::string_view cala = reguly::linia(w.substr(0, lf), lf != std::string_view::npos);
      const reguly::Pole k = reguly::linia_dialogu(cala).komenda;
      l = cala.substr(0, k.od + k.dl);
    }
    const std::size_t od = l.size() - komenda.size();
    ZlaLinia z;
    z.nr = nr - 1;
    if (ascii(l)) {
      z.od = od;
      z.do_ = l.size();
    } else {
      z.cp1250 = c_.odczyt_tekstu() == dysk::Odczyt::kAnsi;
      z.od = kolumna(l, od, z.cp1250, j_);
      z.do_ = kolumna(l, l.size(), z.cp1250, j_);
    }
    z.komenda.assign(komenda.data(), komenda.size());
    zle_.push_back(std::move(z));
  }

 private:
  Czytnik& c_;
  Jednostki j_;
  std::vector<ZlaLinia>& zle_;
  std::string_view tekst_;
  std::int64_t nr_ = 0;  // the line that starts at poz_
  std::size_t poz_ = 0;
};

}  // namespace

bool sprawdz_na_dysku(Czytnik& c, const ListaKomend& komendy, Jednostki j, PlikNaDysku& wynik,
                      Blad& blad) {
  wynik = PlikNaDysku();
  Zbieracz z(c, j, wynik.zle);
  sprawdzenie::Plik plik;
  const bool dobrze = sprawdzenie::sprawdz(c, komendy, z, plik, blad);
  if (plik.w_dialogu || plik.nr_prawie == 0) return dobrze;
  // A near miss counts where there is no header; the tool keeps its start,
  // and the editor marks the line whole, read again for its end.
  wynik.prawie = plik.nr_prawie - 1;
  wynik.prawie_tekst = std::move(plik.prawie);
  wynik.prawie_dluzszy = plik.prawie_dluzszy;
  std::string_view w = wynik.prawie_tekst;
  Blad b;
  Wyscielony wiersz;
  if (wynik.prawie_dluzszy && c.przewin(b)) {
    std::int64_t nr = 0;
    while (nr < wynik.prawie && c.czytaj(wiersz)) ++nr;
    if (nr == wynik.prawie && c.czytaj(wiersz)) w = wiersz;
  }
  wynik.prawie_cp1250 = !ascii(w) && c.odczyt_tekstu() == dysk::Odczyt::kAnsi;
  wynik.prawie_do = kolumna(w, w.size(), wynik.prawie_cp1250, j);
  return dobrze;
}

}  // namespace lsp
