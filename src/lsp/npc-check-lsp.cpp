// npc-check-lsp: npc-check as a language server, over standard input and
// output (the Language Server Protocol, JSON-RPC with Content-Length
// headers). `--stdio`, which editors pass, is accepted and changes
// nothing. It ends with status 0 after `shutdown` then `exit`, 1 after
// `exit` alone or at the end of standard input.
//
// This file wires a run: the transport reads and writes the frames, the
// binding answers them from the game, read from the system's disk.

#include <cstdio>
#include <string>

#include "dysk.h"
#include "komunikaty.h"
#include "lsp/gra.h"
#include "lsp/transport.h"
#include "lsp/wejscie.h"
#include "lsp/wiazanie.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

int main() {
#if defined(_WIN32)
  // Bytes out, as the protocol counts them.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  komunikat::ustaw_jezyk(dysk::jezyk_uzytkownika());
  lsp::StandardoweWejscie we;
  lsp::Transport transport(we, stdout);
  lsp::DyskSystemu dysk;
  lsp::Wiazanie wiazanie([&](std::string_view w) { transport.wyslij(w); }, dysk,
                         dysk::folder_roboczy());
  transport.petla(wiazanie);
  return wiazanie.status();
}
