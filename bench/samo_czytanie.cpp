// samo_czytanie FILE...: the benchmark's baseline. Opens each file, reads it
// into one reused buffer and counts its line feeds: the reading npc-check
// cannot avoid, with none of its checking. Prints the count.

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  std::vector<char> blok(64 * 1024);
  unsigned long long linie = 0;
  for (int i = 1; i < argc; ++i) {
    std::FILE* f = std::fopen(argv[i], "rb");
    if (f == nullptr) continue;
    std::setvbuf(f, nullptr, _IONBF, 0);
    std::size_t n;
    while ((n = std::fread(blok.data(), 1, blok.size(), f)) > 0) {
      linie += static_cast<unsigned long long>(std::count(blok.data(), blok.data() + n, '\n'));
    }
    std::fclose(f);
  }
  std::printf("%llu\n", linie);
  return 0;
}
