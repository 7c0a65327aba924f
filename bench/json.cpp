// What the editor server's JSON library alone takes to parse a message:
// the file `argv[1]` parsed `argv[2]` times. The benchmark weighs the
// server's work on the same message against it.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::ifstream f(argv[1], std::ios::binary);
  const std::string tekst((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::size_t razem = 0;
  for (int i = 0, n = std::atoi(argv[2]); i < n; ++i) {
    const nlohmann::json j = nlohmann::json::parse(tekst, nullptr, false);
    razem += j.size();
  }
  std::printf("%zu\n", razem);
  return 0;
}
