// Slownik: the game's command list as the editor server uses it: the set
// the tool checks with, its first line as it stands, and what is said of
// an unknown name (what it was probably meant to be, and the message),
// found once and kept.
//
// What is kept is bounded: once the names and messages kept pass
// kPamiec bytes, `przytnij` drops them all (they are found again when
// asked). Nothing is dropped between two calls of `przytnij`, so that
// what `komunikat` gave stays valid until then.

#ifndef NPC_CHECK_LSP_SLOWNIK_H_
#define NPC_CHECK_LSP_SLOWNIK_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "blad.h"
#include "komendy.h"
#include "wyscielony.h"
#include "znaki.h"

class Czytnik;

namespace lsp {

class Slownik {
 public:
  static constexpr std::size_t kPamiec = std::size_t{16} << 20;

  // Reads the list from `c`, from its start. False, with the reason, when
  // it cannot be read whole: then no name is known, and none is unknown.
  bool wczytaj(Czytnik& c, Blad& b);
  void wyczysc();

  // Whether the list was read.
  bool jest() const { return komendy_ != nullptr; }
  const ListaKomend& komendy() const { return *komendy_; }
  // Whether the bytes `nazwa` are a listed command.
  bool zawiera(std::string_view nazwa) const;
  // A name as the editor holds it (UTF-8) in a file saved as CP1250 when
  // `cp1250`, as its bytes in the file: what the tool compares.
  static std::string_view w_pliku(std::string_view tekst, bool cp1250, std::string& miejsce);

  // The list's first line, its bytes, and whether they read as CP1250
  // (they are not valid UTF-8).
  const std::string& pierwsza() const { return pierwsza_; }
  bool cp1250() const { return cp1250_; }
  // A listed name's bytes as the editor shows them.
  std::string jako_tekst(std::string_view nazwa) const;

  // What the unknown `nazwa` was probably meant to be (empty: nothing
  // close), and how it differs from it.
  struct Propozycja {
    std::string nazwa;
    znaki::Roznica roznica = znaki::Roznica::kInna;
  };
  const Propozycja& propozycja(std::string_view nazwa);
  // Whether it was searched for already.
  bool zna(std::string_view nazwa) const { return propozycje_.count(nazwa) != 0; }
  // Searches for those of `nazwy` not searched for yet, in one walk of the
  // list.
  void poznaj(const std::vector<std::string_view>& nazwy);
  // A message, and its identity: one text, never given to another, so
  // that what is made of it (its JSON string) can be kept by it.
  struct Komunikat {
    std::string tekst;
    std::uint64_t id = 0;
  };
  // The message on the unknown command `nazwa`, whose file reads as CP1250
  // when `cp1250`, with what it was probably meant to be.
  const Komunikat& komunikat(std::string_view nazwa, bool cp1250);
  // The same without a suggestion, for a name not searched for: not kept.
  Komunikat bez_propozycji(std::string_view nazwa, bool cp1250);

  // Drops what is kept when it has grown past kPamiec.
  void przytnij();
  // For tests: the bytes kept.
  std::size_t pamiec_dla_testow() const { return pamiec_; }

 private:
  std::unique_ptr<ListaKomend> komendy_;
  std::string pierwsza_;
  bool cp1250_ = false;
  std::map<std::string, Propozycja, std::less<>> propozycje_;
  std::unordered_map<std::string, Komunikat> komunikaty_[2];
  std::uint64_t nastepny_id_ = 1;
  std::size_t pamiec_ = 0;
  mutable Wyscielenie szukana_;
};

}  // namespace lsp

#endif  // NPC_CHECK_LSP_SLOWNIK_H_
