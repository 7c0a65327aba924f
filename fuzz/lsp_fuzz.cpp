// The editor server's framing and messages, fed arbitrary bytes as its
// standard input: whatever arrives, the server never fails, its memory
// stays bounded, and every message it sends is JSON. Its game is a folder
// that is not there: the seeds open komendy.txt, npc/lista.ini and the NPC
// files as buffers under it, so that all of the check runs in memory.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "lsp/ramki.h"
#include "lsp/serwer.h"

namespace {

void sprawdz(bool warunek) {
  if (!warunek) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar) {
  std::FILE* we = fmemopen(const_cast<std::uint8_t*>(dane), rozmiar, "rb");
  if (we == nullptr) return 0;
  lsp::Serwer serwer([](const std::string& w) { sprawdz(nlohmann::json::accept(w)); },
                     "/npc-check-fuzz-gra");
  lsp::Ramki ramki(we);
  std::string tresc;
  for (int i = 0; i < 1000 && !serwer.koniec(); ++i) {
    std::uint64_t dlugosc = 0;
    const lsp::Ramki::Stan stan = ramki.nastepna(tresc, dlugosc);
    if (stan == lsp::Ramki::Stan::kKoniec) break;
    if (stan == lsp::Ramki::Stan::kZaDuza) serwer.za_duza(dlugosc);
    if (stan == lsp::Ramki::Stan::kWiadomosc) serwer.wiadomosc(tresc);
  }
  std::fclose(we);
  return 0;
}
