// The reading the benchmark's baselines share: each named file opened,
// read with read(2) into one reused 64 KiB buffer, its line feeds counted
// with memchr, and closed.

#ifndef NPC_CHECK_BENCH_CZYTANIE_H_
#define NPC_CHECK_BENCH_CZYTANIE_H_

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

// Reads the files named by argv[od] .. argv[argc - 1]; the number of line
// feeds in them.
inline unsigned long long CzytajPliki(int argc, char** argv, int od) {
  std::vector<char> blok(64 * 1024);
  unsigned long long linie = 0;
  for (int i = od; i < argc; ++i) {
    const int fd = open(argv[i], O_RDONLY);
    if (fd < 0) continue;
    ssize_t n;
    while ((n = read(fd, blok.data(), blok.size())) > 0) {
      const char* p = blok.data();
      const char* koniec = p + n;
      while ((p = static_cast<const char*>(std::memchr(p, '\n', koniec - p))) != nullptr) {
        ++linie;
        ++p;
      }
    }
    close(fd);
  }
  return linie;
}

#endif  // NPC_CHECK_BENCH_CZYTANIE_H_
