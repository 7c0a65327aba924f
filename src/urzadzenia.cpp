// urzadzenia: the names Windows keeps for devices.

#include "urzadzenia.h"

#include <cstddef>
#include <cstring>

namespace {

// Judges a path by its text alone: its last part is cut to the stem, put in capitals in a small
// buffer and compared with the fixed names.
unsigned char wielka(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

}  // namespace

bool nazwa_urzadzenia(std::string_view sciezka) {
  const std::size_t ukosnik = sciezka.find_last_of("/\\");
  const std::string_view nazwa =
      ukosnik == std::string_view::npos ? sciezka : sciezka.substr(ukosnik + 1);
  // First the stem ends at a dot or colon, then its trailing spaces go: "nul .txt" gives 4, then
  // 3.
  std::size_t n = 0;
  while (n < nazwa.size() && nazwa[n] != '.' && nazwa[n] != ':') ++n;
  while (n > 0 && nazwa[n - 1] == ' ') --n;
  unsigned char r[8];
  // Keeps the copy inside r; an empty stem ends here too.
  if (n < 3 || n > sizeof(r)) return false;
  for (std::size_t i = 0; i < n; ++i) r[i] = wielka(static_cast<unsigned char>(nazwa[i]));
  const auto to = [&](const char* wzor) {
    // Equal lengths first, so memcmp stays within both.
    return std::strlen(wzor) == n && std::memcmp(r, wzor, n) == 0;
  };
  if (n == 3) return to("CON") || to("PRN") || to("AUX") || to("NUL");
  if (n == 4 && (std::memcmp(r, "COM", 3) == 0 || std::memcmp(r, "LPT", 3) == 0)) {
    return (r[3] >= '0' && r[3] <= '9') || r[3] == 0xB9 || r[3] == 0xB2 || r[3] == 0xB3;
  }
  return to("CONIN$") || to("CONOUT$");
}
