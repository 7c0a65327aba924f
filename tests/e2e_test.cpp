// The whole tool, run on small working folders: its standard output, its
// output.txt and its exit status, byte for byte.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "uruchom.h"

namespace {

const std::string kStart = "Uruchomione";
std::string Koniec(int bledy) {
  return "\nIlosc bledow: " + std::to_string(bledy);
}
std::string Naglowek(const std::string& sciezka) {
  return "\n> " + sciezka;
}
std::string Blad(const std::string& b, const std::string& fl, const std::string& komenda) {
  return "\nB=" + b + "\tFl=" + fl + "\t" + komenda + "\t Zla komenda";
}
std::string Nieotwarty(const std::string& sciezka) {
  return "\nNie udalo sie otworzyc: " + sciezka;
}

// Patterns for the lines on standard error: the file, then what happened.
std::string Diag(const std::string& plik, const std::string& co) {
  return "npc-check: " + plik + ": " + co;
}
std::string NieCzytany(const std::string& plik, const std::string& dlaczego) {
  return Diag(plik, "cannot be read: " + dlaczego);
}
const std::string kNieMa = "no such file";
const std::string kFolder = "it is a folder";
// Under Wine the Windows build sees a FIFO or a device only as the error
// Wine gives for it.
const std::string kNieZwykly =
    Posix() ? "it is not a regular file (a FIFO, device or socket)" : "*";
const std::string kUtf16 = "it is UTF-16 text; save it as ANSI or UTF-8";
// A list that is not there: where the run was, as an absolute path, and
// what to do.
const std::string kGdzie =
    std::string("npc-check: this run was in ") + (Posix() ? "/" : "*:\\") +
    "*; run npc-check in the game's data folder, the one holding komendy.txt and " +
    (Posix() ? "npc/" : "npc\\");
const std::string kUrzadzenie = "Windows keeps this name for a device";

// A folder with the command list 'abc def' and one NPC file, npc/a.txt,
// whose dialogue section holds `dialog`; the report of its errors follows.
Wiersz Dialog(std::string nazwa, std::string dialog, std::vector<std::string> bledy) {
  std::string raport = kStart;
  if (!bledy.empty()) raport += Naglowek("npc/a.txt");
  for (const std::string& b : bledy) raport += b;
  raport += Koniec(static_cast<int>(bledy.size()));
  return Wiersz{std::move(nazwa)}
      .Pliki({{"komendy.txt", "abc def\n"},
              {"npc/lista.ini", "[npc]\nx=a.txt\n"},
              {"npc/a.txt", "[main]\nname=A\n[dialog]\n" + dialog}})
      .Raport(raport);
}

// npc/b.txt, listed after npc/a.txt: its one bad line, reported as kB,
// shows that the run went on past a.txt.
const std::pair<std::string, std::string> kPlikB = {"npc/b.txt", "[dialog]\n9=bad\n"};

// A folder whose command list, NPC list and npc/a.txt are given, with
// npc/b.txt beside them.
Wiersz ZPlikami(std::string nazwa, std::string komendy, std::string lista, std::string a,
                int status, std::string raport, std::vector<std::string> bledy = {}) {
  return Wiersz{std::move(nazwa)}
      .Pliki({{"komendy.txt", std::move(komendy)},
              {"npc/lista.ini", std::move(lista)},
              {"npc/a.txt", std::move(a)},
              kPlikB})
      .Status(status)
      .Raport(std::move(raport))
      .Bledy(std::move(bledy));
}

const std::string kBom = "\xEF\xBB\xBF";
const std::string kListaAB = "x=a.txt\ny=b.txt\n";
const std::string kB = Naglowek("npc/b.txt") + Blad("9", "0", "bad");
const std::string kBezListyNpc = kStart + "\nNie udalo sie otworzyc listy npc";
const std::string kBezListyKomend = kStart + "\nNie udalo sie otworzyc listy komend";

// `tekst` as UTF-16, little- or big-endian, with its byte order mark.
std::string Utf16(const std::string& tekst, bool le) {
  std::string s = le ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : tekst) s += le ? std::string{c, '\0'} : std::string{'\0', c};
  return s;
}

void Fifo(const fs::path& folder, const std::string& sciezka) {
  fs::create_directories((folder / "dir" / sciezka).parent_path());
  ZrobFifo(folder / "dir" / sciezka);
}

void Dowiazanie(const fs::path& folder, const std::string& sciezka, const fs::path& cel) {
  fs::create_directories((folder / "dir" / sciezka).parent_path());
  ZrobDowiazanie(cel, folder / "dir" / sciezka);
}

// Text saved by Windows editors: UTF-8 with a byte order mark, UTF-16.
std::vector<Wiersz> Kodowania() {
  const std::string a = "[dialog]\n1=abc\n2=zzz\n";
  const std::string a_bledy = Naglowek("npc/a.txt") + Blad("2", "0", "zzz");
  return {
      // A byte order mark at the very start of each kind of file is not
      // part of its first line.
      ZPlikami("BomInCommandList", kBom + "abc def\n", kListaAB, a, 0,
               kStart + a_bledy + kB + Koniec(2)),
      ZPlikami("BomInNpcList", "abc", kBom + "=a.txt\ny=b.txt\n", a, 0, kStart + kB + Koniec(1)),
      ZPlikami("BomInNpcFile", "abc", kListaAB, kBom + a, 0, kStart + a_bledy + kB + Koniec(2)),
      // Only the first one, and only at the start of the file.
      ZPlikami("SecondBomStays", kBom + kBom + "abc", kListaAB, kBom + kBom + a, 0,
               kStart + kB + Koniec(1)),
      ZPlikami("BomOnLaterLineStays", "abc\n" + kBom + "zzz", kListaAB, "x\n" + kBom + a, 0,
               kStart + kB + Koniec(1)),
      ZPlikami("BomInSecondCommand", kBom + "def " + kBom + "abc", kListaAB, a, 0,
               kStart + Naglowek("npc/a.txt") + Blad("1", "0", "abc") + Blad("2", "0", "zzz") + kB +
                   Koniec(3)),
      // A file holding only the mark is an empty file.
      ZPlikami("BomAloneIsEmptyFile", kBom, kListaAB, kBom, 0, kStart + kB + Koniec(1)),
      ZPlikami("BomAloneAsNpcList", "abc", kBom, a, 0, kStart + Koniec(0)),
      // Part of a mark is ordinary text.
      ZPlikami("PartialBomIsText",
               "\xEF\xBB"
               "abc",
               kListaAB, "\xEF\xBB" + a, 0,
               kStart + Naglowek("npc/b.txt") + Blad("9", "0", "bad") + Koniec(1)),
      ZPlikami("SingleFfIsText",
               "\xFF"
               "abc abc",
               kListaAB, "\xFF\n" + a, 0, kStart + a_bledy + kB + Koniec(2)),

      // UTF-16 cannot be read as single bytes: such a file is not opened.
      ZPlikami("Utf16LeNpcList", "abc", Utf16(kListaAB, true), a, 1, kBezListyNpc,
               {NieCzytany("npc/lista.ini", kUtf16)}),
      ZPlikami("Utf16BeNpcList", "abc", Utf16(kListaAB, false), a, 1, kBezListyNpc,
               {NieCzytany("npc/lista.ini", kUtf16)}),
      {"Utf16NpcListWithoutCommandList",
       {{"npc/lista.ini", Utf16(kListaAB, true)}},
       {},
       1,
       kBezListyNpc,
       {NieCzytany("npc/lista.ini", kUtf16), NieCzytany("komendy.txt", kNieMa), kGdzie}},
      ZPlikami("Utf16LeCommandList", Utf16("abc", true), kListaAB, a, 2, kBezListyKomend,
               {NieCzytany("komendy.txt", kUtf16)}),
      ZPlikami("Utf16BeCommandList", Utf16("abc", false), kListaAB, a, 2, kBezListyKomend,
               {NieCzytany("komendy.txt", kUtf16)}),
      ZPlikami("Utf16LeNpcFile", "abc", kListaAB, Utf16(a, true), 0,
               kStart + Nieotwarty("npc/a.txt") + kB + Koniec(2),
               {NieCzytany("npc/a.txt", kUtf16)}),
      ZPlikami("Utf16BeNpcFile", "abc", kListaAB, Utf16(a, false), 0,
               kStart + Nieotwarty("npc/a.txt") + kB + Koniec(2),
               {NieCzytany("npc/a.txt", kUtf16)}),
      // Some tools save UTF-16 without a mark: one NUL in the first two
      // bytes tells it.
      ZPlikami("Utf16WithoutMarkNpcList", "abc", Utf16(kListaAB, true).substr(2), a, 1,
               kBezListyNpc, {NieCzytany("npc/lista.ini", kUtf16)}),
      ZPlikami("Utf16BeWithoutMarkCommandList", Utf16("abc", false).substr(2), kListaAB, a, 2,
               kBezListyKomend, {NieCzytany("komendy.txt", kUtf16)}),
      ZPlikami("Utf16WithoutMarkNpcFile", "abc", kListaAB, Utf16(a, true).substr(2), 0,
               kStart + Nieotwarty("npc/a.txt") + kB + Koniec(2),
               {NieCzytany("npc/a.txt", kUtf16)}),
      // Two NUL bytes at the start are ordinary bytes: an empty first line.
      ZPlikami("TwoNulsAtStartAreText", "abc", kListaAB, std::string(2, '\0') + "\n" + a, 0,
               kStart + a_bledy + kB + Koniec(2)),
  };
}

// Names that lead to something other than a regular file count as files
// that cannot be opened, and the run never waits on them.
std::vector<Wiersz> NiePliki() {
  const std::string a = "[dialog]\n1=abc\n2=zzz\n";
  const auto z = [](std::string nazwa, std::function<void(const fs::path&)> przygotuj,
                    std::vector<std::pair<std::string, std::string>> pliki, int status,
                    std::string raport, std::vector<std::string> bledy) {
    return Wiersz{std::move(nazwa)}
        .Pliki(std::move(pliki))
        .Status(status)
        .Raport(std::move(raport))
        .Bledy(std::move(bledy))
        .Przygotuj(std::move(przygotuj))
        .Gdy(Warunek::kPosix, "FIFOs, devices, sockets and symbolic links to make");
  };
  return {
      z("FifoAsNpcList", [](const fs::path& f) { Fifo(f, "npc/lista.ini"); },
        {{"komendy.txt", "abc"}}, 1, kBezListyNpc, {NieCzytany("npc/lista.ini", kNieZwykly)}),
      z("FifoAsCommandList", [](const fs::path& f) { Fifo(f, "komendy.txt"); },
        {{"npc/lista.ini", kListaAB}}, 2, kBezListyKomend, {NieCzytany("komendy.txt", kNieZwykly)}),
      z("FifoInList", [](const fs::path& f) { Fifo(f, "npc/a.txt"); },
        {{"komendy.txt", "abc"}, {"npc/lista.ini", kListaAB}, kPlikB}, 0,
        kStart + Nieotwarty("npc/a.txt") + kB + Koniec(2), {NieCzytany("npc/a.txt", kNieZwykly)}),
      z("DeviceAsNpcList", [](const fs::path& f) { Dowiazanie(f, "npc/lista.ini", "/dev/zero"); },
        {{"komendy.txt", "abc"}}, 1, kBezListyNpc, {NieCzytany("npc/lista.ini", kNieZwykly)}),
      z("DeviceAsCommandList", [](const fs::path& f) { Dowiazanie(f, "komendy.txt", "/dev/zero"); },
        {{"npc/lista.ini", kListaAB}}, 2, kBezListyKomend, {NieCzytany("komendy.txt", kNieZwykly)}),
      z("DeviceInList", [](const fs::path& f) { Dowiazanie(f, "npc/a.txt", "/dev/zero"); },
        {{"komendy.txt", "abc"}, {"npc/lista.ini", kListaAB}, kPlikB}, 0,
        kStart + Nieotwarty("npc/a.txt") + kB + Koniec(2), {NieCzytany("npc/a.txt", kNieZwykly)}),
      z("SocketInList", [](const fs::path& f) { ZrobGniazdo(f / "dir" / "npc" / "a.txt"); },
        {{"komendy.txt", "abc"}, {"npc/lista.ini", kListaAB}, kPlikB}, 0,
        kStart + Nieotwarty("npc/a.txt") + kB + Koniec(2), {NieCzytany("npc/a.txt", kNieZwykly)}),
      // A loop of links, and a name longer than the system allows: in the
      // system's own words.
      z("SymbolicLinkLoopInList", [](const fs::path& f) { Dowiazanie(f, "npc/a.txt", "a.txt"); },
        {{"komendy.txt", "abc"}, {"npc/lista.ini", kListaAB}, kPlikB}, 0,
        kStart + Nieotwarty("npc/a.txt") + kB + Koniec(2),
        {NieCzytany("npc/a.txt", "Too many levels of symbolic links")}),
      z("NameTooLongInList", nullptr,
        {{"komendy.txt", "abc"},
         {"npc/lista.ini", "x=" + std::string(300, 'n') + "\ny=b.txt\n"},
         kPlikB},
        0, kStart + Nieotwarty("npc/" + std::string(300, 'n')) + kB + Koniec(2),
        {NieCzytany("npc/" + std::string(300, 'n'), "File name too long")}),
      // A link to a regular file is a regular file.
      z("LinkToFileIsFile", [](const fs::path& f) { Dowiazanie(f, "npc/a.txt", "c.txt"); },
        {{"komendy.txt", "abc"}, {"npc/lista.ini", kListaAB}, {"npc/c.txt", a}, kPlikB}, 0,
        kStart + Naglowek("npc/a.txt") + Blad("2", "0", "zzz") + kB + Koniec(2), {}),
      // Names Windows keeps for devices: missing files here, and under
      // Windows never the device.
      {"WindowsDeviceNamesInList",
       {{"komendy.txt", "abc"},
        {"npc/lista.ini",
         "a=nul.ini\nb=aux.ini\nc=com1.ini\nd=CON\ne=Lpt1.txt\nf=nul .a.b\ng=prn:\ny=b.txt\n"},
        kPlikB},
       {},
       0,
       kStart + Nieotwarty("npc/nul.ini") + Nieotwarty("npc/aux.ini") + Nieotwarty("npc/com1.ini") +
           Nieotwarty("npc/CON") + Nieotwarty("npc/Lpt1.txt") + Nieotwarty("npc/nul .a.b") +
           Nieotwarty("npc/prn:") + kB + Koniec(8),
       [] {
         std::vector<std::string> d;
         for (const char* n :
              {"nul.ini", "aux.ini", "com1.ini", "CON", "Lpt1.txt", "nul .a.b", "prn:"}) {
           // A ":" in a name is shown escaped: it could read as a location.
           const std::string nazwa = std::string(n) == "prn:" ? "prn\\x3a" : n;
           d.push_back(NieCzytany("npc/" + nazwa, Posix() ? kNieMa : kUrzadzenie));
         }
         return d;
       }()},
  };
}

// A dialogue over three blocks of the file (64 KiB each), its lines ending
// in CR LF: bad lines inside blocks, one across the first block's end, one
// in a block that also holds a NUL byte, one as the last line, without a
// line feed. Each is reported, and its hint gives its own line number.
Wiersz PrzezBloki() {
  constexpr std::size_t kBlok = 64 * 1024;
  std::string a = "[main]\r\n[dialog]\r\n";
  std::string raport = kStart + Naglowek("npc/a.txt");
  std::vector<std::string> bledy;
  int nr = 2;
  const auto zla = [&](const std::string& komenda) {
    const std::string k = std::to_string(nr + 1);
    a += k + " 7=" + komenda + " txt\r\n";
    ++nr;
    raport += Blad(k, "7", komenda);
    bledy.push_back("npc-check: npc/a.txt:" + std::to_string(nr) + ": unknown command \"" +
                    komenda + "\"*");
  };
  const auto dobra = [&](int i) {
    a += std::to_string(++nr) + (i % 5 == 0 ? " 1 =def" : " 1=abc x") + "\r\n";
  };
  for (int i = 0; a.size() < kBlok / 2; ++i) dobra(i);
  zla("in_a_block");
  for (int i = 0; a.size() < kBlok - 10; ++i) dobra(i);
  zla("across_blocks");
  for (int i = 0; a.size() < kBlok + 1000; ++i) dobra(i);
  a += std::string("x=abc\0=bad", 10) + "\r\n";  // used up to its NUL
  ++nr;
  for (int i = 0; a.size() < kBlok + 5000; ++i) dobra(i);
  zla("after_nul");
  for (int i = 0; a.size() < 2 * kBlok + 1000; ++i) dobra(i);
  zla("in_the_last_block");
  for (int i = 0; a.size() < 2 * kBlok + 3000; ++i) dobra(i);
  const std::string k = std::to_string(++nr);
  a += k + " 7=at_the_end";
  raport += Blad(k, "7", "at_the_end") + Koniec(5);
  bledy.push_back("npc-check: npc/a.txt:" + k + ": unknown command \"at_the_end\"*");
  return {"DialogueOverManyBlocks",
          {{"komendy.txt", "abc def\n"}, {"npc/lista.ini", "[npc]\nx=a.txt\n"}, {"npc/a.txt", a}},
          {},
          0,
          raport,
          bledy};
}

// Asking for help or the version, alone: the answer on standard output,
// status 0, and no file read, made or emptied, in an empty folder as
// beside an earlier report.
std::vector<Wiersz> Pomoc() {
  std::vector<Wiersz> w;
  const struct {
    const char* nazwa;
    const char* argument;
    const char* jezyk;
    std::string poczatek;  // of what standard output holds
    std::string zawiera;   // and a part of it further on
  } prosby[] = {
      {"Help", "--help", "C", "npc-check " NPC_CHECK_WERSJA_TESTU ": checks a game's NPC files",
       "\nExit status: 0 after a complete run"},
      {"HelpShort", "-h", "C", "npc-check " NPC_CHECK_WERSJA_TESTU ": checks", "\nExit status: "},
      {"HelpWindows", "/?", "C", "npc-check " NPC_CHECK_WERSJA_TESTU ": checks", "\nExit status: "},
      {"HelpInPolish", "--help", "pl_PL.UTF-8",
       "npc-check " NPC_CHECK_WERSJA_TESTU ": sprawdza pliki NPC gry", "\nKod wyjścia: 0 po"},
      {"Version", "--version", "C", "npc-check " NPC_CHECK_WERSJA_TESTU "\n", ""},
  };
  const std::string kWczesniejszy = "Uruchomione\nIlosc bledow: 7";
  for (const auto& p : prosby) {
    for (const bool obok_raportu : {false, true}) {
      Opcje o;
      o.argumenty = {p.argument};
      o.jezyk = p.jezyk;
      Wiersz r = Wiersz{std::string(p.nazwa) +
                        (obok_raportu ? "BesideAnEarlierReport" : "InAnEmptyFolder")}
                     .ZOpcjami(o)
                     .Sprawdz([p, obok_raportu, kWczesniejszy](const fs::path& f, const Wynik& w) {
                       EXPECT_EQ(w.wyjscie.rfind(ZKoncamiLinii(p.poczatek), 0), 0u) << w.wyjscie;
                       EXPECT_NE(w.wyjscie.find(ZKoncamiLinii(p.zawiera)), std::string::npos)
                           << w.wyjscie;
                       EXPECT_EQ(w.wyjscie.back(), '\n') << "the answer ends its last line";
                       if (obok_raportu) {
                         EXPECT_EQ(w.raport, kWczesniejszy) << "the earlier report was touched";
                       } else {
                         EXPECT_FALSE(fs::exists(f / "dir" / "output.txt"));
                       }
                     });
      if (obok_raportu) {
        r.pliki = {{"komendy.txt", "abc"},
                   {"npc/lista.ini", "x=a.txt\n"},
                   {"npc/a.txt", "[dialog]\n1=zzz\n"},
                   {"output.txt", kWczesniejszy}};
      }
      w.push_back(std::move(r));
    }
  }
  return w;
}

std::vector<Wiersz> Przypadki() {
  const std::string dluga_komend = [] {
    std::string s;
    for (int i = 0; s.size() < 5000; ++i) s += "cmd" + std::to_string(i) + " ";
    return s + "abc";
  }();
  std::vector<Wiersz> p = {
      // The inputs that must be there.
      Wiersz{"NoNpcList"}
          .Pliki({{"komendy.txt", "abc\n"}})
          .Status(1)
          .Raport(kStart + "\nNie udalo sie otworzyc listy npc")
          .Bledy({NieCzytany("npc/lista.ini", kNieMa), kGdzie}),
      Wiersz{"NoListsAtAll"}
          .Status(1)
          .Raport(kStart + "\nNie udalo sie otworzyc listy npc")
          .Bledy({NieCzytany("npc/lista.ini", kNieMa), NieCzytany("komendy.txt", kNieMa), kGdzie}),
      Wiersz{"NoCommandList"}
          .Pliki({{"npc/lista.ini", ""}})
          .Status(2)
          .Raport(kStart + "\nNie udalo sie otworzyc listy komend")
          .Bledy({NieCzytany("komendy.txt", kNieMa), kGdzie}),
      Wiersz{"CommandListIsFolder"}
          .Pliki({{"npc/lista.ini", ""}})
          .Katalogi({"komendy.txt"})
          .Status(2)
          .Raport(kStart + "\nNie udalo sie otworzyc listy komend")
          .Bledy({NieCzytany("komendy.txt", kFolder)}),
      Wiersz{"NpcListIsFolder"}
          .Pliki({{"komendy.txt", "abc\n"}})
          .Katalogi({"npc/lista.ini"})
          .Status(1)
          .Raport(kStart + "\nNie udalo sie otworzyc listy npc")
          .Bledy({NieCzytany("npc/lista.ini", kFolder)}),
      Wiersz{"EmptyNpcList"}
          .Pliki({{"komendy.txt", "abc\n"}, {"npc/lista.ini", ""}})
          .Raport(kStart + Koniec(0)),

      // How a line of the NPC list names a file.
      Wiersz{"NpcListLineForms"}
          .Pliki({{"komendy.txt", "abc"},
                  {"npc/lista.ini",
                   "x=a.txt\n ignored \n x = b.txt "
                   "\nx=c.txt=d\ne.txt\n[npc]\n=a=f.txt\na==g.txt\nx=   \n\n"},
                  {"npc/a.txt", "[dialog]\n1=zzz\n"},
                  {"npc/c.txt", "[dialog]\n2=zzz\n"},
                  {"npc/f.txt", "[dialog]\n3=zzz\n"},
                  {"npc/=g.txt", "[dialog]\n4=zzz\n"},
                  {"npc/e.txt", "[dialog]\n5=zzz\n"}})
          .Raport(kStart + Naglowek("npc/a.txt") + Blad("1", "0", "zzz") +
                  Nieotwarty("npc/b.txt ") + Naglowek("npc/c.txt") + Blad("2", "0", "zzz") +
                  Naglowek("npc/f.txt") + Blad("3", "0", "zzz") + Naglowek("npc/=g.txt") +
                  Blad("4", "0", "zzz") + Koniec(5))
          .Bledy({NieCzytany("npc/b.txt ", kNieMa)}),
      Wiersz{"OnlyFirstLineOfCommandListCounts"}
          .Pliki({{"komendy.txt", "abc  def ghi\nzzz\n"},
                  {"npc/lista.ini", "x=a.txt"},
                  {"npc/a.txt", "[dialog]\n1=abc\n2=def\n3=ghi\n4=zzz\n"}})
          .Raport(kStart + Naglowek("npc/a.txt") + Blad("4", "0", "zzz") + Koniec(1)),
      Wiersz{"EmptyCommandListReportsEveryCommand"}
          .Pliki({{"komendy.txt", ""},
                  {"npc/lista.ini", "x=a.txt"},
                  {"npc/a.txt", "[dialog]\n1=abc\n"}})
          .Raport(kStart + Naglowek("npc/a.txt") + Blad("1", "0", "abc") + Koniec(1)),
      Wiersz{"CrLfLists"}
          .Pliki({{"komendy.txt", "abc def\r\nzzz\r\n"},
                  {"npc/lista.ini", "[npc]\r\nx=a.txt\r\n"},
                  {"npc/a.txt", "[dialog]\r\n1=def\r\n2=zzz\r\n"}})
          .Raport(kStart + Naglowek("npc/a.txt") + Blad("2", "0", "zzz") + Koniec(1)),
      Wiersz{"LongNpcListLineUsedWhole"}
          .Pliki({{"komendy.txt", "abc"},
                  {"npc/lista.ini",
                   std::string(1990, 'k') + "=a.txt=" + std::string(10, 'z') + "\n" + "y=b.txt\n"},
                  {"npc/a.txt", "[dialog]\n1=zzz\n"},
                  {"npc/b.txt", "[dialog]\n2=yyy\n"}})
          .Raport(kStart + Naglowek("npc/a.txt") + Blad("1", "0", "zzz") + Naglowek("npc/b.txt") +
                  Blad("2", "0", "yyy") + Koniec(2)),
      Wiersz{"LongCommandListLineUsedWhole"}
          .Pliki({{"komendy.txt", dluga_komend + "\nzzz\n"},
                  {"npc/lista.ini", "x=a.txt"},
                  {"npc/a.txt", "[dialog]\n1=abc\n2=zzz\n"}})
          .Raport(kStart + Naglowek("npc/a.txt") + Blad("2", "0", "zzz") + Koniec(1)),

      // Recognising the dialogue section.
      Wiersz{"NoDialogSection"}
          .Pliki({{"komendy.txt", "abc"},
                  {"npc/lista.ini", "x=a.txt"},
                  {"npc/a.txt", "x=zzz\n[main]\n"}})
          .Raport(kStart + Koniec(0)),
      Wiersz{"DialogHeaderMustMatchWholeLine"}
          .Pliki({{"komendy.txt", "abc"},
                  {"npc/lista.ini", "x=a.txt"},
                  {"npc/a.txt", "[dialog] \n1=zzz\n[Dialog]\n2=zzz\n [dialog]\n3=zzz\n"}})
          .Raport(kStart + Koniec(0))
          // The first near miss is named; nothing in the file was checked.
          .Bledy({Diag("npc/a.txt:1",
                       "\"[dialog] \" is not \"[dialog]\"; the file's dialogue was not checked")}),
      Wiersz{"DialogHeaderNearMissesNamed"}
          // A real header later in the file: checked, nothing to say.
          // No header-like line at all: an NPC without dialogue.
          .Pliki({{"komendy.txt", "abc"},
                  {"npc/lista.ini", "a=a.txt\nb=b.txt\nc=c.txt\nd=d.txt\n"},
                  {"npc/a.txt", "[main]\nname=A\n[Dialog]\n1=zzz\n"},
                  {"npc/b.txt", "\t[DIALOG]  \n1=zzz\n"},
                  {"npc/c.txt", "[Dialog]\n[dialog]\n1=zzz\n"},
                  {"npc/d.txt", "[main]\nname=D\n"}})
          .Raport(kStart + Naglowek("npc/c.txt") + Blad("1", "0", "zzz") + Koniec(1))
          .Bledy({Diag("npc/a.txt:3",
                       "\"[Dialog]\" is not \"[dialog]\"; the file's dialogue was not checked"),
                  Diag("npc/b.txt:1",
                       "\"\\t[DIALOG]  \" is not \"[dialog]\"; the file's dialogue "
                       "was not checked")}),
      // A file listed twice is checked and reported twice, but the hints
      // count it as the one file it is.
      Wiersz{"FileListedTwiceIsOneFileInHints"}
          .Pliki({{"komendy.txt", "abc"},
                  {"npc/lista.ini", "a=a.txt\nb=a.txt\n"},
                  {"npc/a.txt", "[dialog]\n1=c2\n"}})
          .Raport(kStart + Naglowek("npc/a.txt") + Blad("1", "0", "c2") + Naglowek("npc/a.txt") +
                  Blad("1", "0", "c2") + Koniec(2))
          .Bledy({"npc-check: npc/a.txt:2: unknown command \"c2\" (2 lines in 1 file)"}),
      Dialog("LinesBeforeDialogAreNotChecked", "", {}),
      Dialog("FirstErrorGetsHeader", "5 2=zzz qq\n", {Blad("5", "2", "zzz")}),
      Dialog("OneWordKey", "5=zzz\n", {Blad("5", "0", "zzz")}),
      Dialog("ThirdKeyWordNotShown", "5 2 9=zzz\n", {Blad("5", "2", "zzz")}),
      Dialog("SpacesAroundEquals", "5 = zzz\n", {Blad("5", "0", "zzz")}),
      Dialog("CorrectLines", "5=abc x\n5 = def\n  7=def=zzz\n", {}),
      Dialog("CaseCounts", "5=Abc\n", {Blad("5", "0", "Abc")}),
      Dialog("DoubleEquals", "5==abc\n", {Blad("5", "0", "=abc")}),
      Dialog("LeadingEqualsJoinsKey", "=5=zzz\n=6=abc\n", {Blad("=5", "0", "zzz")}),
      Dialog("LinesOfOneElementSkipped", "=abc\n5=\n5=   \n\n   \nplain text\n[dialog]\n", {}),
      Dialog("TabInsideKey", "5\t2=zzz\n", {Blad("5\t2", "0", "zzz")}),
      Dialog("SectionAfterDialogStillChecked", "[other]\nx=zzz\n", {Blad("x", "0", "zzz")}),
      Dialog("ErrorsInFileOrder", "1=q1\n2=abc\n3 4=q2\n",
             {Blad("1", "0", "q1"), Blad("3", "4", "q2")}),
      Dialog("LongDialogLineCheckedWhole", "1=" + std::string(1000, 'q') + "\n2=zzz\n",
             {Blad("1", "0", std::string(1000, 'q')), Blad("2", "0", "zzz")}),
      Dialog("CrLfNpcFile", "1=abc\r\n2=zzz\r\n3=def\r\n", {Blad("2", "0", "zzz")}),
      Dialog("LastLineWithoutLineFeed", "1=abc\n2=zzz", {Blad("2", "0", "zzz")}),
      Dialog("CrAtEndOfFileIsKept", "1=abc\r", {Blad("1", "0", "abc\r")}),
      Dialog("NulEndsLine", std::string("1=ab\0c\n2=abc\0zz\n", 16), {Blad("1", "0", "ab")}),
      Wiersz{"NulEndsLaterLineOfFile"}
          .Pliki({{"komendy.txt", "abc"},
                  {"npc/lista.ini", "x=a.txt"},
                  {"npc/a.txt", std::string("[main]\n[dialog]\0junk\n1=zzz\n", 27)}})
          .Raport(kStart + Naglowek("npc/a.txt") + Blad("1", "0", "zzz") + Koniec(1)),
      Dialog("CtrlZIsOrdinaryByte",
             "1=ab\x1a"
             "c\n2=zzz\n",
             {Blad("1", "0",
                   "ab\x1a"
                   "c"),
              Blad("2", "0", "zzz")}),
      Dialog("HighBytes", "\xe9 \xff=\xb1\xea\n", {Blad("\xe9", "\xff", "\xb1\xea")}),

      // Several files.
      Wiersz{"HeaderOncePerFile"}
          .Pliki({{"komendy.txt", "abc def"},
                  {"npc/lista.ini", "x=a.txt\ny=b.txt\n"},
                  {"npc/a.txt", "[dialog]\n1=q1\n2=q2\n"},
                  {"npc/b.txt", "[dialog]\n3=abc\n4=q3\n"}})
          .Raport(kStart + Naglowek("npc/a.txt") + Blad("1", "0", "q1") + Blad("2", "0", "q2") +
                  Naglowek("npc/b.txt") + Blad("4", "0", "q3") + Koniec(3)),
      Wiersz{"MissingFileAndFolderCountAsErrors"}
          .Pliki({{"komendy.txt", "abc"},
                  {"npc/lista.ini", "x=missing.txt\ny=sub\nz=a.txt\n"},
                  {"npc/a.txt", "[dialog]\n1=abc\n"}})
          .Katalogi({"npc/sub"})
          .Raport(kStart + Nieotwarty("npc/missing.txt") + Nieotwarty("npc/sub") + Koniec(2))
          .Bledy({NieCzytany("npc/missing.txt", kNieMa), NieCzytany("npc/sub", kFolder)}),
      // The report file: one that cannot be made leaves the console's report
      // and the status as they are; an earlier one is emptied even when the
      // run stops early.
      Wiersz{"UncreatableReportFileLeavesOutputAndStatus"}
          .Pliki({{"komendy.txt", "abc"},
                  {"npc/lista.ini", "x=a.txt\n"},
                  {"npc/a.txt", "[dialog]\n1=zzz\n"}})
          .Katalogi({"output.txt"})
          .Raport(kStart + Naglowek("npc/a.txt") + Blad("1", "0", "zzz") + Koniec(1))
          .Bledy({Diag("output.txt",
                       "cannot be created or emptied: it is a folder; the report is on "
                       "standard output only")})
          .Sprawdz([](const fs::path& f, const Wynik&) {
            EXPECT_TRUE(fs::is_directory(f / "dir" / "output.txt"));
          }),
      Wiersz{"ReportFileIsEmptiedOnEarlyStop"}
          .Pliki({{"output.txt", "old report that is longer than the new one\n"}})
          .Status(1)
          .Raport(kBezListyNpc)
          .Bledy({NieCzytany("npc/lista.ini", kNieMa), NieCzytany("komendy.txt", kNieMa), kGdzie}),
      // A name that goes on under a file: there is no such file.
      Wiersz{"NameUnderAFile"}
          .Pliki({{"komendy.txt", "abc"},
                  {"npc/lista.ini", "x=a.txt/b\ny=b.txt\n"},
                  {"npc/a.txt", "x"},
                  kPlikB})
          .Raport(kStart + Nieotwarty("npc/a.txt/b") + kB + Koniec(2))
          .Bledy({NieCzytany("npc/a.txt/b", kNieMa)}),
      Wiersz{"FileListedTwiceCountsTwice"}
          .Pliki({{"komendy.txt", "abc"},
                  {"npc/lista.ini", "x=a.txt\ny=a.txt\n"},
                  {"npc/a.txt", "[dialog]\n1=zzz\n"}})
          .Raport(kStart + Naglowek("npc/a.txt") + Blad("1", "0", "zzz") + Naglowek("npc/a.txt") +
                  Blad("1", "0", "zzz") + Koniec(2)),
  };
  p.push_back(PrzezBloki());
  for (auto* grupa : {&Kodowania, &NiePliki, &Pomoc}) {
    for (Wiersz& c : grupa()) p.push_back(std::move(c));
  }
  return p;
}

class Koniec2Koniec : public testing::TestWithParam<Wiersz> {};

TEST_P(Koniec2Koniec, WritesReportAndStatus) {
  SprawdzWiersz(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, Koniec2Koniec, testing::ValuesIn(Przypadki()), NazwaWiersza());

}  // namespace
