// pozycje: places in a line as the editor counts them. A line's text is
// its bytes read as UTF-8 when the file is valid UTF-8, else as CP1250
// (what Polish Windows editors save); the editor counts a line's
// characters in UTF-16 code units unless it agreed to UTF-8 bytes.

#ifndef NPC_CHECK_LSP_POZYCJE_H_
#define NPC_CHECK_LSP_POZYCJE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace lsp {

enum class Jednostki { kUtf16, kUtf8 };

// The column, in `j`, of the byte `bajt` of `linia`, read as CP1250 when
// `cp1250`, else as UTF-8 (a byte that starts no UTF-8 character counts as
// one character).
std::size_t kolumna(std::string_view linia, std::size_t bajt, bool cp1250, Jednostki j);

// The byte of `linia`, UTF-8 text, at the column `kolumna` in `j`; the
// line's end when the column is past it, and the start of a character a
// column falls inside.
std::size_t bajt(std::string_view linia, std::size_t kolumna, Jednostki j);

// CP1250 text as UTF-8.
std::string z_cp1250(std::string_view t);
// UTF-8 text as CP1250, into `w`: a character CP1250 has no byte for, or a
// byte that starts none, stays as its bytes, which name no CP1250 text
// that a file could hold.
void do_cp1250(std::string_view t, std::string& w);

}  // namespace lsp

#endif  // NPC_CHECK_LSP_POZYCJE_H_
