// Serwer: npc-check as a language server. It takes the Language Server
// Protocol's messages one at a time (JSON-RPC 2.0; the framing is
// Ramki's) and answers through `wyslij`, one JSON text a message. It never
// writes a file.
//
// The game's folder is the `rootUri` (or the first workspace folder) of
// `initialize`, else the folder it was started in. From `initialized` on,
// every file the NPC list names is checked by the tool's own readers and
// rules, and its findings published: a dialogue line whose command is not
// in the list (Error, on the command), a line that only looks like the
// dialogue's header (Warning), and on npc/lista.ini each listed file that
// cannot be read (Error, with the tool's reason). A file open in the editor
// is checked from its buffer at each change, never from the disk; an NPC
// file open but not listed is checked too, with one Information on its
// first line. When komendy.txt or npc/lista.ini change, in a buffer, on
// save or on disk, everything is checked and published again.
//
// Positions count UTF-16 code units unless the client offered "utf-8".
// A file's text is its bytes read as UTF-8 when they are valid UTF-8,
// else as CP1250; a command in a buffer matches a listed name when their
// texts are equal under these readings.
//
// Bad input gets JSON-RPC's answers: -32700 for a message that is not
// JSON, -32600 for one that is not a request, -32601 for an unknown
// method, -32002 for a request before `initialize`. `shutdown` then `exit`
// ends it with status 0, `exit` alone with 1.

#ifndef NPC_CHECK_LSP_SERWER_H_
#define NPC_CHECK_LSP_SERWER_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "blad.h"
#include "czytnik.h"
#include "komendy.h"
#include "lsp/bufor.h"
#include "lsp/na_dysku.h"
#include "lsp/pozycje.h"
#include "reguly.h"
#include "wyscielony.h"
#include "znaki.h"

namespace lsp {

class Serwer {
 public:
  using Wyslij = std::function<void(const std::string&)>;
  // `folder`: where it was started, the game's folder unless the client
  // names one.
  Serwer(Wyslij wyslij, std::string folder);
  ~Serwer();

  // One message as it came.
  void wiadomosc(const std::string& tresc);
  // A message of `dlugosc` bytes, over the bound, that was dropped.
  void za_duza(std::uint64_t dlugosc);

  bool koniec() const { return koniec_; }
  int status() const { return zamkniety_ ? 0 : 1; }

 private:
  using json = nlohmann::json;

  // A file open in the editor: its text, as it stands.
  struct Dokument {
    Bufor bufor;
    std::int64_t wersja = 0;
  };
  // A listed file: its name as the list gives it (as text, dysk::tekst_utf8),
  // and the list's line.
  struct Wpis {
    std::string nazwa;
    std::int64_t nr = 0;
  };
  // One finding, in the editor's units.
  struct Znalezisko {
    std::int64_t linia = 0;  // from 0
    std::size_t od = 0, do_ = 0;
    int waga = 1;       // 1 Error, 2 Warning, 3 Information
    std::string tresc;  // the message, as a JSON string (json_tekst)
  };
  // The command list, read one way: its names' bytes (for files on disk),
  // or their text (for buffers), and what was suggested for a name.
  struct Lista {
    std::unique_ptr<ListaKomend> komendy;
    std::map<std::string, std::pair<std::string, znaki::Roznica>, std::less<>> propozycje;
    // The message on an unknown command, as read by bytes and as CP1250,
    // as a JSON string.
    std::unordered_map<std::string, std::string> komunikaty[2];
  };

  void zadanie(const json& id, const std::string& metoda, const json& params);
  void powiadomienie(const std::string& metoda, const json& params);
  void odpowiedz(const json& id, json wynik);
  void blad(const json& id, int kod, const std::string& tresc);
  void wyslij(const json& w);

  void inicjuj(const json& id, const json& params);

  // A line of a file as the editor sees it: its text (UTF-8), and whether
  // it is in the file's dialogue. From the buffer when the file is open,
  // else from the disk, its text read as it reads. False when there is no
  // such line.
  bool linia(const std::string& uri, std::int64_t nr, std::string& tekst, bool& w_dialogu) const;
  // The dialogue line at the position `params` give, when the position is
  // on its command: the line's text, its number and its fields.
  bool komenda_pod(const json& params, std::string& t, std::int64_t& nr,
                   reguly::LiniaDialogu& d) const;
  // The list for text the editor holds.
  Lista& lista_tekstu() { return tekst_jak_bajty_ ? bajty_ : tekst_; }
  // The command list's first line as text, for places on it.
  std::string pierwsza_linia_komend() const;
  json zakres(std::int64_t linia, std::size_t od, std::size_t do_) const;
  // The range of the field `p` of `wiersz`, line `linia`, in the editor's
  // units; `cp1250`: the line's text reads as CP1250.
  json zakres(std::int64_t linia, std::string_view wiersz, reguly::Pole p,
              bool cp1250 = false) const;

  void najechanie(const json& id, const json& params);
  void definicja(const json& id, const json& params);
  void uzycia(const json& id, const json& params);
  void uzupelnianie(const json& id, const json& params);
  void akcje(const json& id, const json& params);
  void wczytaj_gre();
  void opublikuj_wszystko();
  void opublikuj(const std::string& uri, const std::vector<Znalezisko>& z, const json& wersja);
  // Checks what `uri` holds (its buffer, or the file) and publishes it.
  void sprawdz_i_opublikuj(const std::string& uri);
  // Checks the NPC file open in `c`, from its start, into `p`; nothing is
  // found where there is no command list to check it against.
  void sprawdz(Czytnik& c, PlikNaDysku& p);
  // Publishes what the check of a file on disk found; with `tresci`, each
  // bad line's message, as a JSON string, else looked up.
  void opublikuj(const std::string& uri, const PlikNaDysku& p,
                 const std::vector<const std::string*>* tresci = nullptr);
  // What each of `nazwy` was probably meant to be, found in one search, for
  // those not yet known.
  void poznaj(Lista& l, const std::vector<std::string_view>& nazwy);
  // What is said of the unknown command `komenda` of a file on disk.
  const std::string& komunikat_o(Lista& l, const std::string& komenda, bool cp1250);
  std::string komunikat_nowy(Lista& l, std::string_view komenda, bool cp1250);
  // The findings of an open NPC file, looking again only at the lines its
  // changes touched.
  std::vector<Znalezisko> sprawdz(Bufor& bufor);
  // Looks at the lines of `bufor` its changes touched (Bufor::przejrzyj).
  void przejrzyj(Bufor& bufor);
  // What a line of a buffer is to the check (Bufor::Rodzaj).
  std::uint8_t ocen(std::string_view linia);
  std::pair<std::string, znaki::Roznica> propozycja(Lista& l, std::string_view nazwa);

  // Paths and URIs. A file's URI is spelt one way here, whichever way the
  // client spelt it (percent escapes in either case, or none where none
  // is needed), so that one file is one URI.
  std::string wspolny_uri(const std::string& uri) const;
  std::string sciezka_z_uri(const std::string& uri) const;
  std::string uri_z_sciezki(const std::string& sciezka) const;
  std::string sciezka_w_grze(const std::string& wzgledna) const;
  // The name in npc/ that `uri` stands for ("" when it is not there).
  std::string nazwa_npc(const std::string& uri) const;
  // What is open under `wzgledna` in the game's folder; null when nothing.
  const Dokument* otwarty(const std::string& wzgledna) const;

  Wyslij wyslij_;
  std::string folder_;
  bool zainicjowany_ = false;
  bool gotowy_ = false;  // `initialized` came
  bool zamkniety_ = false;
  bool koniec_ = false;
  Jednostki jednostki_ = Jednostki::kUtf16;
  bool obserwuje_ = false;  // the client watches files for a server that asks
  std::map<std::string, Dokument> otwarte_;
  Lista bajty_, tekst_;
  bool tekst_jak_bajty_ = true;  // the list is valid UTF-8: one set for both
  std::vector<Wpis> lista_;
  std::set<std::string, std::less<>> nazwy_;      // the names lista_ holds
  std::unordered_set<std::string> opublikowane_;  // URIs with findings published
  Czytnik czytnik_;                               // the files on disk, one at a time
  Wyscielenie komenda_;                           // a buffer's command, padded to be looked up
};

}  // namespace lsp

#endif  // NPC_CHECK_LSP_SERWER_H_
