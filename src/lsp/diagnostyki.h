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
};

// The message publishing `d` on `uri`; `wersja` -1 where there is none.
std::string publikacja(std::string_view uri, std::int64_t wersja,
                       const std::vector<Diagnostyka>& d);

}  // namespace lsp

#endif  // NPC_CHECK_LSP_DIAGNOSTYKI_H_
