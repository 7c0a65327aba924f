// Transport: the server's loop, and its messages out.

#include "lsp/transport.h"

#include "brak_pamieci.h"

namespace lsp {

void Transport::wyslij(std::string_view tresc) {
  char naglowek[48];
  const int n =
      std::snprintf(naglowek, sizeof(naglowek), "Content-Length: %zu\r\n\r\n", tresc.size());
  std::fwrite(naglowek, 1, static_cast<std::size_t>(n), wy_);
  std::fwrite(tresc.data(), 1, tresc.size(), wy_);
  std::fflush(wy_);
}

void Transport::petla(Obsluga& o) {
  std::string tresc;
  while (!o.koniec()) {
    if (!ramki_.czeka()) {
      o.bezczynnie();
      if (o.koniec()) break;
    }
    std::uint64_t dlugosc = 0;
    Ramki::Stan stan = Ramki::Stan::kKoniec;
    // A message too large to hold is refused as one over the bound.
    if (!bez_bledu([&] { stan = ramki_.nastepna(tresc, dlugosc); })) {
      stan = Ramki::Stan::kZaDuza;
      std::string().swap(tresc);
    }
    if (stan == Ramki::Stan::kKoniec) break;
    if (stan == Ramki::Stan::kZaDuza) {
      o.za_duza(dlugosc);
    } else if (stan == Ramki::Stan::kWiadomosc) {
      o.wiadomosc(tresc);
    }
    // A large message's room is not kept for the next.
    if (tresc.capacity() > (std::size_t{1} << 20)) std::string().swap(tresc);
  }
}

}  // namespace lsp
