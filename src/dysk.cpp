// The part of dysk that is the same on every system; the rest is in
// dysk-posix.cpp and dysk-win32.cpp, one of which the build takes.

#include "dysk.h"

#include <cerrno>

#include "dysk-wspolne.h"

namespace dysk {
namespace wspolne {

Powod powod_errno(int numer, Powod inaczej) {
  switch (numer) {
    case ENOENT:
    case ENOTDIR:
      return Powod::kBrakPliku;
    case EISDIR:
      return Powod::kFolder;
    case EACCES:
    case EPERM:
      return Powod::kBrakDostepu;
    case ENOSPC:
      return Powod::kBrakMiejsca;
    case EFBIG:
      return Powod::kLimitRozmiaru;
    case EPIPE:
      return Powod::kZerwanyPotok;
    case ENOMEM:
      return Powod::kBrakPamieci;
    default:
      return inaczej;
  }
}

}  // namespace wspolne

Blad blad_strumienia(int numer) {
  return numer == 0 ? wspolne::bez_kodu(Powod::kZapis) : wspolne::z_errno(numer, Powod::kZapis);
}

}  // namespace dysk
