// protokol: the Language Server Protocol's messages as plain structs, read
// from a message's JSON text and written to it. The only room that knows
// the JSON library (besides the findings' writer, diagnostyki.h): the
// binding and the game see these structs alone.
//
// Reading never fails: what is missing or of the wrong type reads as
// empty (a string), -1 (a number that must not be negative) or false. A
// message whose JSON would cost too much to hold (kNajwiecejWartosci
// values) is refused before it is parsed.

#ifndef NPC_CHECK_LSP_PROTOKOL_H_
#define NPC_CHECK_LSP_PROTOKOL_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lsp {

// A place: a line from 0 and a column in the agreed units, from 0.
struct Pozycja {
  std::int64_t nr = -1;
  std::int64_t znak = -1;
};
struct Zakres {
  Pozycja od, do_;
};
// A range in a file.
struct Miejsce {
  std::string uri;
  Zakres zakres;
};
// A change of a file's text.
struct Edycja {
  std::string uri;
  Zakres zakres;
  std::string nowy;
};

// What a request or a notification carries, by method.
struct Inicjowanie {       // initialize
  std::string korzen;      // rootUri, else the first workspace folder's
  std::string jezyk;       // locale
  bool obserwuje = false;  // the client watches files for a server that asks
  bool utf8 = false;       // it counts columns in UTF-8 bytes
};
struct Otwarcie {  // textDocument/didOpen
  std::string uri;
  std::int64_t wersja = -1;
  std::string tekst;
};
struct ZmianaTekstu {
  bool caly = true;  // no range: the whole text
  Zakres zakres;
  std::string tekst;
};
struct Zmiana {  // textDocument/didChange
  std::string uri;
  std::int64_t wersja = -1;
  std::vector<ZmianaTekstu> zmiany;
};
struct Dokument {  // textDocument/didClose, didSave
  std::string uri;
};
struct Obserwowane {  // workspace/didChangeWatchedFiles
  std::vector<std::string> uri;
};
struct PozycjaWDokumencie {  // hover, definition, references, completion
  std::string uri;
  Pozycja pozycja;
};
struct ZakresWDokumencie {  // codeAction
  std::string uri;
  Zakres zakres;
};
using Parametry = std::variant<std::monostate, Inicjowanie, Otwarcie, Zmiana, Dokument, Obserwowane,
                               PozycjaWDokumencie, ZakresWDokumencie>;

// A request's id: a number or a string; none for a notification, or where
// it could not be read.
struct Id {
  enum class Rodzaj { kBrak, kLiczba, kNapis } rodzaj = Rodzaj::kBrak;
  std::int64_t liczba = 0;
  std::string napis;
};

struct Wiadomosc {
  enum class Rodzaj {
    kZadanie,        // a request: id, method, params
    kPowiadomienie,  // a notification: method, params
    kOdpowiedz,      // an answer to a request of the server's
    kZla,            // refused: `kod` and `tresc` say why
  } rodzaj = Rodzaj::kZla;
  Id id;
  std::string metoda;
  Parametry parametry;
  int kod = 0;
  std::string tresc;
};

// The JSON-RPC error codes.
inline constexpr int kZlyJson = -32700;
inline constexpr int kZleZadanie = -32600;
inline constexpr int kNieznanaMetoda = -32601;
inline constexpr int kBladWewnetrzny = -32603;
inline constexpr int kNiezainicjowany = -32002;

// The most JSON values one message may hold: their memory is some tens of
// bytes each, on top of the message's bytes.
inline constexpr std::size_t kNajwiecejWartosci = std::size_t{1} << 20;

// What the answers carry.
struct Najechanie {
  std::string tekst;
  Zakres zakres;
};
struct Uzupelnienie {
  std::string nazwa;
  char grupa = '0';  // sorts those that begin with what is typed first
};
struct Uzupelnienia {
  bool miejsce = false;  // the place is one to complete a command at: else nothing is offered
  bool niepelne = false;
  Zakres gdzie;  // what the chosen name replaces
  std::vector<Uzupelnienie> nazwy;
};
struct Akcja {
  std::string tytul;
  bool preferowana = false;
  Edycja edycja;
};
enum class Waga { kBlad = 1, kOstrzezenie = 2, kInformacja = 3 };

namespace protokol {

// One message's text, read. With memory running out, std::bad_alloc comes
// out of it.
Wiadomosc czytaj(const std::string& tresc);

// The messages the server sends, as JSON text.
std::string blad(const Id& id, int kod, std::string_view tresc);
std::string odpowiedz_pusta(const Id& id);       // result: null
std::string odpowiedz(const Id& id, bool utf8);  // to initialize: the server's capabilities
std::string odpowiedz(const Id& id, const Najechanie& n);
std::string odpowiedz(const Id& id, const Miejsce& m);
std::string odpowiedz(const Id& id, const std::vector<Miejsce>& m);
std::string odpowiedz(const Id& id, const Uzupelnienia& u);
std::string odpowiedz(const Id& id, const std::vector<Akcja>& a);
// window/showMessage.
std::string komunikat(Waga waga, std::string_view tresc);
// client/registerCapability: the lists and the NPC files watched on disk.
std::string obserwuj();

}  // namespace protokol

}  // namespace lsp

#endif  // NPC_CHECK_LSP_PROTOKOL_H_
