// teksty: the tool's words, in English and Polish.

#include "teksty.h"

#include <cstring>

namespace teksty {

namespace {

// Holds each message of the tool as an English and Polish pair and builds the finished sentence
// for a given language. wyloz and ile are the two ways to a finished text: the first picks a pair
// by Tekst, the second a counted phrase by Odmiana and number, and both pass the patterns to
// w_jezyku, which chooses one and has wypelnij put the values in its numbered places. The result
// of ile is itself a string that can be handed to wyloz as a value, which is how a count lands
// inside a message. The tables are constant and are indexed straight by the enum's value, so their
// order is part of the code. Both patterns of a pair get the same values, so {1} has to mean the
// same thing in each, though the places may stand in a different order.
constexpr Przeklad kTeksty[] = {
    // kBrakPliku
    {"no such file", "nie ma takiego pliku"},
    // kFolder
    {"it is a folder", "to folder"},
    // kNieZwykly
    {"it is not a regular file (a FIFO, device or socket)",
     "to nie zwykły plik (FIFO, urządzenie lub gniazdo)"},
    // kNazwaUrzadzenia
    {"Windows keeps this name for a device", "Windows zastrzega tę nazwę dla urządzenia"},
    // kDowiazanie
    {"it is a symbolic link", "to dowiązanie symboliczne"},
    // kInneNazwy
    {"it is a hard link: the same file has another name too",
     "to dowiązanie twarde: ten sam plik ma też inną nazwę"},
    // kBrakDostepu
    {"permission denied", "brak dostępu"},
    // kUtf16
    {"it is UTF-16 text; save it as ANSI or UTF-8",
     "to tekst UTF-16; zapisz go jako ANSI lub UTF-8"},
    // kOdczyt
    {"read error", "błąd odczytu"},
    // kZapis
    {"write error", "błąd zapisu"},
    // kBrakMiejsca
    {"no space left on the disk", "brak miejsca na dysku"},
    // kLimitRozmiaru
    {"the file size limit was reached", "osiągnięto limit rozmiaru pliku"},
    // kZerwanyPotok
    {"its reader has gone", "nikt go już nie czyta"},
    // kBrakPamieci
    {"out of memory", "brak pamięci"},
    // kZmieniony
    {"it changed while it was read", "zmienił się w trakcie czytania"},
    // kDlugaNazwa
    {"the name is longer than any system allows", "nazwa jest dłuższa, niż pozwala każdy system"},
    // kPrzerwany
    {"the run was interrupted", "przebieg został przerwany"},
    // kZajety
    {"another run (or another program) is writing it",
     "zapisuje go inny przebieg (lub inny program)"},
    // kToListaKomend
    {"it is komendy.txt too, which the run reads", "to także komendy.txt, który przebieg czyta"},
    // kToListaNpc
    {"it is npc/lista.ini too, which the run reads",
     "to także npc/lista.ini, który przebieg czyta"},
    // kToBledy
    {"it is where standard error goes too", "tam trafia też standardowe wyjście błędów"},
    // kMozeBledy
    {"it is empty, and standard error goes to a file the system will not name, which may be it",
     "jest pusty, a standardowe wyjście błędów trafia do pliku, którego system nie wskaże, a "
     "może to być on"},
    // kToWyjscie
    {"it is where standard output goes too", "tam trafia też standardowe wyjście"},
    // kToRaport
    {"it is the report file, output.txt, which the run writes",
     "to plik raportu, output.txt, który przebieg zapisuje"},
    // kNieznanyBlad
    {"unknown error", "nieznany błąd"},
    // kBladWindows
    {"Windows error {1}", "błąd systemu Windows {1}"},
    // kZOpisem: a reason, and the system's own words for it
    {"{1} ({2})", "{1} ({2})"},
    // kNiePrzeczytany: the file, the reason
    {"{1}: cannot be read: {2}", "{1}: nie można go odczytać: {2}"},
    // kCzytaniePrzerwane: the file, the reason
    {"{1}: reading stopped part-way: {2}; the rest of it was not read",
     "{1}: czytanie przerwane w połowie: {2}; reszty nie przeczytano"},
    // kRaportNieutworzony: the reason
    {"output.txt: cannot be created or emptied: {1}; the report is on standard output only",
     "output.txt: nie można go utworzyć ani opróżnić: {1}; raport jest tylko na standardowym "
     "wyjściu"},
    // kRaportZostal
    {"; it is left as it was", "; plik zostaje taki, jaki był"},
    // kRaportPrzerwany: the reason
    {"output.txt: writing failed: {1}; it holds only the start of the report",
     "output.txt: zapis się nie udał: {1}; plik ma tylko początek raportu"},
    // kWyjsciePrzerwane: the reason
    {"standard output: writing failed: {1}; the rest of the report is in output.txt only",
     "standardowe wyjście: zapis się nie udał: {1}; reszta raportu jest tylko w output.txt"},
    // kPrawieNaglowek: the file, the line's number, the line quoted
    {"{1}:{2}: {3} is not \"[dialog]\"; the file's dialogue was not checked",
     "{1}:{2}: {3} to nie \"[dialog]\"; dialogi pliku nie zostały sprawdzone"},
    // kZlyFolder: the folder, what follows
    {"this run was in {1}; {2}", "uruchomiono w {1}; {2}"},
    // kGdzieUruchomic: the NPC folder as the system writes it
    {"run npc-check in the game's data folder, the one holding komendy.txt and {1}",
     "uruchom npc-check w folderze danych gry, tym z komendy.txt i {1}"},
    // kArgumenty: the version
    {"npc-check {1} takes no arguments and ignores them; run it in the game's data folder, as "
     "npc-check --help says",
     "npc-check {1} nie przyjmuje argumentów i pomija je; uruchom go w folderze danych gry, jak "
     "mówi npc-check --help"},
    // kBezPodpowiedzi
    {"npc-check: the hints were dropped: out of memory",
     "npc-check: podpowiedzi pominięto: brak pamięci"},
    // kZamknijOkno
    {"Press Enter to close this window; the report is also in output.txt.",
     "Naciśnij Enter, aby zamknąć to okno; raport jest też w output.txt."},
    // kNieznana: the file, the line, the name quoted, its lines, its files
    {"{1}:{2}: unknown command {3} ({4} in {5})", "{1}:{2}: nieznana komenda {3} ({4} w {5})"},
    // kNieznanaGdzies: the name quoted, its lines, its files
    {"unknown command {1} ({2} in {3}; where it was first met was not kept)",
     "nieznana komenda {1} ({2} w {3}; gdzie pojawiła się pierwszy raz, nie zapamiętano)"},
    // kPropozycja: the known command quoted
    {"; did you mean {1}?", "; czy chodziło o {1}?"},
    // kInneKodowanie: the known command quoted
    {"; did you mean {1}? It reads the same, saved in another encoding (UTF-8 or CP1250)",
     "; czy chodziło o {1}? Wygląda tak samo, zapisana w innym kodowaniu (UTF-8 lub CP1250)"},
    // kInneSkladanie: the known command quoted
    {"; did you mean {1}? It reads the same, its letters composed differently",
     "; czy chodziło o {1}? Wygląda tak samo, jej litery są inaczej złożone"},
    // kCoNajmniej: a count
    {"at least {1}", "co najmniej {1}"},
    // kBezPropozycji: how many names
    {"no suggestion for {1}: the command list is too large to compare with all of it",
     "brak propozycji dla {1}: lista komend jest zbyt duża, by porównać je z całą"},
    // kWiecejNieznanych: how many more names, on how many lines
    {"{1} {2}; the report lists every one", "{1} {2}; raport wymienia każdą"},
    // kNiepoliczone: what the names not shown are
    {"{1} (too many to count one by one)", "{1} (zbyt wiele, by liczyć każdą osobno)"},
    // kEdytorNieznana: the name quoted
    {"unknown command {1}", "nieznana komenda {1}"},
    // kEdytorPrawieNaglowek: the line quoted
    {"{1} is not \"[dialog]\"; the file's dialogue is not checked",
     "{1} to nie \"[dialog]\"; dialogi pliku nie są sprawdzane"},
    // kEdytorNieNaLiscie: the list's path
    {"{1} does not name this file: npc-check does not check it, the editor does",
     "{1} nie wymienia tego pliku: npc-check go nie sprawdza, edytor tak"},
    // kEdytorZnana: the name quoted
    {"{1} is in the command list", "{1} jest na liście komend"},
    // kEdytorZmienNa: the known command quoted
    {"Change to {1}", "Zmień na {1}"},
    // kEdytorDodaj: the name quoted, the list
    {"Add {1} to {2}", "Dodaj {1} do {2}"},
    // kEdytorZaDuza: the message's bytes, the bound in MiB
    {"npc-check: a message of {1} bytes was refused: it is over the bound of {2} MiB",
     "npc-check: odrzucono wiadomość o {1} bajtach: przekracza limit {2} MiB"},
    // kEdytorBrakPamieci
    {"npc-check: memory ran out while a change was checked; its findings may be stale",
     "npc-check: zabrakło pamięci przy sprawdzaniu zmiany; jej wyniki mogą być nieaktualne"},
    // kPomoc: the version, the NPC folder as the system writes it
    {"npc-check {1}: checks a game's NPC files for dialogue commands that are not in the game's\n"
     "command list.\n"
     "\n"
     "Run it with no arguments in the game's data folder, the one holding komendy.txt and {2}.\n"
     "It reads the first line of komendy.txt (the command names), npc/lista.ini (a line\n"
     "key=file for each NPC file) and each NPC file it names, from its line [dialog] on.\n"
     "It reports every dialogue line whose command is not in the list, and every listed file\n"
     "it cannot read, on standard output and in output.txt, which it creates or empties.\n"
     "Standard error says why a file was not read and, after the report, what was probably\n"
     "meant.\n"
     "\n"
     "Exit status: 0 after a complete run, whatever the number of errors; 1 when\n"
     "npc/lista.ini cannot be read; 2 when komendy.txt cannot be read.\n"
     "\n"
     "npc-check --help (or -h, /?) shows this, npc-check --version the version; neither\n"
     "reads or writes any file. Standard error speaks Polish where the user's language is\n"
     "Polish (LANG=pl_PL.UTF-8), English elsewhere (LANG=C).\n",
     "npc-check {1}: sprawdza pliki NPC gry, szukając komend dialogów, których nie ma na\n"
     "liście komend gry.\n"
     "\n"
     "Uruchom go bez argumentów w folderze danych gry, tym z komendy.txt i {2}.\n"
     "Czyta pierwszą linię komendy.txt (nazwy komend), npc/lista.ini (linia klucz=plik\n"
     "dla każdego pliku NPC) i każdy wymieniony tam plik NPC, od jego linii [dialog].\n"
     "Każdą linię dialogu, której komendy nie ma na liście, i każdy wymieniony plik, którego\n"
     "nie da się odczytać, zgłasza na standardowym wyjściu i w output.txt, który tworzy lub\n"
     "opróżnia. Standardowe wyjście błędów mówi, czemu pliku nie przeczytano, a po raporcie,\n"
     "co zapewne miało być.\n"
     "\n"
     "Kod wyjścia: 0 po pełnym przebiegu, bez względu na liczbę błędów; 1, gdy nie da się\n"
     "odczytać npc/lista.ini; 2, gdy nie da się odczytać komendy.txt.\n"
     "\n"
     "npc-check --help (lub -h, /?) pokazuje ten tekst, npc-check --version wersję; żadne\n"
     "nie czyta ani nie zapisuje plików. Standardowe wyjście błędów mówi po polsku, gdy\n"
     "językiem użytkownika jest polski (LANG=pl_PL.UTF-8), a po angielsku w innym razie\n"
     "(LANG=C).\n"},
    // kPomocNieWypisana: the reason
    {"standard output: writing failed: {1}", "standardowe wyjście: zapis się nie udał: {1}"},
};
// This compares counts only. Two entries swapped against the enum still compile and then give each
// other's message, so a new entry goes at the position its Tekst has, not merely somewhere in the
// table.
static_assert(sizeof(kTeksty) / sizeof(kTeksty[0]) == static_cast<std::size_t>(Tekst::kIle),
              "a text for every Tekst");

// Each entry has two English forms (one, more) and three Polish ones, in the order that ile
// computes: for 1, for numbers such as 2 to 4 or 22, and for the rest. All three Polish places
// must be filled even where the grammar needs two forms, as in kPliki, whose phrase follows "w"
// and so reads "plikach" for 2 and for 5 alike.
constexpr Formy kFormy[] = {
    // kLinie
    {{"{1} line", "{1} lines"}, {"{1} linia", "{1} linie", "{1} linii"}},
    // kPliki
    {{"{1} file", "{1} files"}, {"{1} pliku", "{1} plikach", "{1} plikach"}},
    // kBezPropozycji
    {{"{1} unknown command", "{1} unknown commands"},
     {"{1} nieznanej komendy", "{1} nieznanych komend", "{1} nieznanych komend"}},
    // kWiecejNazw
    {{"{1} more unknown command", "{1} more unknown commands"},
     {"{1} kolejna nieznana komenda", "{1} kolejne nieznane komendy",
      "{1} kolejnych nieznanych komend"}},
    // kWiecejLinii
    {{"on {1} line", "on {1} lines"}, {"na {1} linii", "na {1} liniach", "na {1} liniach"}},
};
// As with kTeksty, a missing or surplus entry stops the build, but a wrong order does not.
static_assert(sizeof(kFormy) / sizeof(kFormy[0]) == static_cast<std::size_t>(Odmiana::kIle),
              "forms for every Odmiana");

// Fills the places of `wzor`.
std::string wypelnij(std::string_view wzor, std::initializer_list<std::string_view> wartosci) {
  // The result is built in one pass from left to right, and a value goes to the output without
  // being scanned again. A file name or command that itself contains "{2}" is therefore printed as
  // it is.
  std::string w;
  // A first guess only: long values make the string grow past it.
  w.reserve(wzor.size());
  for (std::size_t i = 0; i < wzor.size(); ++i) {
    // A place is exactly three bytes: a brace, one digit from 1 to 9, a brace. The bound i + 2 <
    // size still admits a place that ends the pattern: in "{1}" i is 0 and 2 < 3. Anything else,
    // such as "{0}", "{10}" or a lone brace, fails the test and is copied as ordinary text, so a
    // pattern can have nine different values at most.
    if (wzor[i] == '{' && i + 2 < wzor.size() && wzor[i + 2] == '}' && wzor[i + 1] >= '1' &&
        wzor[i + 1] <= '9') {
      // Places count from 1 and the list from 0, so "{1}" takes value 0.
      const std::size_t k = static_cast<std::size_t>(wzor[i + 1] - '1');
      // A place with no value for it vanishes from the text without an error, and a value that no
      // place names is ignored. A call with too few values thus shows only as a gap in the
      // message.
      if (k < wartosci.size()) w.append(*(wartosci.begin() + k));
      // Two steps here and one from the loop pass the three bytes of the place.
      i += 2;
      continue;
    }
    w += wzor[i];
  }
  return w;
}

// The values are views that are read only during the call; the string returned owns its bytes, so
// the caller's values may go once it is back.
std::string w_jezyku(Jezyk j, const char* angielski, const char* polski,
                     std::initializer_list<std::string_view> wartosci) {
  switch (j) {
    case Jezyk::kAngielski:
      return wypelnij(angielski, wartosci);
    case Jezyk::kPolski:
      return wypelnij(polski, wartosci);
    case Jezyk::kPolskiBezZnakow:
      // The marks are taken off the pattern before the values go in, not off the finished
      // sentence: a file name or a quoted command keeps its own bytes, and so still matches what
      // is on the disk or in the list. The temporary string lives until wypelnij has returned.
      return wypelnij(bez_znakow(polski), wartosci);
  }
  // Reached only for a value of j that is none of the three cases, which then reads as English.
  return wypelnij(angielski, wartosci);
}

}  // namespace

const Przeklad& przeklad(Tekst t) {
  // There is no range check: t must be below Tekst::kIle, which is itself one past the last entry.
  // The reference is to the constant table and stays valid for the whole run.
  return kTeksty[static_cast<std::size_t>(t)];
}

// The same precondition as przeklad, with Odmiana::kIle as the bound.
const Formy& formy(Odmiana o) {
  return kFormy[static_cast<std::size_t>(o)];
}

// Replaces each Polish letter by its plain one and copies all other bytes, other UTF-8 characters
// included, unchanged. For example, the 13 bytes of "brak pamięci" become the 12 of "brak
// pamieci".
std::string bez_znakow(std::string_view t) {
  // The Polish letters, two bytes each in UTF-8, and the letter without its
  // mark.
  static constexpr struct {
    // Two bytes of the letter and the literal's closing NUL. A letter whose literal took more
    // bytes would not compile here.
    char bajty[3];
    char litera;
  } kLitery[] = {
      {"ą", 'a'}, {"ć", 'c'}, {"ę", 'e'}, {"ł", 'l'}, {"ń", 'n'}, {"ó", 'o'},
      {"ś", 's'}, {"ź", 'z'}, {"ż", 'z'}, {"Ą", 'A'}, {"Ć", 'C'}, {"Ę", 'E'},
      {"Ł", 'L'}, {"Ń", 'N'}, {"Ó", 'O'}, {"Ś", 'S'}, {"Ź", 'Z'}, {"Ż", 'Z'},
  };
  std::string w;
  // Enough for the whole result, as a replacement only ever shortens the text.
  w.reserve(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) {
    bool zamieniona = false;
    // The last byte has no byte after it to form a pair with, so it is copied as it is.
    if (i + 1 < t.size()) {
      for (const auto& l : kLitery) {
        // Going byte by byte cannot match across two characters of valid UTF-8: the first bytes of
        // these letters are lead bytes, which never occur as the second byte of another character.
        if (t[i] == l.bajty[0] && t[i + 1] == l.bajty[1]) {
          w += l.litera;
          // Skips the letter's second byte, which would otherwise be copied as a stray half of a
          // character.
          ++i;
          zamieniona = true;
          break;
        }
      }
    }
    if (!zamieniona) w += t[i];
  }
  return w;
}

// Values stand in the order of the numbers in the pattern. For kNieznana, with "3 lines" and "2
// files" from ile as values four and five, the English message ends in "(3 lines in 2 files)".
std::string wyloz(Jezyk j, Tekst t, std::initializer_list<std::string_view> wartosci) {
  const Przeklad& p = przeklad(t);
  return w_jezyku(j, p.angielski, p.polski, wartosci);
}

std::string ile(Jezyk j, Odmiana o, std::uint64_t n) {
  const Formy& f = formy(o);
  // Named rather than passed as a temporary, and it outlives the call below, which takes only a
  // view of it.
  const std::string liczba = std::to_string(n);
  const std::uint64_t d = n % 10;
  const std::uint64_t s = n % 100;
  // Polish picks the form by the last digit, 2 to 4 taking the middle one, unless the last two
  // digits are 12 to 14. So 1 gives form 0; 3, 22 and 104 give form 1; 0, 5, 12, 21 and 112 give
  // form 2. The test for 1 is on the whole number, as 21 and 101 do not take the singular.
  const std::size_t polska = n == 1 ? 0 : (d >= 2 && d <= 4 && !(s >= 12 && s <= 14)) ? 1 : 2;
  // English has the singular for 1 alone, so 0 reads "0 lines".
  return w_jezyku(j, f.angielski[n == 1 ? 0 : 1], f.polski[polska], {liczba});
}

}  // namespace teksty
