// Slownik: the command list, and what is said of names it lacks.

#include "lsp/slownik.h"

#include "czytnik.h"
#include "komunikaty.h"
#include "lsp/pozycje.h"
#include "sugestie.h"

namespace lsp {

namespace {

bool ascii(std::string_view t) {
  for (const char c : t) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

// The new list is read into a local first. When that fails, komendy_ stays null after the
// clearing, and jest() says so.
bool Slownik::wczytaj(Czytnik& c, Blad& b) {
  wyczysc();
  auto komendy = std::make_unique<ListaKomend>();
  if (!komendy->wczytaj(c, b)) return false;
  // Its first line as it stands, for places on it; the list read it whole.
  Wyscielony pierwsza;
  if (c.przewin(b) && c.czytaj(pierwsza)) pierwsza_.assign(pierwsza.data(), pierwsza.size());
  // A first line of plain ASCII is valid UTF-8 too, so it leaves the flag false.
  cp1250_ = !znaki::poprawne_utf8(pierwsza_);
  komendy_ = std::move(komendy);
  return true;
}

// nastepny_id_ is left alone on purpose: ids go on rising over a reload, so a text kept under an
// old id is never taken for a new message.
void Slownik::wyczysc() {
  komendy_.reset();
  pierwsza_.clear();
  cp1250_ = false;
  propozycje_.clear();
  komunikaty_[0].clear();
  komunikaty_[1].clear();
  pamiec_ = 0;
}

bool Slownik::zawiera(std::string_view nazwa) const {
  if (komendy_ == nullptr) return false;
  szukana_.ustaw(nazwa);
  return komendy_->zawiera(szukana_.widok());
}

std::string_view Slownik::w_pliku(std::string_view tekst, bool cp1250, std::string& miejsce) {
  // ASCII has the same bytes in both encodings, so the view comes back uncopied. Otherwise the
  // result points into `miejsce` and holds only until that string changes.
  if (!cp1250 || ascii(tekst)) return tekst;
  do_cp1250(tekst, miejsce);
  return miejsce;
}

std::string Slownik::jako_tekst(std::string_view nazwa) const {
  return cp1250_ ? z_cp1250(nazwa) : std::string(nazwa);
}

// Needs a list that was read: without one `poznaj` adds nothing and there is no entry to return.
// The reference lasts until the map is cleared, as std::map does not move its entries.
const Slownik::Propozycja& Slownik::propozycja(std::string_view nazwa) {
  auto it = propozycje_.find(nazwa);
  if (it == propozycje_.end()) {
    poznaj({nazwa});
    it = propozycje_.find(nazwa);
  }
  return it->second;
}

void Slownik::poznaj(const std::vector<std::string_view>& nazwy) {
  if (komendy_ == nullptr) return;
  Sugestie s(*komendy_);
  std::vector<std::string_view> szukane;
  for (const std::string_view n : nazwy) {
    if (propozycje_.find(n) != propozycje_.end()) continue;
    s.dodaj(n.substr(0, Sugestie::kNajdluzsza), n.size());
    // Kept in step with what `s` was given, so that result i belongs to szukane[i].
    szukane.push_back(n);
  }
  if (szukane.empty()) return;
  s.szukaj();
  for (std::size_t i = 0; i < szukane.size(); ++i) {
    const Sugestie::Wynik w = s.wynik(i);
    const auto e = propozycje_.emplace(std::string(szukane[i]),
                                       Propozycja{std::string(w.propozycja), w.roznica});
    // A name given twice in one call is inserted once and counted once. A 5-byte name with a
    // 6-byte suggestion adds 5 + 6 + 64 = 75.
    if (e.second) pamiec_ += szukane[i].size() + w.propozycja.size() + 64;
  }
}

const Slownik::Komunikat& Slownik::komunikat(std::string_view nazwa, bool cp1250) {
  // One map for each way of reading, since the message for the same bytes depends on it.
  auto& znane = komunikaty_[cp1250 ? 1 : 0];
  std::string klucz(nazwa);
  const auto it = znane.find(klucz);
  if (it != znane.end()) return it->second;
  const dysk::Odczyt odczyt = cp1250 ? dysk::Odczyt::kAnsi : dysk::Odczyt::kWgBajtow;
  const Propozycja& p = propozycja(nazwa);
  Komunikat k{komunikat::w_edytorze_nieznana(nazwa, p.nazwa, p.roznica, odczyt), nastepny_id_++};
  pamiec_ += klucz.size() + k.tekst.size() + 64;
  // Growth of an unordered_map does not move its elements, so references given earlier stay good.
  return znane.emplace(std::move(klucz), std::move(k)).first->second;
}

Slownik::Komunikat Slownik::bez_propozycji(std::string_view nazwa, bool cp1250) {
  return {komunikat::w_edytorze_nieznana(nazwa, std::string_view(), znaki::Roznica::kInna,
                                         cp1250 ? dysk::Odczyt::kAnsi : dysk::Odczyt::kWgBajtow),
          nastepny_id_++};
}

void Slownik::przytnij() {
  if (pamiec_ <= kPamiec) return;
  propozycje_.clear();
  komunikaty_[0].clear();
  komunikaty_[1].clear();
  pamiec_ = 0;
}

}  // namespace lsp
