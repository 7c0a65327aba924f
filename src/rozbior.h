// Rozbior: many dialogue lines split in one scan, as reguly::rozbierz
// splits each, for the part of an NPC file where nearly every line is one.
//
// It is given whole lines as they stand in a block of the file
// (Czytnik::linie): each ends in its line feed, a CR before which is not
// part of the line; none holds a NUL byte; slowa::kZapas bytes past the
// last may be read. It gives them back split, in batches of up to kPartia
// lines that rozbierz would split, in order: each one's key and command
// (views into the text) and its number among the lines, from 0.
//
// The text is read 64 bytes at a time into three bit masks (line feeds,
// "=", and "=" or space). A line's split is then three lookups of the next
// set bit, with no call and no branch that a dialogue's mix of lengths
// would mispredict; and a batch's commands can then be looked up in one
// tight loop. The masks of a block take 24 KB, kept from one text to the
// next.

#ifndef NPC_CHECK_ROZBIOR_H_
#define NPC_CHECK_ROZBIOR_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class Rozbior {
 public:
  static constexpr std::size_t kPartia = 128;

  // Starts on `tekst`, as above, which must stay valid while it is split.
  void zacznij(std::string_view tekst);

  // Splits the next lines, until kPartia of them have a command or the
  // text ends: how many of them had one, 0 at the end of the text.
  std::size_t dalej();

  // Of the last batch, line i's command, key and number.
  const std::string_view* komendy() const { return komendy_; }
  std::string_view klucz(std::size_t i) const { return klucze_[i]; }
  std::size_t numer(std::size_t i) const { return numery_[i]; }

  // How many lines, with a command or not, have been gone past so far.
  std::size_t linii() const { return linii_; }

 private:
  void oznacz();

  const char* tekst_ = nullptr;
  std::size_t dlugosc_ = 0;
  std::size_t nastepna_ = 0;  // where the next line starts
  std::size_t linii_ = 0;
  std::vector<std::uint64_t> maski_;
  std::size_t slow_ = 0;  // the words of each mask
  std::string_view komendy_[kPartia];
  std::string_view klucze_[kPartia];
  std::size_t numery_[kPartia];
};

#endif  // NPC_CHECK_ROZBIOR_H_
