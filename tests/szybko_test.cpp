// Each fast path (szybko/) against the plain rule it speeds up: the byte
// classes and fields of reguly.h, the edits of edycje.h, and the compare of
// two names byte for byte. Every byte value stands at every position of
// the window each reads, so that a change to a rule that its twin does not
// follow fails here, naming the twin. The dialogue scan's own table is in
// rozbior_test.cpp.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cechy.h"
#include "czytnik.h"
#include "edycje.h"
#include "komendy.h"
#include "pamiec.h"
#include "reguly.h"
#include "szybko/lista.h"
#include "szybko/odleglosc.h"
#include "szybko/pola.h"
#include "szybko/szukanie.h"
#include "wyscielony.h"

namespace {

// Padding such as would be taken for more of the text if it were read.
std::string Wyscielony_(std::string tekst, std::string_view reszta) {
  tekst += '\n';
  for (std::size_t i = 1; i < Wyscielony::kZapas; ++i) tekst += reszta[i % reszta.size()];
  return tekst;
}

// Every way of each search of the dialogue scan gives the first byte of
// its kind at or after the start, whatever the length, the start and the
// place of that byte, though the padding after the text holds such bytes
// too; with none in the text, the line feed right after it.
TEST(Szybko, SearchesStopAtTheFirstByteOfTheirKind) {
  using Szukaj = std::size_t (*)(const char*, std::size_t);
  struct Sposob {
    std::string nazwa;
    Szukaj rownej_lub_lf, lf, granicy;
  };
  std::vector<Sposob> sposoby = {{"bytes", szybko::bajtami::do_rownej_lub_lf,
                                  szybko::bajtami::do_lf, szybko::bajtami::do_granicy}};
#ifdef NPC_CHECK_SLOWAMI
  sposoby.push_back({"words", szybko::slowami::do_rownej_lub_lf, szybko::slowami::do_lf,
                     szybko::slowami::do_granicy});
#endif
#ifdef NPC_CHECK_SSE2
  sposoby.push_back(
      {"SSE2", szybko::sse2::do_rownej_lub_lf, szybko::sse2::do_lf, szybko::sse2::do_granicy});
#endif
  // What each search stops at, from the rules: the separator or a line
  // feed; a line feed; and every byte that may end a command, which the
  // scan then tells apart.
  for (int c = 0; c < 256; ++c) {
    const auto b = static_cast<unsigned char>(c);
    if (reguly::odstep(b) || b == reguly::kRozdzielacz || b == reguly::kKoniecLinii ||
        b == reguly::kPowrot) {
      ASSERT_TRUE(szybko::granica(b)) << "byte " << c << " ends a command";
    }
  }
  for (std::size_t n = 0; n <= 70; ++n) {
    for (int c = 0; c < 256; ++c) {
      const auto b = static_cast<unsigned char>(c);
      const bool rownej_lub_lf = b == reguly::kRozdzielacz || b == reguly::kKoniecLinii;
      const bool lf = b == reguly::kKoniecLinii;
      const bool granicy = szybko::granica(b);
      for (std::size_t at = 0; at <= n; ++at) {  // n: none
        std::string tekst(n, 'a');
        if (at < n) tekst[at] = static_cast<char>(b);
        tekst = Wyscielony_(tekst, "= \n");
        for (const std::size_t j : {std::size_t{0}, at > 0 ? at - 1 : 0, at}) {
          for (const Sposob& s : sposoby) {
            const bool w = j <= at && at < n;
            ASSERT_EQ(s.rownej_lub_lf(tekst.data(), j), w && rownej_lub_lf ? at : n)
                << s.nazwa << ": " << n << " bytes, " << c << " at " << at << ", from " << j;
            ASSERT_EQ(s.lf(tekst.data(), j), w && lf ? at : n)
                << s.nazwa << ": " << n << " bytes, " << c << " at " << at << ", from " << j;
            ASSERT_EQ(s.granicy(tekst.data(), j), w && granicy ? at : n)
                << s.nazwa << ": " << n << " bytes, " << c << " at " << at << ", from " << j;
          }
        }
      }
    }
  }
}

// The window of masks that the scan reads where the processor has AVX2:
// each byte's bit in each mask is its class.
TEST(Szybko, WindowMasksAreTheByteClasses) {
#if defined(NPC_CHECK_AVX2)
  if (!cechy::avx2()) GTEST_SKIP() << "no AVX2 here: the window is not run";
  for (std::size_t at = 0; at < 32; ++at) {
    for (int c = 0; c < 256; ++c) {
      const auto b = static_cast<unsigned char>(c);
      std::string tekst(64, 'a');
      tekst[at] = static_cast<char>(b);
      const szybko::Okno o = szybko::avx2::okno(tekst.data());
      const std::uint32_t bit = std::uint32_t{1} << at;
      const bool rowna_lub_lf = b == reguly::kRozdzielacz || b == reguly::kKoniecLinii;
      ASSERT_EQ(o.rowna_lub_lf, rowna_lub_lf ? bit : 0u) << c << " at " << at;
      ASSERT_EQ(o.granice, szybko::granica(b) ? bit : 0u) << c << " at " << at;
      ASSERT_EQ(o.lf, b == reguly::kKoniecLinii ? bit : 0u) << c << " at " << at;
      ASSERT_EQ(szybko::avx2::nul(tekst.data()), b == 0 ? bit : 0u) << c << " at " << at;
      ASSERT_EQ(szybko::avx2::nul_przed(tekst.data(), at), false) << c << " at " << at;
      ASSERT_EQ(szybko::avx2::nul_przed(tekst.data(), at + 1), b == 0) << c << " at " << at;
    }
  }
#else
  GTEST_SKIP() << "built without AVX2: the window is not built";
#endif
}

// The key's two words read sixteen bytes at a time are the rule's, for
// keys of every length around sixteen, each byte at each place.
TEST(Szybko, KeyFieldsAsTheRule) {
  for (const std::string& wzor : {std::string(18, 'k'), std::string("k k k k k k k k k "),
                                  std::string("  kk  kk  kk  kk  "), std::string(18, ' ')}) {
    for (std::size_t n = 0; n <= 17; ++n) {
      for (std::size_t at = 0; at < n; ++at) {
        for (int c = 0; c < 256; ++c) {
          std::string klucz = wzor.substr(0, n);
          klucz[at] = static_cast<char>(c);
          const Wyscielenie w(klucz, " x ");
          const reguly::PolaKlucza szybko = szybko::pola(w.widok());
          const reguly::PolaKlucza regula = reguly::pola(klucz);
          ASSERT_TRUE(szybko.b.od == regula.b.od && szybko.b.dl == regula.b.dl &&
                      szybko.fl.od == regula.fl.od && szybko.fl.dl == regula.fl.dl)
              << "key '" << klucz << "': byte " << c << " at " << at;
        }
      }
    }
  }
}

// The command list's words walked in the reader's pieces are the rule's
// words of the line, whatever byte stands where, and wherever a piece
// ends.
TEST(Szybko, ListWordsAsTheRule) {
  const std::string wzor = "ab  c d=e  fgh";
  for (std::size_t at = 0; at < wzor.size(); ++at) {
    for (int c = 0; c < 256; ++c) {
      if (c == reguly::kKoniecLinii || c == 0) continue;  // they end the line
      std::string linia = wzor;
      linia[at] = static_cast<char>(c);
      std::vector<std::string> wedlug_reguly;
      const std::string_view l = reguly::linia(linia, false);
      std::size_t j = 0;
      for (std::string_view s; !(s = reguly::nastepna_komenda(l, j)).empty();) {
        wedlug_reguly.emplace_back(s);
      }
      for (const std::size_t blok : {std::size_t{1}, std::size_t{3}, std::size_t{64}}) {
        Pamiec m(linia, blok);
        Czytnik czytnik;
        Blad b;
        ASSERT_TRUE(czytnik.otworz(m, b));
        std::vector<std::string> slowa;
        std::string biezace;
        ASSERT_TRUE(szybko::slowa_listy(
            czytnik, b, [&](std::string_view k) { biezace.append(k); },
            [&] {
              slowa.push_back(biezace);
              biezace.clear();
            }));
        ASSERT_EQ(slowa, wedlug_reguly) << "byte " << c << " at " << at << ", pieces of " << blok;
      }
    }
  }
}

// The edits a row at a time are the edits a cell at a time, whatever byte
// stands at any place of either name, for each limit the rows take.
TEST(Szybko, EditsRowAtATimeAsCellByCell) {
  const std::string wzory[] = {"give_item", "sya", "a", "set_flag_number_16"};
  for (const std::string& a : wzory) {
    for (const std::string& b : wzory) {
      for (std::size_t at = 0; at < a.size(); ++at) {
        for (int c = 0; c < 256; ++c) {
          std::string zmienione = a;
          zmienione[at] = static_cast<char>(c);
          for (std::size_t limit = 1; limit <= 3; ++limit) {
            std::size_t d = 0;
            std::uint64_t k = 0;
            if (!szybko::odleglosc_wierszami(zmienione, b, limit, d, k)) {
              GTEST_SKIP() << "this build takes no row at a time";
            }
            ASSERT_EQ(d, edycje::po_komorce(zmienione, b, limit))
                << "'" << zmienione << "' to '" << b << "', limit " << limit;
            ASSERT_TRUE(szybko::odleglosc_wierszami(b, zmienione, limit, d, k));
            ASSERT_EQ(d, edycje::po_komorce(b, zmienione, limit))
                << "'" << b << "' to '" << zmienione << "', limit " << limit;
          }
        }
      }
    }
  }
}

// The set's hashes and compares, a word, sixteen or 32 bytes at a time,
// tell names apart as a compare byte for byte does: names of every length
// around the tables' sizes, with each byte value at each place, found when
// listed and not found when one byte differs.
TEST(Szybko, NamesComparedAsBytes) {
  for (const std::size_t n : {1, 7, 8, 9, 15, 16, 17, 24, 31, 32, 33, 40}) {
    std::string lista;
    std::set<std::string> nazwy;
    const auto nazwa = [&](std::size_t at, int c) {
      std::string w(n, 'n');
      w[at] = static_cast<char>(c);
      return w;
    };
    // The list holds the even bytes at every place; a space, a line feed
    // and a NUL are not part of any name, and a CR is not tried.
    const auto w_nazwie = [](int c) {
      return c != ' ' && c != reguly::kKoniecLinii && c != 0 && c != reguly::kPowrot;
    };
    for (std::size_t at = 0; at < n; ++at) {
      for (int c = 0; c < 256; c += 2) {
        if (!w_nazwie(c)) continue;
        nazwy.insert(nazwa(at, c));
        lista += nazwa(at, c) + " ";
      }
    }
    Pamiec m(lista);
    Czytnik czytnik;
    Blad b;
    ASSERT_TRUE(czytnik.otworz(m, b));
    ListaKomend komendy;
    ASSERT_TRUE(komendy.wczytaj(czytnik, b));
    for (std::size_t at = 0; at < n; ++at) {
      for (int c = 0; c < 256; ++c) {
        if (!w_nazwie(c)) continue;
        const std::string szukana = nazwa(at, c);
        const Wyscielenie w(szukana, std::string(1, static_cast<char>(c)));
        const bool jest = nazwy.count(szukana) != 0;
        ASSERT_EQ(komendy.zawiera(w.widok()), jest) << n << " bytes, " << c << " at " << at;
        if (cechy::avx2()) {
          ASSERT_EQ(komendy.zawiera_avx2(w.widok()), jest) << n << " bytes, " << c << " at " << at;
        }
      }
    }
  }
}

}  // namespace
