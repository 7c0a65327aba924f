// WPamieci: text the editor holds, as a Czytnik's Zrodlo, so that a
// buffer is read by the tool's own reader and rules, as a file would be.

#ifndef NPC_CHECK_LSP_W_PAMIECI_H_
#define NPC_CHECK_LSP_W_PAMIECI_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "blad.h"
#include "zrodlo.h"

namespace lsp {

class WPamieci : public Zrodlo {
 public:
  // `tekst` must outlive it.
  explicit WPamieci(std::string_view tekst) : tekst_(tekst) {}

  std::ptrdiff_t czytaj(char* dokad, std::size_t n, Blad&) override {
    const std::size_t ile = std::min(n, tekst_.size() - poz_);
    if (ile > 0) std::memcpy(dokad, tekst_.data() + poz_, ile);
    poz_ += ile;
    return static_cast<std::ptrdiff_t>(ile);
  }
  bool przewin(Blad&) override {
    poz_ = 0;
    return true;
  }

 private:
  std::string_view tekst_;
  std::size_t poz_ = 0;
};

}  // namespace lsp

#endif  // NPC_CHECK_LSP_W_PAMIECI_H_
