// The operations with a faster spelling on some compilers give the same
// results whichever spelling is built: this suite runs on the usual build,
// on the portable one (the standard C++ twins) and on Windows.

#include "cechy.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(Cechy, LowestBitOfEveryPlace) {
  for (unsigned i = 0; i < 64; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    EXPECT_EQ(cechy::najnizszy_bit(bit), i);
    // Higher bits do not change it.
    EXPECT_EQ(cechy::najnizszy_bit(bit | (std::uint64_t{1} << 63)), i);
    EXPECT_EQ(cechy::najnizszy_bit(~std::uint64_t{0} << i), i);
  }
}

TEST(Cechy, ProductOfSixtyFourBitNumbers) {
  struct Wiersz {
    std::uint64_t a, b, niskie, wysokie;
  };
  const Wiersz wiersze[] = {
      {0, 0xffffffffffffffffull, 0, 0},
      {1, 0x8000000000000000ull, 0x8000000000000000ull, 0},
      {2, 0x8000000000000000ull, 0, 1},
      {0xffffffffffffffffull, 0xffffffffffffffffull, 1, 0xfffffffffffffffeull},
      {0xffffffffffffffffull, 0xfffffffffffffffeull, 2, 0xfffffffffffffffdull},
      // Carries between the 32-bit halves of the portable twin.
      {0x00000000ffffffffull, 0x00000000ffffffffull, 0xfffffffe00000001ull, 0},
      {0x0000000100000000ull, 0x0000000100000000ull, 0, 1},
      {0x0123456789abcdefull, 0xfedcba9876543210ull, 0x2236d88fe5618cf0ull, 0x0121fa00ad77d742ull},
  };
  for (const Wiersz& w : wiersze) {
    std::uint64_t wysokie = 0;
    EXPECT_EQ(cechy::iloczyn128(w.a, w.b, wysokie), w.niskie) << w.a << " * " << w.b;
    EXPECT_EQ(wysokie, w.wysokie) << w.a << " * " << w.b;
  }
}

TEST(Cechy, FunnelShiftAtEveryPlace) {
  const std::uint64_t niskie = 0x0123456789abcdefull, wysokie = 0xfedcba9876543210ull;
  EXPECT_EQ(cechy::przesun128(niskie, wysokie, 0), niskie);
  for (unsigned s = 1; s < 64; ++s) {
    EXPECT_EQ(cechy::przesun128(niskie, wysokie, s), (niskie >> s) | (wysokie << (64 - s))) << s;
  }
}

}  // namespace
