// Pamiec: text from memory as a Czytnik's Zrodlo, for the tests and the
// fuzzers: read in blocks of `blok` bytes at most, and with read number
// `zawiedz` (from 1, counted over every pass; 0: none) failing as a failing
// disk's read does (kOdczyt). The first read is the opening's.

#ifndef NPC_CHECK_TESTS_PAMIEC_H_
#define NPC_CHECK_TESTS_PAMIEC_H_

#include <cstddef>
#include <string_view>

#include "blad.h"
#include "w_pamieci.h"

class Pamiec : public WPamieci {
 public:
  explicit Pamiec(std::string_view dane, std::size_t blok = 64 * 1024, std::size_t zawiedz = 0)
      : WPamieci(dane, blok), zawiedz_(zawiedz) {}

  std::ptrdiff_t czytaj(char* dokad, std::size_t n, Blad& blad) override {
    if (++odczyty_ == zawiedz_) {
      blad = Blad{Powod::kOdczyt};
      return -1;
    }
    return WPamieci::czytaj(dokad, n, blad);
  }

 private:
  std::size_t zawiedz_;
  std::size_t odczyty_ = 0;
};

#endif  // NPC_CHECK_TESTS_PAMIEC_H_
