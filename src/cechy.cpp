// cechy: what the compiler and the processor offer, asked once.

#include "cechy.h"

namespace cechy {

namespace {

bool zapytaj() {
#if defined(NPC_CHECK_AVX2) && defined(NPC_CHECK_GNU)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
         __builtin_cpu_supports("bmi2");
#elif defined(NPC_CHECK_AVX2)
  int r[4];
  __cpuid(r, 0);
  if (r[0] < 7) return false;
  __cpuid(r, 1);
  const bool osxsave = (r[2] & (1 << 27)) != 0, avx = (r[2] & (1 << 28)) != 0;
  // The system saves the vector registers: XMM and YMM state in XCR0.
  if (!osxsave || !avx || (_xgetbv(0) & 6) != 6) return false;
  __cpuidex(r, 7, 0);
  const int avx2 = 1 << 5, bmi1 = 1 << 3, bmi2 = 1 << 8;
  return (r[1] & (avx2 | bmi1 | bmi2)) == (avx2 | bmi1 | bmi2);
#else
  return false;
#endif
}

}  // namespace

bool avx2() {
  static const bool tak = zapytaj();
  return tak;
}

}  // namespace cechy
