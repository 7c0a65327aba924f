// Wiazanie: each method mapped to a call of the game.

#include "lsp/wiazanie.h"

#include "brak_pamieci.h"
#include "komunikaty.h"
#include "lsp/diagnostyki.h"
#include "lsp/ramki.h"

namespace lsp {

// Gra gets this object as its Klient and sends through `publikuj` and `pokaz`. Those use wyslij_
// and pisarz_, which must stay declared before gra_ so that they are built first and destroyed
// last.
Wiazanie::Wiazanie(Wyslij wyslij, Dysk& dysk, std::string folder)
    : wyslij_(std::move(wyslij)), gra_(*this, dysk, std::move(folder)) {}

void Wiazanie::publikuj(const std::string& uri, std::int64_t wersja,
                        const std::vector<Diagnostyka>& d) {
  wyslij_(pisarz_.publikacja(uri, wersja, d));
}

void Wiazanie::pokaz(Waga waga, const std::string& tresc) {
  wyslij_(protokol::komunikat(waga, tresc));
}

void Wiazanie::za_duza(std::uint64_t dlugosc) {
  // Its id is not known: the client hears of it as a message.
  pokaz(Waga::kBlad, komunikat::w_edytorze_za_duza(dlugosc, Ramki::kNajwiekszaWiadomosc >> 20));
}

// Work put off waits for `initialized` and is dropped from `shutdown` on.
void Wiazanie::bezczynnie() {
  if (!gotowy_ || zamkniety_) return;
  if (!bez_bledu([&] { gra_.bezczynnie(); })) {
    pokaz(Waga::kBlad, komunikat::w_edytorze_brak_pamieci());
  }
}

// Reading and serving are wrapped apart, so that running out of memory costs one message and not
// the loop. A request whose id was read is answered under that id; a notification has no answer,
// so its failure is shown to the user instead.
void Wiazanie::wiadomosc(const std::string& tresc) {
  Wiadomosc w;
  if (!bez_bledu([&] { w = protokol::czytaj(tresc); })) {
    // Memory ran out reading it: its id is not known.
    wyslij_(protokol::blad(Id(), kBladWewnetrzny, "out of memory"));
    return;
  }
  switch (w.rodzaj) {
    case Wiadomosc::Rodzaj::kZla:
      wyslij_(protokol::blad(w.id, w.kod, w.tresc));
      return;
    case Wiadomosc::Rodzaj::kOdpowiedz:
      return;  // to a request of ours (registering a watcher): nothing to do
    case Wiadomosc::Rodzaj::kZadanie:
      if (!bez_bledu([&] { zadanie(w); })) {
        wyslij_(protokol::blad(w.id, kBladWewnetrzny, "out of memory"));
      }
      return;
    case Wiadomosc::Rodzaj::kPowiadomienie:
      if (!bez_bledu([&] { powiadomienie(w); })) {
        pokaz(Waga::kBlad, komunikat::w_edytorze_brak_pamieci());
      }
      return;
  }
}

// The order of the tests is the lifecycle. `initialize` is looked at first, so a second one is
// refused as such even after `shutdown`. `shutdown` is tested before gotowy_, so a client may send
// it without ever having sent `initialized`.
void Wiazanie::zadanie(const Wiadomosc& w) {
  const std::string& m = w.metoda;
  if (m == "initialize") {
    if (zainicjowany_) {
      return wyslij_(protokol::blad(w.id, kZleZadanie, "initialize was already received"));
    }
    // std::get throws when the variant holds another type, so `protokol::czytaj` must have stored
    // an Inicjowanie for this method.
    return inicjuj(w.id, std::get<Inicjowanie>(w.parametry));
  }
  if (!zainicjowany_) {
    return wyslij_(protokol::blad(w.id, kNiezainicjowany, "the server is not initialized"));
  }
  if (zamkniety_) return wyslij_(protokol::blad(w.id, kZleZadanie, "the server was shut down"));
  if (m == "shutdown") {
    zamkniety_ = true;
    return wyslij_(protokol::odpowiedz_pusta(w.id));
  }
  if (!gotowy_) {
    return wyslij_(protokol::blad(w.id, kNiezainicjowany, "the server is not initialized"));
  }
  // Four methods share these parameters and are told apart by name. Another name falls through to
  // the unknown method's error below.
  if (const auto* p = std::get_if<PozycjaWDokumencie>(&w.parametry)) {
    if (m == "textDocument/hover") {
      Najechanie n;
      // Nothing under the cursor is a normal, empty answer and not an error.
      return wyslij_(gra_.najechanie(*p, n) ? protokol::odpowiedz(w.id, n)
                                            : protokol::odpowiedz_pusta(w.id));
    }
    if (m == "textDocument/definition") {
      Miejsce d;
      return wyslij_(gra_.definicja(*p, d) ? protokol::odpowiedz(w.id, d)
                                           : protokol::odpowiedz_pusta(w.id));
    }
    if (m == "textDocument/references") {
      const std::vector<Miejsce> u = gra_.uzycia(*p);
      return wyslij_(u.empty() ? protokol::odpowiedz_pusta(w.id) : protokol::odpowiedz(w.id, u));
    }
    if (m == "textDocument/completion") {
      return wyslij_(protokol::odpowiedz(w.id, gra_.uzupelnianie(*p)));
    }
  }
  // Here the type of the parameters alone decides; the method's name is not looked at again.
  if (const auto* z = std::get_if<ZakresWDokumencie>(&w.parametry)) {
    return wyslij_(protokol::odpowiedz(w.id, gra_.akcje(*z)));
  }
  wyslij_(protokol::blad(w.id, kNieznanaMetoda, "unknown method: " + m));
}

void Wiazanie::inicjuj(const Id& id, const Inicjowanie& p) {
  zainicjowany_ = true;
  if (!p.korzen.empty()) gra_.ustaw_folder_z_uri(p.korzen);
  // Only the start is compared, so "pl" and "pl-PL" both match. Any other language leaves the
  // setting as it was.
  if (p.jezyk.rfind("pl", 0) == 0) komunikat::ustaw_jezyk(Jezyk::kPolski);
  if (p.jezyk.rfind("en", 0) == 0) komunikat::ustaw_jezyk(Jezyk::kAngielski);
  obserwuje_ = p.obserwuje;
  // The answer below tells the client the same choice, so both sides count columns in the same
  // units.
  gra_.ustaw_jednostki(p.utf8 ? Jednostki::kUtf8 : Jednostki::kUtf16);
  wyslij_(protokol::odpowiedz(id, p.utf8));
}

void Wiazanie::powiadomienie(Wiadomosc& w) {
  const std::string& m = w.metoda;
  // Heeded in every state, even before `initialize`. It only sets the flag: the transport's loop
  // asks koniec() and stops, and status() depends on whether `shutdown` came earlier.
  if (m == "exit") {
    koniec_ = true;
    return;
  }
  // A notification cannot be answered, so one out of turn is dropped without a word.
  if (!zainicjowany_ || zamkniety_) return;
  if (m == "initialized") {
    // A repeated `initialized` must not start the game or register the watcher twice.
    if (gotowy_) return;
    gotowy_ = true;
    // The lists and the NPC files changed on disk, outside the editor.
    if (obserwuje_) wyslij_(protokol::obserwuj());
    gra_.start();
    return;
  }
  // Moving out of the message is why it is taken by a non-const reference. Open documents are
  // accepted before `initialized` too; changes on disk wait for gotowy_.
  if (auto* o = std::get_if<Otwarcie>(&w.parametry)) return gra_.otworz(std::move(*o));
  if (const auto* z = std::get_if<Zmiana>(&w.parametry)) return gra_.zmien(*z);
  if (const auto* d = std::get_if<Dokument>(&w.parametry)) {
    if (m == "textDocument/didClose") return gra_.zamknij(d->uri);
    return gra_.zapisany(d->uri);
  }
  if (const auto* o = std::get_if<Obserwowane>(&w.parametry)) {
    if (gotowy_) gra_.na_dysku(o->uri);
    return;
  }
  // Another notification, $/cancelRequest among them: nothing to do.
}

}  // namespace lsp
