// The harness's part that is the same on every system; the rest is in
// uruchom-posix.cpp and uruchom-win32.cpp, one of which the build takes.

#include "uruchom.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "uruchom-wspolne.h"

namespace wspolne {

// Binary mode keeps each CR, so the result can be compared byte for byte. A file that cannot be
// opened gives the same empty string as an empty file, which is why ZbierzPliki records whether
// output.txt exists separately.
std::string Czytaj(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// This process's folder of working folders, removed at exit if empty, and
// of the copies of programs made for an unprivileged user.
struct FolderProcesu {
  // The process id keeps test processes running at once apart. Only the path is worked out here;
  // NowyFolder creates the folder.
  fs::path sciezka =
      fs::temp_directory_path() / ("npc-check-test-" + std::to_string(wspolne::IdProcesu()));
  ~FolderProcesu() {
    std::error_code blad;
    // The copies must go first, since the plain remove below takes only an empty folder. The
    // error_code overloads report failure without throwing, which a destructor must not do.
    fs::remove_all(sciezka / kProgramy, blad);
    fs::remove(sciezka, blad);  // only if empty: failed cases stay
  }
  static constexpr const char* kProgramy = "programy";
};

// Built on first use and destroyed at exit, so all callers share one path and the cleanup runs
// once.
FolderProcesu& Wspolny() {
  static FolderProcesu wspolny;
  return wspolny;
}

fs::path FolderProgramow() {
  return Wspolny().sciezka / FolderProcesu::kProgramy;
}

void ZbierzPliki(const fs::path& folder, const Opcje& o, Wynik& w) {
  w.bledy = Czytaj(folder / "stderr.txt");
  const fs::path raport = (o.praca.empty() ? folder / "dir" : o.praca) / "output.txt";
  std::error_code blad;
  // symlink_status does not follow links, so a link or a FIFO named output.txt does not count as a
  // report and is never opened; opening a FIFO could block. A missing file gives false too.
  w.jest_raport = fs::is_regular_file(fs::symlink_status(raport, blad));
  if (w.jest_raport) w.raport = Czytaj(raport);
}

}  // namespace wspolne

namespace {

// "a\r\nb\n" gives "a" and "b": the final line feed starts no further line, and empty text gives
// no lines. An empty line in the middle is kept.
std::vector<std::string> Linie(const std::string& tekst) {
  std::vector<std::string> linie;
  std::istringstream s(tekst);
  for (std::string l; std::getline(s, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    linie.push_back(l);
  }
  return linie;
}

// Whether `tekst` matches `wzor` whole, "*" in it standing for any text.
bool Pasuje(const std::string& tekst, const std::string& wzor) {
  // Greedy matching that backs up only to the latest "*": `gwiazda` is its place in the pattern,
  // `od` where the text after it is being tried. For "aXbXc" against "a*Xc", the first X matches
  // but b is not c, so `od` moves on until the second X, and then c, fit.
  std::size_t t = 0, w = 0, gwiazda = std::string::npos, od = 0;
  while (t < tekst.size()) {
    // Tested before the literal comparison, so that a "*" in the text cannot use up the pattern's
    // "*" as an ordinary character.
    if (w < wzor.size() && wzor[w] == '*') {
      gwiazda = w++;
      od = t;
    } else if (w < wzor.size() && wzor[w] == tekst[t]) {
      ++w;
      ++t;
    } else if (gwiazda != std::string::npos) {
      w = gwiazda + 1;
      t = ++od;
    } else {
      return false;
    }
  }
  while (w < wzor.size() && wzor[w] == '*') ++w;
  return w == wzor.size();
}

}  // namespace

void UsunFolder(const fs::path& folder) {
  std::error_code blad;
  // A case may have left folders without write permission.
  if (Posix() && fs::exists(folder, blad)) {
    for (const auto& e : fs::recursive_directory_iterator(folder, blad)) {
      // is_directory follows links, so links are ruled out separately; otherwise the permissions
      // of a folder outside the case would be changed.
      if (e.is_directory(blad) && !e.is_symlink(blad)) {
        // The iterator enters a folder only when it advances, after this body, so the permissions
        // are there in time for the descent.
        fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, blad);
      }
    }
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, blad);
  }
  wspolne::UsunWszystko(folder);
}

fs::path NowyFolder(const std::string& nazwa) {
  const fs::path folder = wspolne::Wspolny().sciezka / nazwa;
  UsunFolder(folder);
  fs::create_directories(folder / "dir");
  return folder;
}

void Zapisz(const fs::path& folder, const std::string& sciezka, const std::string& tresc) {
  const fs::path p = folder / "dir" / fs::u8path(sciezka);
  fs::create_directories(p.parent_path());
  std::FILE* f = wspolne::OtworzDoZapisu(p);
  // ASSERT_NE returns from this function only; the caller carries on, with the failure recorded.
  ASSERT_NE(f, nullptr) << "cannot write " << p.string();
  EXPECT_EQ(std::fwrite(tresc.data(), 1, tresc.size(), f), tresc.size()) << p.string();
  // Buffered bytes may reach the disk only at closing, so a write error can first show here.
  EXPECT_EQ(std::fclose(f), 0) << p.string();
}

Wynik Uruchom(const fs::path& folder, Wyjscie wyjscie) {
  Opcje o;
  o.wyjscie = wyjscie;
  return Uruchom(folder, o);
}

void SameDiagnostyki(const std::string& bledy) {
  if (!bledy.empty()) {
    EXPECT_EQ(bledy.back(), '\n') << "standard error ends inside a line";
  }
  for (const std::string& l : Linie(bledy)) {
    EXPECT_EQ(l.rfind("npc-check: ", 0), 0u) << "not a diagnostic: " << l;
  }
}

bool Podpowiedz(const std::string& linia) {
  return Pasuje(linia, "npc-check: *: unknown command \"*") ||
         Pasuje(linia,
                "npc-check: * more unknown command* on * line*; the report lists every one") ||
         Pasuje(linia,
                "npc-check: no suggestion for * unknown command*: the command list is too large to "
                "compare with all of it");
}

void ZgadzaSie(const std::string& bledy, const std::vector<std::string>& wzory) {
  SameDiagnostyki(bledy);
  std::vector<std::string> linie = Linie(bledy);
  bool z_podpowiedziami = false;
  // Podpowiedz serves for patterns as well as for real lines: a "*" in a pattern is just text that
  // the hint's own "*" covers.
  for (const std::string& w : wzory) z_podpowiedziami = z_podpowiedziami || Podpowiedz(w);
  if (!z_podpowiedziami) {
    std::vector<std::string> bez;
    for (const std::string& l : linie) {
      // With no patterns and a single hint on standard error, `bez` stays empty and the sizes
      // agree, 0 and 0. Once one pattern is a hint, every hint line needs its pattern.
      if (!Podpowiedz(l)) bez.push_back(l);
    }
    linie = bez;
  }
  EXPECT_EQ(linie.size(), wzory.size()) << "standard error:\n" << bledy;
  // Stops at the shorter list, so that a wrong count still shows which of the paired lines differ.
  for (std::size_t i = 0; i < linie.size() && i < wzory.size(); ++i) {
    EXPECT_TRUE(Pasuje(linie[i], wzory[i]))
        << "line " << i + 1 << " of standard error: " << linie[i]
        << "\ndoes not match: " << wzory[i];
  }
}

std::string ZKoncamiLinii(const std::string& tekst) {
  if (Posix()) return tekst;
  std::string wynik;
  for (char c : tekst) {
    // "a\n" becomes "a\r\n". The text must have bare line feeds: a CR already there would be
    // doubled.
    if (c == '\n') wynik += '\r';
    wynik += c;
  }
  return wynik;
}

void SprawdzWiersz(const Wiersz& c) {
  switch (c.warunek) {
    case Warunek::kZawsze:
      break;
    case Warunek::kPolskaStronaKodowa:
      if (!Posix() && StronaKodowaAnsi() != 1250) {
        GTEST_SKIP() << "needs the Polish ANSI code page, 1250; this Windows runs in "
                     << StronaKodowaAnsi();
      }
      break;
    case Warunek::kFlock:
      if (Posix() && !fs::exists(kProgramFlock)) {
        GTEST_SKIP() << kProgramFlock << " is not installed (Debian: apt-get install util-linux)";
      }
      break;
    case Warunek::kDowiazania: {
      std::string dlaczego;
      if (!MoznaDowiazania(dlaczego)) GTEST_SKIP() << "needs symbolic links: " << dlaczego;
      break;
    }
    // The remaining conditions all need POSIX first; what else they ask for is checked after the
    // switch.
    default:
      if (!Posix()) {
        // What exactly the row needs that Windows (or Wine) does not give.
        std::string potrzebne = c.potrzebne;
        if (potrzebne.empty()) {
          potrzebne = c.warunek == Warunek::kBezSanitizerow
                          ? "a limit on the run's memory (setrlimit; Wine ignores a job's)"
                      : c.warunek == Warunek::kStrace     ? "strace, to make a read fail"
                      : c.warunek == Warunek::kUrzadzenia ? "a device file, made with mknod"
                                                          : std::string();
        }
        GTEST_SKIP() << (potrzebne.empty() ? std::string(kTylkoPosix)
                                           : "needs POSIX: " + potrzebne);
      }
      break;
  }
#ifdef NPC_CHECK_SANITIZED
  if (c.warunek == Warunek::kBezSanitizerow) {
    GTEST_SKIP() << "memory limits need a build without sanitizers";
  }
#endif
  if (c.warunek == Warunek::kUrzadzenia) {
    std::string dlaczego;
    // Tried in a real case folder, which is removed before the skip, since GTEST_SKIP returns at
    // once.
    const fs::path proba = NowyFolder(c.nazwa);
    const bool mozna = ZrobUrzadzenie(proba / "proba", dlaczego);
    UsunFolder(proba);
    if (!mozna) GTEST_SKIP() << dlaczego;
  }
  if (c.warunek == Warunek::kStrace) {
    std::string dlaczego;
    if (Strace(dlaczego).empty()) GTEST_SKIP() << dlaczego;
  }
  const fs::path folder = NowyFolder(c.nazwa);
  if (c.opcje.bez_uprawnien) {
    std::string dlaczego;
    if (!MoznaBezUprawnien(folder, dlaczego)) {
      UsunFolder(folder);
      GTEST_SKIP() << dlaczego;
    }
  }
  for (const auto& [sciezka, tresc] : c.pliki) Zapisz(folder, sciezka, tresc);
  for (const std::string& k : c.katalogi) fs::create_directories(folder / "dir" / k);
  // Runs after the files and folders are made, so it can link to them or change their permissions.
  if (c.przygotuj) c.przygotuj(folder);
  const Wynik w = Uruchom(folder, c.opcje);

  EXPECT_EQ(w.status, c.status);
  const Wyjscie wy = c.opcje.wyjscie;
  const bool wyjscie_czytane = wy == Wyjscie::kPlik || wy == Wyjscie::kPotok ||
                               wy == Wyjscie::kNieblokujacyPotok || wy == Wyjscie::kRaport;
  if (c.raport) {
    const std::string oczekiwany = ZKoncamiLinii(c.raport());
    if (wyjscie_czytane) {
      // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not both texts,
      // which can be large.
      EXPECT_TRUE(w.wyjscie == oczekiwany)
          << "standard output differs: " << w.wyjscie.size() << " bytes of " << oczekiwany.size();
    }
    if (!c.sprawdz) {
      EXPECT_TRUE(w.jest_raport) << "no output.txt";
      EXPECT_TRUE(w.raport == oczekiwany)
          << "output.txt differs: " << w.raport.size() << " bytes of " << oczekiwany.size();
    }
  } else if (!c.sprawdz) {
    // Only the report's frame is known.
    EXPECT_TRUE(w.jest_raport) << "no output.txt";
    EXPECT_EQ(w.raport.rfind(ZKoncamiLinii("Uruchomione"), 0), 0u);
    // Looks for the line anywhere in the report. The leading line feed makes it start a line, and
    // becomes CR LF where the tool writes that.
    EXPECT_NE(w.raport.rfind(ZKoncamiLinii("\nIlosc bledow: ")), std::string::npos);
    if (wyjscie_czytane) {
      EXPECT_TRUE(w.wyjscie == w.raport) << "standard output and output.txt differ";
    }
  }
  if (c.sprawdz) c.sprawdz(folder, w);
#ifndef NPC_CHECK_SANITIZED
  if (c.max_rss_mb > 0 && Posix()) {
    // The limit is in megabytes and the measurement in kilobytes: 64 allows anything below 65536.
    EXPECT_LT(w.max_rss_kb, c.max_rss_mb * 1024);
  }
#endif
  // With kZBledami `bledy` holds standard output as well, so its lines are not all diagnostics.
  if (wy != Wyjscie::kZBledami) {
    if (c.dowolne_diagnostyki) {
      SameDiagnostyki(w.bledy);
    } else {
      ZgadzaSie(w.bledy, c.bledy);
    }
  }
  testing::Test::RecordProperty("max_rss_kb", static_cast<int>(w.max_rss_kb));
  // Comes last, so that a failure in any check above, the row's own included, keeps the folder;
  // FolderProcesu then cannot remove its parent, which is not empty.
  if (!testing::Test::HasFailure()) UsunFolder(folder);
}
