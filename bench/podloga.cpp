// podloga [--plik OUT] REPORT FILE...: the contract floor. Does what czytaj
// does to each file, then writes each message of REPORT (the tool's own
// output.txt for the same corpus) to standard output with a write(2) of its
// own, as the tool must: the least any tool with this report can cost on
// the console. With --plik, it also writes the report to OUT as the tool
// must keep it: OUT emptied first, then the same bytes in 64 KiB writes.

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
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
  int arg = 1;
  const char* plik = nullptr;
  if (arg + 1 < argc && std::strcmp(argv[arg], "--plik") == 0) {
    plik = argv[arg + 1];
    arg += 2;
  }
  if (arg >= argc) return 2;
  // The report's messages: each later one begins with its line break.
  const std::string raport = Wczytaj(argv[arg]);
  // Found with memchr, as the least a floor may cost is the point.
  std::vector<std::pair<std::size_t, std::size_t>> wiadomosci;
  std::size_t od = 0;
  while (od < raport.size()) {
    const void* lf = raport.size() - od > 1
                         ? std::memchr(raport.data() + od + 1, '\n', raport.size() - od - 1)
                         : nullptr;
    const std::size_t koniec =
        lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - raport.data())
                      : raport.size();
    wiadomosci.emplace_back(od, koniec - od);
    od = koniec;
  }
  const int wyjscie = plik != nullptr ? open(plik, O_WRONLY | O_CREAT | O_TRUNC, 0666) : -1;
  if (plik != nullptr && wyjscie < 0) return 1;

  const unsigned long long linie = CzytajPliki(argc, argv, arg + 1);
  std::size_t do_pliku = 0;  // the report's bytes gathered since the last file write
  for (const auto& [start, dlugosc] : wiadomosci) {
    if (write(STDOUT_FILENO, raport.data() + start, dlugosc) < 0) return 1;
    if (wyjscie < 0) continue;
    if (do_pliku + dlugosc > 64 * 1024) {
      if (write(wyjscie, raport.data() + start - do_pliku, do_pliku) < 0) return 1;
      do_pliku = 0;
    }
    do_pliku += dlugosc;
  }
  if (wyjscie >= 0) {
    if (write(wyjscie, raport.data() + raport.size() - do_pliku, do_pliku) < 0) return 1;
    close(wyjscie);
  }
  // The count is used, so that the reading cannot be left out.
  return linie == ~0ull ? 3 : 0;
}
