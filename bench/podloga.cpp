// podloga REPORT FILE...: the contract floor. Does what czytaj does to each
// file, then writes each message of REPORT (the tool's own output.txt for
// the same corpus) to standard output with a write(2) of its own, as the
// tool must: the least any tool with this report can cost.

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "czytanie.h"

namespace {

std::string Wczytaj(const char* sciezka) {
  std::string s;
  const int fd = open(sciezka, O_RDONLY);
  if (fd < 0) return s;
  char bufor[65536];
  ssize_t n;
  while ((n = read(fd, bufor, sizeof(bufor))) > 0) s.append(bufor, static_cast<std::size_t>(n));
  close(fd);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  // The report's messages: each later one begins with its line break.
  const std::string raport = Wczytaj(argv[1]);
  std::vector<std::pair<std::size_t, std::size_t>> wiadomosci;
  std::size_t od = 0;
  for (std::size_t i = 1; i <= raport.size(); ++i) {
    if (i == raport.size() || raport[i] == '\n') {
      wiadomosci.emplace_back(od, i - od);
      od = i;
    }
  }

  const unsigned long long linie = CzytajPliki(argc, argv, 2);
  for (const auto& [start, dlugosc] : wiadomosci) {
    if (write(STDOUT_FILENO, raport.data() + start, dlugosc) < 0) return 1;
  }
  // The count is used, so that the reading cannot be left out.
  return linie == ~0ull ? 3 : 0;
}
