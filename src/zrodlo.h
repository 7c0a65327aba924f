// Zrodlo: where a Czytnik's bytes come from. The tool reads files
// (dysk::Wejscie); the tests and the fuzzers give it text from memory, in
// blocks of any size and with reads that fail where they choose, through
// this same door, so that the reader has no path of its own for them.

#ifndef NPC_CHECK_ZRODLO_H_
#define NPC_CHECK_ZRODLO_H_

#include <cstddef>

#include "blad.h"

class Zrodlo {
 public:
  virtual ~Zrodlo() = default;
  // Reads up to `n` bytes into `dokad`: how many, 0 at the end; -1 on a
  // failed read, with the reason.
  virtual std::ptrdiff_t czytaj(char* dokad, std::size_t n, Blad& blad) = 0;
  // Back to the first byte, to read it all again. False, with the reason,
  // when that fails.
  virtual bool przewin(Blad& blad) = 0;
};

#endif  // NPC_CHECK_ZRODLO_H_
