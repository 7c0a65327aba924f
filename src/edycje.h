// edycje: how many edits (insert, delete, replace, swap of neighbours) one
// name is from another, up to a limit, and how far a name may be from
// what a hint suggests for it. The table of edits is filled a cell at a
// time here (po_komorce); szybko/odleglosc.h fills it a row at a time where
// the build can, and odleglosc takes that where it may.

#ifndef NPC_CHECK_EDYCJE_H_
#define NPC_CHECK_EDYCJE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace edycje {

// The longest name compared, in bytes: longer names are compared by their
// first kNajdluzsza bytes.
inline constexpr std::size_t kNajdluzsza = 128;

// Up to how many edits a name of `n` bytes may be from what it suggests.
inline std::size_t prog(std::size_t n) {
  return n <= 4 ? 1 : n <= 8 ? 2 : 3;
}

// The edits from a to b, or more than `limit` when it is more. Adds to
// `komorki` the cells of the table it filled.
std::size_t odleglosc(std::string_view a, std::string_view b, std::size_t limit,
                      std::uint64_t* komorki = nullptr);

// The same, a cell of the table at a time, as on a processor without
// vectors.
std::size_t po_komorce(std::string_view a, std::string_view b, std::size_t limit,
                       std::uint64_t* komorki = nullptr);

}  // namespace edycje

#endif  // NPC_CHECK_EDYCJE_H_
