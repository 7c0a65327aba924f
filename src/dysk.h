// dysk: everything the tool asks of the operating system, in one place, so
// that the rest of it never asks which system it runs on.

#ifndef NPC_CHECK_DYSK_H_
#define NPC_CHECK_DYSK_H_

#include <cstdio>

namespace dysk {

// Opens `sciezka` for reading as bytes, but only if it names a regular file
// (a symbolic link to one counts). Anything else gives null: a missing file,
// a folder, a FIFO, a device, a socket, and on Windows the names the system
// keeps for devices (nul.ini, aux.ini, com1.ini, ...). Deciding this never
// blocks and never reads from what the name leads to.
std::FILE* otworz_zwykly(const char* sciezka);

// Makes the process's standard streams safe for the report: a standard
// descriptor closed at start is held by the null device, so that a file
// opened later cannot take its place; and a reader of standard output that
// goes away does not end the run.
void przygotuj_standardowe();

}  // namespace dysk

#endif  // NPC_CHECK_DYSK_H_
