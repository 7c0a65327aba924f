// brak_pamieci: the one place where memory running out is met. Work that
// allocates, where the run must go on without it, runs through `bez_bledu`:
// std::bad_alloc from it ends that work and comes back as false, a value
// its caller acts on (a file read part-way, a hint left out, a name not
// counted); nothing else in the tool catches it, and nothing throws past
// here. What the work did before memory ran out stays as it was left, so
// the work must leave its objects whole at every allocation.

#ifndef NPC_CHECK_BRAK_PAMIECI_H_
#define NPC_CHECK_BRAK_PAMIECI_H_

#include <new>

#include "blad.h"

// Runs f(); false when memory ran out in it.
template <class F>
bool bez_bledu(F&& f) noexcept {
  try {
    f();
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// The same, with the reason in `blad` (Powod::kBrakPamieci).
template <class F>
bool bez_bledu(F&& f, Blad& blad) noexcept {
  if (bez_bledu(f)) return true;
  blad = Blad{Powod::kBrakPamieci};
  return false;
}

#endif  // NPC_CHECK_BRAK_PAMIECI_H_
