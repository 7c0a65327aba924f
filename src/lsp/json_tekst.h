// json_tekst: JSON text written straight into a string, for the messages
// the editor server sends most (a file's findings), where building the
// JSON library's objects first would cost more than the check. What it
// writes is always valid JSON: a string's control characters escaped, and
// bytes that are not valid UTF-8 written as U+FFFD.

#ifndef NPC_CHECK_LSP_JSON_TEKST_H_
#define NPC_CHECK_LSP_JSON_TEKST_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace lsp {

// `t` as a JSON string, quotes and all, appended to `w`.
void dopisz_napis(std::string& w, std::string_view t);
// `t` as a JSON string, quotes and all.
std::string jako_napis(std::string_view t);
// `n` as a JSON number, appended to `w`.
void dopisz_liczbe(std::string& w, std::int64_t n);

}  // namespace lsp

#endif  // NPC_CHECK_LSP_JSON_TEKST_H_
