// The dialogue scan splits every line as the rules do (reguly.h), and so
// as Parser does, whatever the lines hold, wherever a separator or a line's end falls in the
// sixteen-, 32- and 64-byte windows the scan reads, and whatever lies past the text; a line alone,
// as the reader gives it, splits as it would inside a block. Each way the scan has is checked: line
// by line, and with the windows of 32 bytes where this processor has AVX2.

#include "szybko/rozbior.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "cechy.h"
#include "parser.h"
#include "reguly.h"
#include "wyscielony.h"

namespace {

using Podzial = std::tuple<std::size_t, std::string, std::string>;  // number, key, command

// A set that holds no command: every dialogue line comes out of the scan.
struct Zaden {
  bool zawiera(Wyscielony) const { return false; }
};

// Each line alone (reguly::linia), split by the rules.
std::vector<Podzial> WedlugRegul(const std::string& tekst) {
  std::vector<Podzial> wynik;
  std::size_t nr = 0;
  for (std::size_t od = 0; od < tekst.size(); ++nr) {
    std::size_t lf = tekst.find('\n', od);
    if (lf == std::string::npos) lf = tekst.size();
    const std::string_view linia =
        reguly::linia(std::string_view(tekst).substr(od, lf - od), lf < tekst.size());
    const reguly::LiniaDialogu d = reguly::linia_dialogu(linia);
    if (d.ma_komende) {
      wynik.emplace_back(nr, std::string(d.klucz.w(linia)), std::string(d.komenda.w(linia)));
    }
    od = lf + 1;
  }
  return wynik;
}

// Each line alone, split by Parser: at its line feeds, without the CR
// before one, and up to its first NUL byte, as the reader gives a line.
// The rules split as it does.
std::vector<Podzial> WedlugParsera(const std::string& tekst) {
  std::vector<Podzial> wynik;
  std::size_t nr = 0;
  for (std::size_t od = 0; od < tekst.size(); ++nr) {
    std::size_t lf = tekst.find('\n', od);
    if (lf == std::string::npos) lf = tekst.size();
    std::string linia = tekst.substr(od, lf - od);
    if (lf < tekst.size() && !linia.empty() && linia.back() == '\r') linia.pop_back();
    linia = linia.substr(0, linia.find('\0'));
    Parser p;
    p.separator = "=";
    p = linia;
    if (p.ilosc_el() >= 2) {
      Parser wartosc;
      wartosc = p.widok_el(1);
      wynik.emplace_back(nr, std::string(p.widok_el(0)), std::string(wartosc.widok_el(0)));
    }
    od = lf + 1;
  }
  EXPECT_EQ(wynik, WedlugRegul(tekst)) << tekst;
  return wynik;
}

// The ways of the scan this processor runs.
enum class Sposob { kPoLinii, kOknami };

std::vector<Sposob> Sposoby() {
  std::vector<Sposob> w = {Sposob::kPoLinii};
  if (cechy::avx2()) w.push_back(Sposob::kOknami);
  return w;
}

template <class Zbior, class Zla>
std::size_t Przejdz(Sposob sposob, Wyscielony tekst, const Zbior& komendy, Zla&& zla) {
#if defined(NPC_CHECK_AVX2)
  if (sposob == Sposob::kOknami) return szybko::rozbior::oknami(tekst, komendy, zla);
#endif
  (void)sposob;
  return szybko::rozbior::po_linii(tekst, komendy, zla);
}

// The scan over the text, padded with bytes such as would be taken for
// separators and line ends if they were read as part of it. A text whose
// last line has no line feed gets one right after it, as a line alone.
std::vector<Podzial> Skan(Sposob sposob, const std::string& tekst, std::size_t* linii = nullptr) {
  const Wyscielenie wyscielany(tekst, "= \r\n");
  std::vector<Podzial> wynik;
  const std::size_t n =
      Przejdz(sposob, wyscielany.widok(), Zaden(),
              [&](std::string_view klucz, std::string_view komenda, std::size_t nr) {
                wynik.emplace_back(nr, std::string(klucz), std::string(komenda));
              });
  if (linii != nullptr) *linii = n;
  return wynik;
}

TEST(Rozbior, WindowsOfThisProcessor) {
  if (!cechy::avx2()) GTEST_SKIP() << "no AVX2 here: the scan's windows are not checked";
  EXPECT_EQ(Sposoby().size(), 2u);
}

std::size_t IleLinii(const std::string& tekst) {
  std::size_t n = 0;
  for (const char c : tekst) n += c == '\n';
  return n + (!tekst.empty() && tekst.back() != '\n');
}

TEST(Rozbior, SplitsAsParser) {
  const std::string dlugi(100, 'k');  // fields further apart than a window
  const std::vector<std::string> teksty = {
      "",
      "\n",
      "k=cmd arg\n",
      "100 0=give_item txt_1\r\n101 1=say\n\n[x]\n",
      "  k = cmd\n",
      "=a=b\n",
      "a==b c\n",
      "a=\r\n",
      "a= \r\n",
      "a=b\r c\n",
      "a=b\r\r\n",
      "\r\n\r\n=\n==\n= =\n",
      dlugi + "=" + dlugi + " x\n" + "k=" + std::string(70, ' ') + "cmd\n",
      "k=" + dlugi + "\n" + std::string(130, ' ') + "k=c\n",
      "k\t1=c\td=e f\n\xEF\xBB\xBFk=\xC5\xBC\n",
      // A line alone, as the reader gives it: no line feed of its own.
      "k=cmd",
      "k=cmd\r",
      "k=\r",
      "k\r",
      "  ",
      "\r",
      "k= cmd\r\r\n",
      // A NUL byte ends its line: in the key, in the command, right after
      // it, after a CR, at either end, in a line longer than a window.
      std::string("k\0x=zzz\n1=b\n", 12),
      std::string("\0k=zzz\nk=\0zzz\n", 14),
      std::string("k=zz\0z\nk=zzz \0x\n", 16),
      std::string("k=zzz\r\0\nk=zzz\0\r\n", 16),
      dlugi + std::string("\0=x\n", 4) + "k=" + dlugi + std::string("\0\n", 2),
      std::string("k=c\0", 4),
  };
  for (const Sposob sposob : Sposoby()) {
    for (const std::string& t : teksty) {
      std::size_t linii = 0;
      EXPECT_EQ(Skan(sposob, t, &linii), WedlugParsera(t)) << t;
      EXPECT_EQ(linii, IleLinii(t)) << t;
    }
  }
}

TEST(Rozbior, DialogueLineSplitsIntoKeyAndCommand) {
  const struct {
    std::string wiersz;
    bool uzyta;  // has at least two elements
    std::string klucz;
    std::string komenda;
  } przypadki[] = {
      {"12 3=abc def", true, "12 3", "abc"},
      {"5 2=zzz qq", true, "5 2", "zzz"},
      // The key keeps its trailing spaces; the command is the first word.
      {"5 = zzz", true, "5 ", "zzz"},
      {"  7=def=zzz", true, "7", "def"},
      {"5=abc\tx y", true, "5", "abc\tx"},
      // An "=" while no element is open opens one.
      {"=5=abc", true, "=5", "abc"},
      {"5==abc", true, "5", "=abc"},
      {"x= =y", true, "x", "=y"},
      // Fewer than two elements: skipped, no error.
      {"=abc", false, "", ""},
      {"5=", false, "", ""},
      {"5=   ", false, "", ""},
      {"", false, "", ""},
      {"[dialog]", false, "", ""},
      {"plain text", false, "", ""},
      // Keys and commands that end at, just before and just after the end
      // of an eight-byte word, and lines that end inside one.
      {"1234567=abcdefgh", true, "1234567", "abcdefgh"},
      {"12345678=abcdefghi jk", true, "12345678", "abcdefghi"},
      {"123456789012345678=a", true, "123456789012345678", "a"},
      {"1=abcdefghijklmnop", true, "1", "abcdefghijklmnop"},
      {"1=abcdefghijklmnop ", true, "1", "abcdefghijklmnop"},
      {"123456789", false, "", ""},
  };
  for (const Sposob sposob : Sposoby()) {
    for (const auto& p : przypadki) {
      // A line alone, as the reader gives it, and in a block.
      for (const std::string& t : {p.wiersz, p.wiersz + "\n"}) {
        const std::vector<Podzial> w = Skan(sposob, t);
        ASSERT_EQ(w.size(), p.uzyta ? 1u : 0u) << "line '" << t << "'";
        if (!p.uzyta) continue;
        EXPECT_EQ(std::get<1>(w[0]), p.klucz) << "line '" << t << "'";
        EXPECT_EQ(std::get<2>(w[0]), p.komenda) << "line '" << t << "'";
      }
    }
  }
}

// An "=", a command's end and a line's end at every position of a 16-, 32-
// and 64-byte window, each line starting at every offset, in a block and
// alone.
TEST(Rozbior, EveryEdgeOfTheWindows) {
  for (const Sposob sposob : Sposoby()) {
    for (std::size_t przed = 0; przed < 3; ++przed) {
      for (std::size_t klucz = 1; klucz <= 70; ++klucz) {
        for (const std::size_t komenda : {1, 15, 16, 17, 31, 32, 33, 63, 64, 65}) {
          for (const std::string& koniec :
               {std::string("\n"), std::string("\r\n"), std::string(" x\n"), std::string("=y\n"),
                std::string("\tz w\n"), std::string("\0 x\n", 4)}) {
            const std::string linia =
                std::string(klucz, 'k') + "=" + std::string(komenda, 'c') + koniec;
            const std::string t = std::string(przed, '\n') + linia + linia;
            ASSERT_EQ(Skan(sposob, t), WedlugParsera(t)) << t;
            const std::string sama = linia.substr(0, linia.size() - 1);
            ASSERT_EQ(Skan(sposob, sama), WedlugParsera(sama)) << sama;
          }
        }
      }
    }
  }
}

// Every byte value at every position of a line that fills the 64-byte
// window, in a block and alone, split as the rules split it: a byte the
// scan misreads, or a rule it does not follow, fails here.
TEST(Rozbior, EveryByteAtEveryPlaceAsTheRules) {
  const std::string wzor = "k1 k2=cmd arg=x y" + std::string(50, 'z');
  for (const Sposob sposob : Sposoby()) {
    for (std::size_t at = 0; at < wzor.size(); ++at) {
      for (int c = 0; c < 256; ++c) {
        std::string linia = wzor;
        linia[at] = static_cast<char>(c);
        const std::string t = linia + "\n" + "a=b\n";
        ASSERT_EQ(Skan(sposob, t), WedlugRegul(t)) << "byte " << c << " at " << at;
        ASSERT_EQ(Skan(sposob, linia), WedlugRegul(linia)) << "byte " << c << " at " << at;
      }
    }
  }
}

// Random lines of the bytes that matter, of every length up to beyond two
// windows, at every offset: thousands of texts, each checked whole.
TEST(Rozbior, SplitsRandomLinesAsParser) {
  std::mt19937 los(20261216);
  const std::string bajty("ab= \r\t\xC5\0", 8);
  for (int proba = 0; proba < 3000; ++proba) {
    std::string t;
    const int linii = std::uniform_int_distribution<int>(1, 12)(los);
    for (int l = 0; l < linii; ++l) {
      const int dl = std::uniform_int_distribution<int>(0, proba % 3 == 0 ? 150 : 20)(los);
      for (int i = 0; i < dl; ++i) {
        t += bajty[std::uniform_int_distribution<std::size_t>(0, bajty.size() - 1)(los)];
      }
      if (l + 1 < linii || proba % 4 != 0) t += '\n';  // some end as a line alone
    }
    for (const Sposob sposob : Sposoby()) {
      std::size_t n = 0;
      ASSERT_EQ(Skan(sposob, t, &n), WedlugParsera(t)) << t;
      ASSERT_EQ(n, IleLinii(t)) << t;
    }
  }
}

// Only the lines whose command the set lacks come out, numbered among all.
TEST(Rozbior, OnlyUnknownCommandsComeOut) {
  struct TylkoSay {
    bool zawiera(Wyscielony nazwa) const { return std::string_view(nazwa) == "say"; }
  };
  const std::string t = "1=say hi\n2=sya\n\n3=say\r\n4=says\n";
  const Wyscielenie wyscielany(t);
  for (const Sposob sposob : Sposoby()) {
    std::vector<Podzial> wynik;
    EXPECT_EQ(Przejdz(sposob, wyscielany.widok(), TylkoSay(),
                      [&](std::string_view k, std::string_view c, std::size_t nr) {
                        wynik.emplace_back(nr, std::string(k), std::string(c));
                      }),
              5u);
    EXPECT_EQ(wynik, (std::vector<Podzial>{{1, "2", "sya"}, {4, "4", "says"}}));
  }
}

}  // namespace
