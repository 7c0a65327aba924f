// Pamiec: text from memory as a Czytnik's Zrodlo, for the tests and the
// fuzzers: read in blocks of `blok` bytes at most, and with read number
// `zawiedz` (from 1, counted over every pass; 0: none) failing as a failing
// disk's read does (kOdczyt). The first read is the opening's.

#ifndef NPC_CHECK_TESTS_PAMIEC_H_
#define NPC_CHECK_TESTS_PAMIEC_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "blad.h"
#include "zrodlo.h"

class Pamiec : public Zrodlo {
 public:
  explicit Pamiec(std::string_view dane, std::size_t blok = 64 * 1024, std::size_t zawiedz = 0)
      : dane_(dane), blok_(blok > 0 ? blok : 1), zawiedz_(zawiedz) {}

  std::ptrdiff_t czytaj(char* dokad, std::size_t n, Blad& blad) override {
    if (++odczyty_ == zawiedz_) {
      blad = Blad{Powod::kOdczyt};
      return -1;
    }
    const std::size_t ile = std::min({n, blok_, dane_.size() - poz_});
    if (ile > 0) std::memcpy(dokad, dane_.data() + poz_, ile);
    poz_ += ile;
    return static_cast<std::ptrdiff_t>(ile);
  }

  bool przewin(Blad&) override {
    poz_ = 0;
    return true;
  }

 private:
  std::string_view dane_;
  std::size_t blok_;
  std::size_t zawiedz_;
  std::size_t odczyty_ = 0;
  std::size_t poz_ = 0;
};

#endif  // NPC_CHECK_TESTS_PAMIEC_H_
