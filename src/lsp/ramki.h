// Ramki: the Language Server Protocol's framing, read from a byte stream:
// header lines ("Content-Length: 42", each ended by CR LF or LF), an empty
// line, then that many bytes of the message.
//
// Whatever arrives, memory stays bounded: a header line is kept to
// kNajdluzszyNaglowek bytes, a message to kNajwiekszaWiadomosc, and a
// longer message is read past and dropped (kZaDuza), its size told. A
// header without a length, or with one that is not a number, is dropped
// (kZlyNaglowek) and the reading goes on at the next header. A length that
// claims more than arrives takes the bytes that come next, and ends with
// the stream.

#ifndef NPC_CHECK_LSP_RAMKI_H_
#define NPC_CHECK_LSP_RAMKI_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace lsp {

class Ramki {
 public:
  static constexpr std::size_t kNajdluzszyNaglowek = 4096;
  static constexpr std::uint64_t kNajwiekszaWiadomosc = std::uint64_t{64} << 20;

  // Reads from `we`, in binary, which must outlive it.
  explicit Ramki(std::FILE* we) : we_(we) {}

  enum class Stan {
    kWiadomosc,    // a message, in `tresc`
    kZaDuza,       // a message over the bound, read past; its length in `dlugosc`
    kZlyNaglowek,  // a header without a length, dropped
    kKoniec,       // the stream ended
  };
  Stan nastepna(std::string& tresc, std::uint64_t& dlugosc);

 private:
  // The next header line, without its line end, at most
  // kNajdluzszyNaglowek bytes of it; false at the stream's end.
  bool naglowek(std::string& linia);

  std::FILE* we_;
};

}  // namespace lsp

#endif  // NPC_CHECK_LSP_RAMKI_H_
