// czytaj FILE...: the benchmark's plain reader (see czytanie.h): the least
// any tool must do to look at every byte. Prints the count of line feeds.

#include <cstdio>

#include "czytanie.h"

int main(int argc, char** argv) {
  std::printf("%llu\n", CzytajPliki(argc, argv, 1));
  return 0;
}
