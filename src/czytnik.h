// Czytnik: reads one file line by line, as bytes, whatever the line length.
//
// A line feed ends a line and is not part of it; one carriage return right
// before that line feed is dropped too. A last line without a line feed is
// still read, and a line feed at the very end yields no extra empty line.
// A line is cut at its first NUL byte. Every other byte, 0x1A and 0x80..0xFF
// among them, is an ordinary byte: the file is read in binary, never in the
// platform's text mode.
//
// A UTF-8 byte order mark (EF BB BF) at the very start of a file is not
// part of its first line. A file that starts with a UTF-16 byte order mark
// (FF FE or FE FF) cannot be read as single bytes and is not opened.
//
// Memory is one fixed block plus the longest used part of a line that spans
// blocks; it grows neither with the size of the file nor with the bytes
// after a NUL. One Czytnik may read many files in turn, keeping its buffers.

#ifndef NPC_CHECK_CZYTNIK_H_
#define NPC_CHECK_CZYTNIK_H_

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class Czytnik {
 public:
  Czytnik();
  ~Czytnik();
  Czytnik(const Czytnik&) = delete;
  Czytnik& operator=(const Czytnik&) = delete;

  // Opens `sciezka` for reading, closing any file open before. False when it
  // is not a regular file, cannot be opened or read at all, or is UTF-16;
  // nothing is open then.
  bool otworz(const char* sciezka);

  // Gives the next line in `linia`, valid until the next call; false at the
  // end of the file (or on a read error), and when no file is open.
  bool czytaj(std::string_view& linia);

  // Closes the file, if one is open.
  void zamknij();

  // The size of the block a file is read in.
  static constexpr std::size_t kRozmiarBloku = 64 * 1024;

  // Reads `dane` as if it were a file's contents, in blocks of the given
  // size; `dane` must outlive the reading. False, as for a file, when `dane`
  // starts as UTF-16. For tests and fuzzing.
  bool otworz_pamiec(std::string_view dane, std::size_t rozmiar_bloku = kRozmiarBloku);

 private:
  bool doladuj();
  bool czytaj_dalej(std::string_view& linia);
  std::string_view utnij(const char* p, std::size_t n, bool moze_nul) const;

  std::FILE* plik = nullptr;
  std::vector<char> blok;
  std::size_t poz = 0;  // next unread byte in blok
  std::size_t kon = 0;  // one past the last valid byte in blok
  bool koniec = true;   // nothing more to load into blok
  bool blok_ma_nul = false;
  std::string_view pamiec;
  std::string skladana;  // a line that spans blocks
};

#endif  // NPC_CHECK_CZYTNIK_H_
