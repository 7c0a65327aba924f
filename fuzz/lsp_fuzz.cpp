// The editor server's framing and messages, fed arbitrary bytes as its
// standard input, through the server's own loop: whatever arrives, the
// server never fails, its memory stays bounded, and every message it sends
// is framed and is JSON. Its game is a folder that is not there: the seeds
// open komendy.txt, npc/lista.ini and the NPC files as buffers under it,
// so that all of the check runs in memory.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "lsp/gra.h"
#include "lsp/ramki.h"
#include "lsp/transport.h"
#include "lsp/wiazanie.h"
#include "w_pamieci.h"

namespace {

void sprawdz(bool warunek) {
  if (!warunek) std::abort();
}

// The disk of a game that is not there.
class BezDysku : public lsp::Dysk {
 public:
  bool otworz(const std::string&, Czytnik&, Blad& b) override {
    b = Blad{Powod::kBrakPliku};
    return false;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar) {
  char* wyjscie = nullptr;
  std::size_t dlugosc = 0;
  std::FILE* wy = open_memstream(&wyjscie, &dlugosc);
  if (wy == nullptr) return 0;
  {
    // Read in small blocks, so that frames are split as a pipe splits them.
    WPamieci we(std::string_view(reinterpret_cast<const char*>(dane), rozmiar), 97);
    lsp::Transport transport(we, wy);
    BezDysku dysk;
    lsp::Wiazanie wiazanie([&](std::string_view w) { transport.wyslij(w); }, dysk,
                           "/npc-check-fuzz-gra");
    transport.petla(wiazanie);
  }
  std::fclose(wy);
  // Every message sent, framed, is JSON.
  WPamieci wyslane(std::string_view(wyjscie, dlugosc));
  lsp::Ramki ramki(wyslane);
  std::string tresc;
  std::uint64_t n = 0;
  for (;;) {
    const lsp::Ramki::Stan s = ramki.nastepna(tresc, n);
    if (s == lsp::Ramki::Stan::kKoniec) break;
    sprawdz(s == lsp::Ramki::Stan::kWiadomosc);
    sprawdz(nlohmann::json::accept(tresc));
  }
  std::free(wyjscie);
  return 0;
}
