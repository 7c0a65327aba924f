// dysk's own helpers, shared by its files for each system: how a system's
// error number becomes a reason. Not for the rest of the tool.

#ifndef NPC_CHECK_DYSK_WSPOLNE_H_
#define NPC_CHECK_DYSK_WSPOLNE_H_

#include <cstddef>

#include "blad.h"
#include "dysk.h"

namespace dysk {
namespace wspolne {

// The reason for a C runtime error number, on either system; `inaczej`
// for a number that has no reason of its own.
Powod powod_errno(int numer, Powod inaczej);

inline Blad z_errno(int numer, Powod inaczej = Powod::kInny) {
  return Blad{powod_errno(numer, inaczej), blad::Numeracja::kErrno, numer};
}

inline Blad bez_kodu(Powod p) {
  return Blad{p};
}

// Whether the file `ten` is one of `chronione`; its reason in `blad` when
// it is.
inline bool chroniony(const Chroniony* chronione, std::size_t ile, const Tozsamosc& ten,
                      Blad& blad) {
  for (std::size_t i = 0; i < ile; ++i) {
    if (chronione[i].plik == ten) {
      blad = bez_kodu(chronione[i].powod);
      return true;
    }
  }
  return false;
}

}  // namespace wspolne
}  // namespace dysk

#endif  // NPC_CHECK_DYSK_WSPOLNE_H_
