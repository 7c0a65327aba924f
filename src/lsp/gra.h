// Gra: the game as the editor sees it. Its two lists, the files open in the
// editor, the checks of every listed file, and each request the editor
// makes, answered as plain results (protokol.h's structs). It knows
// nothing of JSON or of messages: the binding (Wiazanie) reads those, and
// what it publishes goes to a Klient.
//
// Files are read through one opener: the editor's buffer where the file is
// open, else the disk through a Dysk, which the tests replace with files
// in memory. Only the game's files are read: its two lists and what is
// under npc/ in its folder; a URI that names anything else (another
// folder, /etc/passwd, a scheme that is not "file:") gets no answer.
//
// What it publishes: on each NPC file, a dialogue line whose command is not
// in the list (Error, on the command) and a line that only looks like the
// dialogue's header where there is none (Warning); on npc/lista.ini, each
// listed file that cannot be read, or whose reading stopped part-way
// (Error, with the tool's reason). A buffer marks exactly what the tool
// marks for the same file on disk: its commands are compared as the bytes
// the file holds when saved (CP1250 where the file on disk is not UTF-8).
//
// A change of a list puts the check of the whole game off until the
// binding says nothing waits (bezczynnie): changes that come faster than
// the check are checked once, the newest text winning, and only files whose
// findings changed are published again.

#ifndef NPC_CHECK_LSP_GRA_H_
#define NPC_CHECK_LSP_GRA_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "blad.h"
#include "czytnik.h"
#include "lsp/bufor.h"
#include "lsp/diagnostyki.h"
#include "lsp/na_dysku.h"
#include "lsp/pozycje.h"
#include "lsp/protokol.h"
#include "lsp/slownik.h"
#include "reguly.h"
#include "w_pamieci.h"

namespace lsp {

// Where the game's files on disk are read from.
class Dysk {
 public:
  virtual ~Dysk() = default;
  // Opens the file at `sciezka` into `c`; false, with the reason, when it
  // cannot be read.
  virtual bool otworz(const std::string& sciezka, Czytnik& c, Blad& b) = 0;
};

// The system's disk.
class DyskSystemu : public Dysk {
 public:
  bool otworz(const std::string& sciezka, Czytnik& c, Blad& b) override {
    return c.otworz(sciezka.c_str(), b);
  }
};

class Gra {
 public:
  // Where findings and messages go.
  class Klient {
   public:
    virtual ~Klient() = default;
    // A file's findings, all of them; `wersja` -1 where there is none.
    virtual void publikuj(const std::string& uri, std::int64_t wersja,
                          const std::vector<Diagnostyka>& d) = 0;
    // A message to show the user.
    virtual void pokaz(Waga waga, const std::string& tresc) = 0;
  };

  // `folder`: the game's folder, an absolute path with "/" between its
  // parts. Both must outlive it.
  Gra(Klient& klient, Dysk& dysk, std::string folder);

  // Before the start: the game's folder from the client, and its units.
  void ustaw_folder_z_uri(const std::string& u);
  void ustaw_jednostki(Jednostki j) { jednostki_ = j; }

  // The start: both lists read, every listed file checked and published.
  void start();

  void otworz(Otwarcie&& o);
  void zmien(const Zmiana& z);
  void zamknij(const std::string& u);
  void zapisany(const std::string& u);
  // Files changed on disk, outside the editor.
  void na_dysku(const std::vector<std::string>& uri);
  // Nothing waits: the check put off is done now.
  void bezczynnie();

  // The requests. Each answers for the game's files alone.
  bool najechanie(const PozycjaWDokumencie& p, Najechanie& w);
  bool definicja(const PozycjaWDokumencie& p, Miejsce& w);
  std::vector<Miejsce> uzycia(const PozycjaWDokumencie& p);
  Uzupelnienia uzupelnianie(const PozycjaWDokumencie& p);
  std::vector<Akcja> akcje(const ZakresWDokumencie& z);

  // For tests: the bytes kept of what was said of unknown names.
  std::size_t pamiec_dla_testow() const { return slownik_.pamiec_dla_testow(); }

 private:
  // A file open in the editor.
  struct Otwarty {
    std::string uri;  // as the client spells it
    std::string sciezka;
    Bufor bufor;
    std::int64_t wersja = -1;
    bool cp1250 = false;  // the file on disk is not UTF-8: it is saved as CP1250
    bool utf16 = false;   // its text starts as UTF-16 does, which the tool does not read
  };
  // A listed file: its path, its key, and the list's line naming it.
  struct Wpis {
    std::string sciezka;
    std::string klucz;
    std::int64_t nr = 0;
  };
  // What a file is to the game.
  enum class Rola { kObcy, kListaKomend, kListaNpc, kNpc };
  // A file a URI names: its path, its key and its role; kObcy for any
  // other URI.
  struct Plik {
    std::string sciezka;
    std::string klucz;
    Rola rola = Rola::kObcy;
  };
  // What was last published on a file.
  struct Opublikowane {
    std::string uri;
    std::size_t skrot = 0;
  };

  Plik plik(const std::string& u) const;
  Plik plik_ze_sciezki(std::string sciezka) const;
  std::string sciezka_w_grze(std::string_view wzgledna) const;
  // A path in the game's folder as the tool names it ("npc/kowal.ini").
  std::string wzgledna(const std::string& sciezka) const;
  Otwarty* otwarty(const std::string& klucz);
  const Otwarty* otwarty(const std::string& klucz) const;
  // What the opener reads from memory: a buffer's text as the file holds
  // it when saved. It outlives the reading.
  struct Kopia {
    std::string tekst;
    std::unique_ptr<WPamieci> zrodlo;
  };
  // The one opener: the buffer open under `klucz`, else the disk.
  bool otworz_plik(const std::string& sciezka, const std::string& klucz, Czytnik& c, Kopia& k,
                   Blad& b);
  // Whether the file on disk is CP1250: not valid UTF-8.
  bool cp1250(const Plik& p);

  // The lists read again; every buffer to be looked at again.
  void wczytaj_listy();
  // A list changed: the whole game is to be checked when nothing waits.
  void lista_zmieniona();
  // The check put off, done now.
  void dokoncz();
  // Every listed and open NPC file checked, and what changed published;
  // the list's findings too.
  void opublikuj_wszystko();
  // A listed file checked for opublikuj_wszystko: on disk, or to be from
  // its buffer.
  struct Sprawdzony {
    std::size_t wpis = 0;  // in lista_
    bool otwarty = false;  // checked from its buffer, when published
    PlikNaDysku p;
  };
  // Every listed file, each once (`teraz`: the keys of those checked).
  void sprawdz_wymienione(std::vector<Sprawdzony>& pliki, std::unordered_set<std::string>& teraz);
  // The message of each bad line of `pliki`, file after file; those
  // without a suggestion are kept in `bez`.
  std::vector<const Slownik::Komunikat*> komunikaty(const std::vector<Sprawdzony>& pliki,
                                                    std::deque<Slownik::Komunikat>& bez);
  // An NPC file checked and published: its buffer, else the disk; a listed
  // file's line on the list too.
  void sprawdz_i_opublikuj(const Plik& p);
  // An open NPC file checked, and published where its findings changed.
  void sprawdz_i_opublikuj_zmiany(const Plik& p);
  // The findings of an open NPC file, looking again only at what changed,
  // with an Information on its first line where the list does not name it;
  // `tresci` holds the messages that are not kept elsewhere.
  void sprawdz(Otwarty& o, bool wymieniony, std::vector<Diagnostyka>& d,
               std::deque<std::string>& tresci);
  void przejrzyj(Otwarty& o);
  std::uint8_t ocen(std::string_view linia, bool cp1250);
  // The check of a file on disk; false, with the reason, where reading
  // stopped part-way.
  bool sprawdz_na_dysku(Czytnik& c, PlikNaDysku& p, Blad& b);
  // Whether the command `komenda` (UTF-8) of a file saved as CP1250 when
  // `cp1250` is listed.
  bool znana(std::string_view komenda, bool cp1250);
  // The list's findings on npc/lista.ini, published where they changed.
  void opublikuj_liste();
  // What the list's lines naming the file under `klucz` say now.
  void ustaw_blad_wpisu(const std::string& klucz, const std::string& blad);
  std::string blad_wpisu(const std::string& sciezka, bool czesciowo, const Blad& b) const;
  // Publishes `d` on the file under `klucz`; with `tylko_zmiany`, only when
  // it differs from what was published there last.
  void opublikuj(const std::string& klucz, const std::string& uri, std::int64_t wersja,
                 const std::vector<Diagnostyka>& d, bool tylko_zmiany = false);

  // The requests' lines (zapytania.cpp). A line as the editor sees it: its
  // text (UTF-8), whether it is in the file's dialogue, and whether the
  // file is saved as CP1250.
  struct Linia {
    std::string tekst;
    bool w_dialogu = false;
    bool cp1250 = false;
    std::size_t i = 0;  // which line of the file, as the rules count them
  };
  // The line at the editor's place `poz` of a game's file, and the byte of
  // its text there.
  bool linia_pod(const Plik& f, const Pozycja& poz, Linia& l, std::size_t& b);
  // Lines of the file from the editor's line `od` to `do_`, in one reading.
  std::vector<Linia> linie(const Plik& f, std::int64_t od, std::int64_t do_);
  // The editor's place of the byte `b` of `l`.
  Pozycja pozycja(const Plik& f, const Linia& l, std::size_t b) const;
  // The dialogue line whose command is at `p`, with the lists read and a
  // command list to know it by.
  bool komenda_pod(const PozycjaWDokumencie& p, Plik& f, Linia& l, reguly::LiniaDialogu& d);
  // The command list's first line as the editor sees it.
  Linia pierwsza_linia_komend(Plik& f);
  // The dialogue lines of `f` whose command's bytes are `szukana`.
  void szukaj_w(const Plik& f, const std::string& szukana, std::vector<Miejsce>& miejsca);

  Klient& klient_;
  Dysk& dysk_;
  std::string folder_, folder_klucz_;
  Jednostki jednostki_ = Jednostki::kUtf16;
  bool uruchomiona_ = false;
  bool do_sprawdzenia_ = false;             // a list changed: the whole game is to be checked
  std::map<std::string, Otwarty> otwarte_;  // by key
  Slownik slownik_;
  bool lista_npc_ = false;  // npc/lista.ini was read
  std::vector<Wpis> lista_;
  std::vector<std::string> bledy_listy_;        // each entry's reading, as said on its line
  std::unordered_set<std::string> wymienione_;  // the keys lista_ holds
  std::unordered_map<std::string, Opublikowane> opublikowane_;  // by key
  Czytnik czytnik_;                                             // the files on disk, one at a time
  std::string miejsce_;                                         // a command's bytes in its file
};

}  // namespace lsp

#endif  // NPC_CHECK_LSP_GRA_H_
