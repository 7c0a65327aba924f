// czytaj FILE...: the benchmark's plain reader. Opens each file, reads it
// with read(2) into one reused 64 KiB buffer, counts its line feeds with
// memchr and closes it: the least any tool must do to look at every byte.
// Prints the count.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  std::vector<char> blok(64 * 1024);
  unsigned long long linie = 0;
  for (int i = 1; i < argc; ++i) {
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
  std::printf("%llu\n", linie);
  return 0;
}
