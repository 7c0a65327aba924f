// Ramki: the Language Server Protocol's framing, both ways. Read from a
// Zrodlo: header lines ("Content-Length: 42", each ended by CR LF or LF),
// an empty line, then that many bytes of the message. Written: the same
// header before a message's bytes.
//
// Whatever arrives, memory stays bounded: a header line is kept to its
// last kNajdluzszyNaglowek bytes or so, a message to kNajwiekszaWiadomosc,
// and a longer message is read past and dropped (kZaDuza), its size told.
// A header without a length, or with one that is not a number of digits,
// is dropped (kZlyNaglowek), and with it what follows up to the next
// "Content-Length:", which may stand on the same line as the unframed
// body before it: one bad header costs one message, never the rest. A
// length that claims more than arrives takes the bytes that come next, and
// ends with the stream.

#ifndef NPC_CHECK_LSP_RAMKI_H_
#define NPC_CHECK_LSP_RAMKI_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zrodlo.h"

namespace lsp {

class Ramki {
 public:
  static constexpr std::size_t kNajdluzszyNaglowek = 4096;
  static constexpr std::uint64_t kNajwiekszaWiadomosc = std::uint64_t{64} << 20;

  // Reads from `we`, which must outlive it, a block at a time: a read
  // gives what has come, without waiting for a whole block.
  explicit Ramki(Zrodlo& we) : we_(we), blok_(64 * 1024) {}

  enum class Stan {
    kWiadomosc,    // a message, in `tresc`
    kZaDuza,       // a message over the bound, read past; its length in `dlugosc`
    kZlyNaglowek,  // a header without a length, dropped
    kKoniec,       // the stream ended, or a read failed
  };
  Stan nastepna(std::string& tresc, std::uint64_t& dlugosc);

  // Whether bytes that came are not taken yet: more messages came while
  // the last one was at work.
  bool czeka() const { return poz_ < kon_; }

  // A message's frame: its header, then its bytes.
  static std::string ramka(std::string_view tresc);

 private:
  // The next byte; -1 at the stream's end.
  int znak();
  // Up to `n` bytes into `dokad`: from what came, else from one read.
  std::size_t wez(char* dokad, std::size_t n);
  // The next header line, without its line end; false at the stream's end.
  bool naglowek(std::string& linia);

  Zrodlo& we_;
  std::vector<char> blok_;
  std::size_t poz_ = 0, kon_ = 0;  // what came and is not taken yet
};

}  // namespace lsp

#endif  // NPC_CHECK_LSP_RAMKI_H_
