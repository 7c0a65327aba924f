// Raport: the report pair. Every message goes first to standard output,
// written and flushed at once, then with the same bytes to the report file,
// which is buffered and complete once closed. Both are text-mode streams, so
// "\n" in a message becomes the platform's line ending.
//
// When the report file cannot be created, messages reach standard output
// only; nothing else changes.

#ifndef NPC_CHECK_RAPORT_H_
#define NPC_CHECK_RAPORT_H_

#include <cstdio>
#include <string_view>

class Raport {
 public:
  Raport() = default;
  ~Raport() { zamknij(); }
  Raport(const Raport&) = delete;
  Raport& operator=(const Raport&) = delete;

  // Creates or empties the report file `sciezka`.
  void otworz(const char* sciezka);

  // Writes one message to standard output and to the report file.
  void pisz(std::string_view wiadomosc);

  // Closes the report file, if it is open.
  void zamknij();

 private:
  std::FILE* plik = nullptr;
};

#endif  // NPC_CHECK_RAPORT_H_
