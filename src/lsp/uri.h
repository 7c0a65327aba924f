// uri: a file's URI and its path, both ways, and when two paths name one
// file. Editors spell one file's URI in several ways: escapes in either
// case, or none where none is needed ("%C5%BC" and "%c5%bc" and "ż"), a
// drive letter as "C:" or "c%3A", "file:///" or "file://localhost/". Here
// every spelling of a file gives one path, and one key for it, so that
// what the editor holds and what is on disk meet as one file.
//
// Only "file:" URIs name files: any other scheme names nothing here.

#ifndef NPC_CHECK_LSP_URI_H_
#define NPC_CHECK_LSP_URI_H_

#include <string>
#include <string_view>

namespace lsp {
namespace uri {

// Whether paths that differ only in letter case name one file: on Windows
// they do.
#if defined(_WIN32)
inline constexpr bool kBezWielkosci = true;
#else
inline constexpr bool kBezWielkosci = false;
#endif

// The path a "file:" URI names, its escapes decoded, "/C:/" read as "c:/"
// (a drive letter in small letters, as VS Code spells it), an empty host
// or "localhost" as the machine itself. False for another scheme, another
// host, or an escape that decodes to a NUL byte.
bool sciezka(std::string_view u, std::string& wynik);

// The URI of an absolute path ("/..." or "c:/..."), escaped where a URI
// needs it, in capital hexadecimal digits.
std::string z_sciezki(std::string_view sciezka);

// The key of a path, equal for every spelling of one file: the path
// itself, or with `bez_wielkosci` its ASCII letters in small letters.
std::string klucz(std::string_view sciezka, bool bez_wielkosci = kBezWielkosci);

// `sciezka` below `folder` (both keys): the part after "folder/"; empty
// when it is not below it.
std::string_view wzgledna(std::string_view sciezka, std::string_view folder);

}  // namespace uri
}  // namespace lsp

#endif  // NPC_CHECK_LSP_URI_H_
