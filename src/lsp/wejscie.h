// wejscie: the server's standard input as a Zrodlo, in binary: a read
// gives what has come, as soon as something has, without waiting for a
// whole block. Each system has its file (wejscie-posix.cpp, -win32.cpp).

#ifndef NPC_CHECK_LSP_WEJSCIE_H_
#define NPC_CHECK_LSP_WEJSCIE_H_

#include "zrodlo.h"

namespace lsp {

class StandardoweWejscie : public Zrodlo {
 public:
  StandardoweWejscie();
  std::ptrdiff_t czytaj(char* dokad, std::size_t n, Blad& blad) override;
  // Standard input is read once, in order.
  bool przewin(Blad& blad) override;
};

}  // namespace lsp

#endif  // NPC_CHECK_LSP_WEJSCIE_H_
