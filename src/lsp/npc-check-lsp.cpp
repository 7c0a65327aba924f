// npc-check-lsp: npc-check as a language server, over standard input and
// output (the Language Server Protocol, JSON-RPC with Content-Length
// headers). `--stdio`, which editors pass, is accepted and changes
// nothing. It ends with status 0 after `shutdown` then `exit`, 1 after
// `exit` alone or at the end of standard input.
//
// This file wires the server to the streams: Ramki reads the messages,
// Serwer answers them.

#include <cstdio>
#include <string>

#include "brak_pamieci.h"
#include "dysk.h"
#include "komunikaty.h"
#include "lsp/ramki.h"
#include "lsp/serwer.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

int main() {
#if defined(_WIN32)
  // Bytes in and out, as the protocol counts them.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  komunikat::ustaw_jezyk(dysk::jezyk_uzytkownika());
  std::string folder = dysk::folder_roboczy();
  for (char& c : folder) {
    if (c == '\\') c = '/';
  }
  lsp::Serwer serwer(
      [](const std::string& w) {
        std::fprintf(stdout, "Content-Length: %zu\r\n\r\n", w.size());
        std::fwrite(w.data(), 1, w.size(), stdout);
        std::fflush(stdout);
      },
      folder);
  lsp::Ramki ramki(stdin);
  std::string tresc;
  while (!serwer.koniec()) {
    std::uint64_t dlugosc = 0;
    lsp::Ramki::Stan stan = lsp::Ramki::Stan::kKoniec;
    // A message too large to hold is refused as one over the bound.
    if (!bez_bledu([&] { stan = ramki.nastepna(tresc, dlugosc); })) {
      stan = lsp::Ramki::Stan::kZaDuza;
    }
    if (stan == lsp::Ramki::Stan::kKoniec) break;
    if (stan == lsp::Ramki::Stan::kZaDuza) {
      serwer.za_duza(dlugosc);
      continue;
    }
    if (stan == lsp::Ramki::Stan::kZlyNaglowek) continue;
    serwer.wiadomosc(tresc);
  }
  return serwer.status();
}
