// szybko/odleglosc: the edits between two names (edycje::odleglosc) a row
// of the table at a time, eight cells in one register, where the compiler
// offers SSE2: the fast twin of edycje::po_komorce, which the tests check
// it against, every byte value at every position of its row.

#ifndef NPC_CHECK_SZYBKO_ODLEGLOSC_H_
#define NPC_CHECK_SZYBKO_ODLEGLOSC_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace szybko {

// The longest name, in bytes, whose edits go a row at a time.
inline constexpr std::size_t kNajdluzszaWierszami = 128;

// edycje::po_komorce(a, b, limit) in `wynik`, and the cells it filled
// added to `komorki`, when this build can take a row at a time for these
// names and this limit: a limit of up to 3, names of 1 to
// kNajdluzszaWierszami bytes. False, with nothing done, when it cannot.
bool odleglosc_wierszami(std::string_view a, std::string_view b, std::size_t limit,
                         std::size_t& wynik, std::uint64_t& komorki);

}  // namespace szybko

#endif  // NPC_CHECK_SZYBKO_ODLEGLOSC_H_
