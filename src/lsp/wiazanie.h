// Wiazanie: the binding of the protocol to the game. It takes each message
// as the transport gives it, reads it (protokol), keeps the protocol's
// lifecycle (initialize, initialized, shutdown, exit), and maps each
// method to a call of Gra, whose plain results it writes back. It never
// writes a file.
//
// Bad input gets JSON-RPC's answers: -32700 for a message that is not
// JSON, -32600 for one that is not a request (or that would cost too much
// to read), -32601 for an unknown method, -32002 for a request before
// `initialize`, -32603 when memory runs out in it; the server goes on.
// `shutdown` then `exit` ends it with status 0, `exit` alone with 1.

#ifndef NPC_CHECK_LSP_WIAZANIE_H_
#define NPC_CHECK_LSP_WIAZANIE_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/diagnostyki.h"
#include "lsp/gra.h"
#include "lsp/protokol.h"
#include "lsp/transport.h"

namespace lsp {

class Wiazanie : public Obsluga, private Gra::Klient {
 public:
  using Wyslij = std::function<void(std::string_view)>;
  // `folder`: where it was started, the game's folder unless the client
  // names one. `wyslij` sends one message; `dysk` outlives it.
  Wiazanie(Wyslij wyslij, Dysk& dysk, std::string folder);

  void wiadomosc(const std::string& tresc) override;
  void za_duza(std::uint64_t dlugosc) override;
  void bezczynnie() override;
  bool koniec() const override { return koniec_; }
  int status() const { return zamkniety_ ? 0 : 1; }

 private:
  void publikuj(const std::string& uri, std::int64_t wersja,
                const std::vector<Diagnostyka>& d) override;
  void pokaz(Waga waga, const std::string& tresc) override;

  void zadanie(const Wiadomosc& w);
  void powiadomienie(Wiadomosc& w);
  void inicjuj(const Id& id, const Inicjowanie& p);

  Wyslij wyslij_;
  Pisarz pisarz_;
  Gra gra_;
  bool zainicjowany_ = false;
  bool gotowy_ = false;  // `initialized` came
  bool zamkniety_ = false;
  bool koniec_ = false;
  bool obserwuje_ = false;
};

}  // namespace lsp

#endif  // NPC_CHECK_LSP_WIAZANIE_H_
