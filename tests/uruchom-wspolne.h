// The harness's own helpers, shared by uruchom.cpp and its file for each
// system (uruchom-posix.cpp, uruchom-win32.cpp). Not for the tests.

#ifndef NPC_CHECK_TESTS_URUCHOM_WSPOLNE_H_
#define NPC_CHECK_TESTS_URUCHOM_WSPOLNE_H_

#include <cstdio>
#include <string>

#include "uruchom.h"

namespace wspolne {

// The bytes of the file `p`; empty when it cannot be read.
std::string Czytaj(const fs::path& p);

// What a run left in `folder`: its standard error, and output.txt in the
// folder it worked in.
void ZbierzPliki(const fs::path& folder, const Opcje& o, Wynik& w);

// The folder this process keeps copies of programs in, for a user without
// root's permissions; removed at exit.
fs::path FolderProgramow();

// For each system: this process's id, `p` opened for writing bytes, and
// `p` removed with all it holds, however long the paths in it (on Windows,
// past 260 characters, as a row's long paths are).
int IdProcesu();
std::FILE* OtworzDoZapisu(const fs::path& p);
void UsunWszystko(const fs::path& p);

}  // namespace wspolne

#endif  // NPC_CHECK_TESTS_URUCHOM_WSPOLNE_H_
