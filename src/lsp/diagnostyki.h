// diagnostyki: a file's findings, and the message that publishes them
// (textDocument/publishDiagnostics), written as JSON text straight into a
// string: it is the message the server sends most, and building the JSON
// library's objects first would cost more than the check.

#ifndef NPC_CHECK_LSP_DIAGNOSTYKI_H_
#define NPC_CHECK_LSP_DIAGNOSTYKI_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/protokol.h"

namespace lsp {

// One finding, its range in the editor's lines and units.
struct Diagnostyka {
  Zakres zakres;
  Waga waga = Waga::kBlad;
  std::string_view tresc;  // the message, valid while it is published
  std::uint64_t id = 0;    // its identity, where it has one (Slownik::Komunikat)
};

// Writes the messages that publish findings. A message with an identity is
// written as a JSON string once, and kept while no newer one takes its
// place: most of a game's findings share a few messages.
class Pisarz {
 public:
  // The message publishing `d` on `uri`; `wersja` -1 where there is none.
  std::string publikacja(std::string_view uri, std::int64_t wersja,
                         const std::vector<Diagnostyka>& d);

 private:
  void dopisz(std::string& w, const Diagnostyka& d);

  // Direct-mapped by identity: a message's place is its identity's low
  // bits, and a newer one takes the place of an older.
  static constexpr std::size_t kMiejsc = 4096;
  struct Napis {
    std::uint64_t id = 0;
    std::string json;
  };
  std::vector<Napis> napisy_ = std::vector<Napis>(kMiejsc);
};

}  // namespace lsp

#endif  // NPC_CHECK_LSP_DIAGNOSTYKI_H_
