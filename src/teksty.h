// teksty: every word the tool says on standard error and in its prompts, in
// English and in Polish, side by side. The report's own messages are not
// here: they are Polish without diacritics whatever the user's language
// (komunikaty.h).
//
// A text's places are "{1}", "{2}", ... and both languages have the same
// ones; Polish is written with its letters, in UTF-8, and wyloz takes them
// off for a user whose character set cannot show them. Counted words have
// their forms: English one and many, Polish one, a few (2-4, 22-24, ...,
// but not 12-14) and many.

#ifndef NPC_CHECK_TEKSTY_H_
#define NPC_CHECK_TEKSTY_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "jezyk.h"

namespace teksty {

enum class Tekst : unsigned char {
  // The reasons (blad::Powod), and the system's own words after one.
  kBrakPliku,
  kFolder,
  kNieZwykly,
  kNazwaUrzadzenia,
  kDowiazanie,
  kInneNazwy,
  kBrakDostepu,
  kUtf16,
  kOdczyt,
  kZapis,
  kBrakMiejsca,
  kLimitRozmiaru,
  kZerwanyPotok,
  kBrakPamieci,
  kZmieniony,
  kDlugaNazwa,
  kPrzerwany,
  kZajety,
  kToListaKomend,
  kToListaNpc,
  kToBledy,
  kMozeBledy,
  kToWyjscie,
  kToRaport,
  kNieznanyBlad,
  kBladWindows,
  kZOpisem,
  // Diagnostics.
  kNiePrzeczytany,
  kCzytaniePrzerwane,
  kRaportNieutworzony,
  kRaportZostal,
  kRaportPrzerwany,
  kWyjsciePrzerwane,
  kPrawieNaglowek,
  kZlyFolder,
  kGdzieUruchomic,
  kArgumenty,
  kBezPodpowiedzi,
  kZamknijOkno,
  // Hints.
  kNieznana,
  kNieznanaGdzies,
  kPropozycja,
  kInneKodowanie,
  kInneSkladanie,
  kCoNajmniej,
  kBezPropozycji,
  kWiecejNieznanych,
  kNiepoliczone,
  // The editor server's findings, each on its place in a file.
  kEdytorNieznana,
  kEdytorPrawieNaglowek,
  kEdytorNieNaLiscie,
  kEdytorZnana,
  kEdytorZmienNa,
  kEdytorDodaj,
  kEdytorZaDuza,
  kEdytorBrakPamieci,
  // Help.
  kPomoc,
  kPomocNieWypisana,
  kIle  // not a text: how many there are
};

enum class Odmiana : unsigned char {
  kLinie,          // "3 lines" of a name
  kPliki,          // "in 3 files"
  kBezPropozycji,  // "for 3 unknown commands"
  kWiecejNazw,     // "3 more unknown commands"
  kWiecejLinii,    // "on 3 lines"
  kIle             // not a word: how many there are
};

struct Przeklad {
  const char* angielski;
  const char* polski;
};

struct Formy {
  const char* angielski[2];  // one, many
  const char* polski[3];     // one, a few, many
};

// The table, for its tests.
const Przeklad& przeklad(Tekst t);
const Formy& formy(Odmiana o);

// Polish UTF-8 text without its diacritics (ą → a, Ż → Z, ...).
std::string bez_znakow(std::string_view t);

// Text `t` in `j`, with its places filled from `wartosci` in order ("{1}" is
// the first), which are shown as they are.
std::string wyloz(Jezyk j, Tekst t, std::initializer_list<std::string_view> wartosci = {});

// `n` with its word in `j`: "3 lines", "3 linie".
std::string ile(Jezyk j, Odmiana o, std::uint64_t n);

}  // namespace teksty

#endif  // NPC_CHECK_TEKSTY_H_
