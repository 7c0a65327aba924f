// Transport: the server's loop. It reads each message's frame (Ramki),
// hands the message to an Obsluga, and writes what the Obsluga sends, a
// frame each, at once. When no message waits, the Obsluga is told it may
// do what it put off (a check of the whole game that newer changes would
// make stale). Memory running out while a message is read refuses that
// message as one too large; the loop goes on.
//
// The program runs it on its standard input and output, and the fuzz
// target on bytes in memory: one loop for both.

#ifndef NPC_CHECK_LSP_TRANSPORT_H_
#define NPC_CHECK_LSP_TRANSPORT_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "lsp/ramki.h"

namespace lsp {

// What the loop serves: the protocol's binding.
class Obsluga {
 public:
  virtual ~Obsluga() = default;
  // One message as it came.
  virtual void wiadomosc(const std::string& tresc) = 0;
  // A message of `dlugosc` bytes, too large to take, that was dropped.
  virtual void za_duza(std::uint64_t dlugosc) = 0;
  // No message waits: work put off may be done now.
  virtual void bezczynnie() {}
  // Whether the loop is to end (`exit` came).
  virtual bool koniec() const = 0;
};

class Transport {
 public:
  // Reads from `we` and writes to `wy`, in binary; both outlive it.
  Transport(Zrodlo& we, std::FILE* wy) : ramki_(we), wy_(wy) {}

  // Sends one message.
  void wyslij(std::string_view tresc);

  // Serves `o` until it ends or the input does.
  void petla(Obsluga& o);

 private:
  Ramki ramki_;
  std::FILE* wy_;
};

}  // namespace lsp

#endif  // NPC_CHECK_LSP_TRANSPORT_H_
