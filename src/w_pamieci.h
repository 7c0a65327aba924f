// WPamieci: text in memory as a Czytnik's Zrodlo, read as a file is: a
// buffer the editor holds goes through the tool's own reader and rules.
// It reads `blok` bytes at most at a time, and goes back to the start.

#ifndef NPC_CHECK_W_PAMIECI_H_
#define NPC_CHECK_W_PAMIECI_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string_view>

#include "blad.h"
#include "zrodlo.h"

class WPamieci : public Zrodlo {
 public:
  // `tekst` must outlive it.
  explicit WPamieci(std::string_view tekst,
                    std::size_t blok = std::numeric_limits<std::size_t>::max())
      : tekst_(tekst), blok_(blok > 0 ? blok : 1) {}

  std::ptrdiff_t czytaj(char* dokad, std::size_t n, Blad&) override {
    const std::size_t ile = std::min({n, blok_, tekst_.size() - poz_});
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
  std::size_t blok_;
  std::size_t poz_ = 0;
};

#endif  // NPC_CHECK_W_PAMIECI_H_
