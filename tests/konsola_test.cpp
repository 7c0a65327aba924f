// What a user sees on a console and in standard error, in process: whether
// a run waits before its window closes, names as standard error shows them
// (on Windows, ANSI bytes as their letters), and the console's control
// handler, called beside a message being written.

#include "konsola.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "dysk.h"
#include "komunikaty.h"
#include "przerwanie.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace {

TEST(Okno, WaitsOnlyInAWindowOfItsOwn) {
  const struct {
    const char* co;
    konsola::Okno k;
    bool czeka;
  } przypadki[] = {
      {"double-clicked in Explorer", {1, true, true, true, true, true}, true},
      {"from cmd or PowerShell: the shell shares the console",
       {2, true, true, true, true, false},
       false},
      {"from a .bat file", {3, true, true, true, true, false}, false},
      // A window of its own, but no one there to press Enter.
      {"start /wait from a .bat file", {1, true, true, true, true, false}, false},
      {"by Task Scheduler", {1, true, true, true, true, false}, false},
      {"by Explorer, sharing a console", {2, true, true, true, true, true}, false},
      {"a hidden console, or Wine from a terminal", {1, false, true, true, true, true}, false},
      {"standard input redirected", {1, true, false, true, true, true}, false},
      {"standard output to a file or pipe", {1, true, true, false, true, true}, false},
      {"standard error to a file or pipe", {1, true, true, true, false, true}, false},
      {"no console at all", {0, false, false, false, false, false}, false},
  };
  for (const auto& p : przypadki) EXPECT_EQ(konsola::czekac(p.k), p.czeka) << p.co;
}

TEST(Komunikaty, NamesAsStandardErrorShowsThem) {
#ifdef _WIN32
  if (GetACP() != 1250)
    GTEST_SKIP() << "needs the Polish ANSI code page, 1250 (LC_ALL=pl_PL.UTF-8 under Wine)";
#endif
  const struct {
    std::string nazwa;
    std::string posix;    // names are bytes
    std::string windows;  // names not UTF-8 are CP1250 text
  } przypadki[] = {
      // UTF-8 stays UTF-8.
      {"npc/\xC5\xBC\xC3\xB3\xC5\x82w.ini", "npc/\xC5\xBC\xC3\xB3\xC5\x82w.ini",
       "npc/\xC5\xBC\xC3\xB3\xC5\x82w.ini"},
      {"\xF0\x9F\x90\xA2", "\xF0\x9F\x90\xA2", "\xF0\x9F\x90\xA2"},  // outside the BMP
      // CP1250: brak_żółw, and Ś ś Ź ź Ż, which are C1 bytes in Latin-1.
      {"npc/brak_\xBF\xF3\xB3w.ini", "npc/brak_\\xbf\\xf3\\xb3w.ini",
       "npc/brak_\xC5\xBC\xC3\xB3\xC5\x82w.ini"},
      {"\x8C\x9C\x8F\x9F\xAF", "\\x8c\\x9c\\x8f\\x9f\\xaf",
       "\xC5\x9A\xC5\x9B\xC5\xB9\xC5\xBA\xC5\xBB"},
      // Valid UTF-8 and CP1250 both: read as UTF-8, as the file was found.
      {"STR\xD3\xAF", "STR\xD3\xAF", "STR\xD3\xAF"},
      // Controls stay escaped, after decoding too: C0, DEL, and a byte
      // CP1250 leaves as a C1 control.
      {"a\x1b"
       "b\x7f",
       "a\\x1bb\\x7f", "a\\x1bb\\x7f"},
      // A byte CP1250 has no letter for: the list's own byte, escaped.
      {"\x81x\xBF", "\\x81x\\xbf", "\\x81x\xC5\xBC"},
      {"bad\x81\x98.ini", "bad\\x81\\x98.ini", "bad\\x81\\x98.ini"},
      {"a\\b\"", "a\\\\b\\\"", "a\\\\b\\\""},
  };
  for (const auto& p : przypadki) {
#ifdef _WIN32
    const std::string& oczekiwana = p.windows;
#else
    const std::string& oczekiwana = p.posix;
#endif
    EXPECT_EQ(komunikat::sciezka(p.nazwa), oczekiwana) << p.nazwa;
    EXPECT_EQ(komunikat::cytat(p.nazwa), "\"" + oczekiwana + "\"") << p.nazwa;
  }
}

#ifdef _WIN32
// What the handler writes out, and how much of the message it saw.
std::atomic<std::size_t> napisane{0};
std::atomic<std::size_t> w_zrzucie{0};
void Zrzut() {
  w_zrzucie = napisane.load();
}
#endif

// Ctrl+C while a long message is being written: the handler, on a thread
// of its own, waits for the message to end, then writes out all of it.
TEST(Przerwanie, ConsoleEventWaitsForTheMessageInProgress) {
#ifndef _WIN32
  GTEST_SKIP() << "console control events are Windows'; POSIX signals have their own rows";
#else
  przerwanie::przygotuj(&Zrzut);
  constexpr std::size_t kDlugosc = 1000000;
  przerwanie::wejdz();
  napisane = 0;
  std::atomic<unsigned> status{0};
  std::thread obsluga([&] { status = przerwanie::zdarzenie_konsoli(CTRL_C_EVENT); });
  // The message goes on until the event is seen waiting, and past it.
  const auto koniec = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!przerwanie::czeka() && std::chrono::steady_clock::now() < koniec) {
    napisane = napisane + 1;
    std::this_thread::yield();
  }
  ASSERT_TRUE(przerwanie::czeka()) << "the event was not seen";
  napisane = kDlugosc;
  przerwanie::wyjdz();
  obsluga.join();
  EXPECT_EQ(w_zrzucie.load(), kDlugosc) << "written out before the message ended";
  EXPECT_EQ(status.load(), static_cast<unsigned>(STATUS_CONTROL_C_EXIT));
#endif
}

}  // namespace
