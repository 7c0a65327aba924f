// Many dialogue lines split at once split as each line alone would: the
// same key and command for every line that has one, numbered alike,
// whatever the lines hold and wherever they fall in the 64-byte windows,
// and whatever lies past the text.

#include "rozbior.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "reguly.h"
#include "slowa.h"

namespace {

using Podzial = std::tuple<std::size_t, std::string, std::string>;  // number, key, command

// Each line alone: split at its line feeds, without the CR before one, as
// the reader gives a line, then by reguly::rozbierz.
std::vector<Podzial> KazdaOsobno(const std::string& tekst) {
  std::vector<Podzial> wynik;
  std::size_t nr = 0;
  for (std::size_t od = 0; od < tekst.size(); ++nr) {
    const std::size_t lf = tekst.find('\n', od);
    std::string linia = tekst.substr(od, lf - od);
    if (!linia.empty() && linia.back() == '\r') linia.pop_back();
    const std::string wyscielana = linia + std::string(slowa::kZapas, '=');
    reguly::LiniaDialogu l;
    if (reguly::rozbierz(std::string_view(wyscielana.data(), linia.size()), l)) {
      wynik.emplace_back(nr, std::string(l.klucz), std::string(l.komenda));
    }
    od = lf + 1;
  }
  return wynik;
}

// All at once, with the bytes past the text such as would be taken for
// line ends and separators if they were read as part of it.
std::vector<Podzial> Razem(Rozbior& r, const std::string& tekst, std::size_t* linii = nullptr) {
  const std::string wyscielany = tekst + std::string(slowa::kZapas / 2, '=') +
                                 std::string(slowa::kZapas - slowa::kZapas / 2, '\n');
  r.zacznij(std::string_view(wyscielany.data(), tekst.size()));
  std::vector<Podzial> wynik;
  while (const std::size_t ile = r.dalej()) {
    EXPECT_LE(ile, Rozbior::kPartia);
    for (std::size_t i = 0; i < ile; ++i) {
      wynik.emplace_back(r.numer(i), std::string(r.klucz(i)), std::string(r.komendy()[i]));
    }
  }
  if (linii != nullptr) *linii = r.linii();
  return wynik;
}

std::size_t IleLinii(const std::string& tekst) {
  std::size_t n = 0;
  for (const char c : tekst) n += c == '\n';
  return n;
}

TEST(Rozbior, SplitsAsEachLineAlone) {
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
  };
  Rozbior r;
  for (const std::string& t : teksty) {
    std::size_t linii = 0;
    EXPECT_EQ(Razem(r, t, &linii), KazdaOsobno(t)) << t;
    EXPECT_EQ(linii, IleLinii(t)) << t;
  }
}

// Random lines of the bytes that matter, of every length up to beyond two
// windows, at every offset: thousands of texts, each checked whole.
TEST(Rozbior, SplitsRandomLinesAsEachLineAlone) {
  std::mt19937 los(20261216);
  const std::string bajty = "ab= \r\t\xC5";
  Rozbior r;  // one for all, as the tool reuses it
  for (int proba = 0; proba < 3000; ++proba) {
    std::string t;
    const int linii = std::uniform_int_distribution<int>(1, 12)(los);
    for (int l = 0; l < linii; ++l) {
      const int dl = std::uniform_int_distribution<int>(0, proba % 3 == 0 ? 150 : 20)(los);
      for (int i = 0; i < dl; ++i) {
        t += bajty[std::uniform_int_distribution<std::size_t>(0, bajty.size() - 1)(los)];
      }
      t += '\n';
    }
    std::size_t n = 0;
    ASSERT_EQ(Razem(r, t, &n), KazdaOsobno(t)) << t;
    ASSERT_EQ(n, IleLinii(t)) << t;
  }
}

// More lines than a batch holds: the batches follow on, numbered on.
TEST(Rozbior, BatchesFollowOn) {
  std::string t;
  for (int i = 0; i < 1000; ++i) t += (i % 3 == 0 ? "# note\n" : "k" + std::to_string(i) + "=c\n");
  Rozbior r;
  std::size_t linii = 0;
  const std::vector<Podzial> razem = Razem(r, t, &linii);
  EXPECT_EQ(razem, KazdaOsobno(t));
  EXPECT_EQ(razem.size(), 666u);
  EXPECT_EQ(linii, 1000u);
}

}  // namespace
