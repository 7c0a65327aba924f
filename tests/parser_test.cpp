#include "parser.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "reguly.h"

namespace {

// The first word (as split at spaces) of the next element of `t` at or
// after `j`, split at `sep`: what the check reads as a dialogue line's
// command.
std::string_view PierwszeSlowo(std::string_view t, char sep, std::size_t j) {
  std::size_t k = 0;
  return reguly::nastepne_slowo(reguly::nastepny(t, sep, j), k);
}

int Znajdz(Parser& p, std::string_view s) {
  return p.znajdz_el(s);
}

std::vector<std::string> Elementy(Parser& p) {
  std::vector<std::string> wynik;
  for (int i = 0; i < p.ilosc_el(); ++i) wynik.push_back(p.pokaz_el(i));
  return wynik;
}

struct Podzial {
  const char* separator;
  std::string tekst;
  std::vector<std::string> elementy;
};

TEST(Parser, SplitsTextIntoElements) {
  const Podzial przypadki[] = {
      // Separator "=": spaces before an element are dropped, inner and
      // trailing spaces stay.
      {"=", "12 3=xx yy", {"12 3", "xx yy"}},
      {"=", "a=b=c", {"a", "b", "c"}},
      {"=", "a = b", {"a ", "b"}},
      {"=", " a = b ", {"a ", "b "}},
      {"=", " a", {"a"}},
      {"=", "a ", {"a "}},
      {"=", "   ", {}},
      {"=", "", {}},
      // A separator met while no element is open opens one.
      {"=", "a==b", {"a", "=b"}},
      {"=", "=a=b", {"=a", "b"}},
      {"=", "=", {"="}},
      {"=", "x= =y", {"x", "=y"}},
      {"=", "5=   ", {"5"}},
      // Nothing makes an empty element.
      {"=", "a=", {"a"}},
      {"=", "a===", {"a", "="}},
      // Separator " ": runs of spaces separate, ends are dropped.
      {" ", "12 3", {"12", "3"}},
      {" ", "xx yy", {"xx", "yy"}},
      {" ", "a ", {"a"}},
      {" ", "  a  b  ", {"a", "b"}},
      {" ", "abc  def ghi", {"abc", "def", "ghi"}},
      // Tabs and high bytes are ordinary characters.
      {" ", "a\tb c", {"a\tb", "c"}},
      {" ", "\xff\x80 \x1a", {"\xff\x80", "\x1a"}},
      {"=", "5\t2=zzz", {"5\t2", "zzz"}},
      // Texts longer than a machine word, with the separator at every kind
      // of offset.
      {"=", "1234567=", {"1234567"}},
      {"=", "12345678=9", {"12345678", "9"}},
      {"=", "1234567890=abcdefghij", {"1234567890", "abcdefghij"}},
      {"=", "abcdefghijklmnopq=rstuvwxyz0123456", {"abcdefghijklmnopq", "rstuvwxyz0123456"}},
      {" ", "abcdefgh ijklmnop qrstuvw", {"abcdefgh", "ijklmnop", "qrstuvw"}},
      {" ",
       "\x01\x01\x01\x01\x01\x01\x01\x01\x01 \x80\x80\xff\xfe\x21\x21\x20\x21",
       {"\x01\x01\x01\x01\x01\x01\x01\x01\x01", "\x80\x80\xff\xfe\x21\x21", "\x21"}},
      {"=", std::string("abcdefghij\0klmnopqrs=t", 22), {"abcdefghij", "klmnopqrs", "t"}},
      // A NUL byte ends an element and is skipped, but never opens one.
      {"=", std::string("a\0b=c", 5), {"a", "b", "c"}},
      {" ", std::string("\0\0a", 3), {"a"}},
  };
  for (const Podzial& p : przypadki) {
    Parser parser;
    parser.separator = p.separator;
    parser = p.tekst;
    EXPECT_EQ(Elementy(parser), p.elementy)
        << "separator '" << p.separator << "', text '" << p.tekst << "'";

    // The same split, without storing the text, of a text that goes on
    // past its end with neither a NUL nor padding: only its own bytes count.
    const std::string dalej = p.tekst + "q=q q=\x01";
    const std::string_view t(dalej.data(), p.tekst.size());
    std::vector<std::string> kolejne;
    std::size_t j = 0;
    for (std::string_view el; !(el = Parser::nastepny_el(t, p.separator[0], j)).empty();) {
      kolejne.emplace_back(el);
    }
    EXPECT_EQ(kolejne, p.elementy) << "one by one: '" << p.tekst << "'";

    // The first word of each element, as a Parser split at spaces gives it.
    j = 0;
    for (const std::string& el : p.elementy) {
      Parser slowa;
      slowa = el;
      EXPECT_EQ(PierwszeSlowo(t, p.separator[0], j), slowa[0]) << p.tekst;
      Parser::nastepny_el(t, p.separator[0], j);
    }
    EXPECT_EQ(PierwszeSlowo(t, p.separator[0], j), "") << p.tekst;
  }
}

TEST(Parser, NewParserIsEmpty) {
  Parser p;
  EXPECT_EQ(p.ilosc_el(), 0);
  EXPECT_STREQ(static_cast<const char*>(p), "");
  EXPECT_EQ(p.separator, " ");
  EXPECT_EQ(Znajdz(p, "a"), -1);
}

TEST(Parser, ShowsElementsAndText) {
  Parser p;
  p.ustaw_tekst("ab  cd");
  EXPECT_EQ(p[1], "cd");
  EXPECT_EQ(p.pokaz_el(0), "ab");
  EXPECT_EQ(p.widok_el(1), "cd");
  EXPECT_STREQ(static_cast<const char*>(p), "ab  cd");
}

TEST(Parser, FindsFirstWholeEqualElement) {
  Parser p;
  p = "abc ab x ab";
  struct {
    std::string szukany;
    int numer;
  } const przypadki[] = {
      {"ab", 1},                      // whole match, not a prefix of 'abc'
      {"abc", 0},                     //
      {"AB", -1},                     // case counts
      {"a", -1},                      // no prefix match
      {"x", 2},                       //
      {std::string("ab\0zz", 5), 1},  // compared up to its first NUL
      {std::string("ab\0", 3), 1},    //
      {std::string("a\0b", 3), -1},   //
      {std::string("\0", 1), -1},     //
      {std::string("\0ab", 3), -1},   //
      {"", -1},                       //
      {"ab x", -1},                   // elements, not the text
  };
  for (const auto& c : przypadki) EXPECT_EQ(Znajdz(p, c.szukany), c.numer) << c.szukany;
}

// Of a name given twice, the first one's number.
TEST(Parser, FindsInLongList) {
  const int ile = 2500;
  const auto nazwa = [](int i) {
    return i % 3 == 0 ? "dlugie_polecenie_" + std::to_string(i) : "k" + std::to_string(i);
  };
  std::string tekst;
  for (int i = 0; i < 2 * ile; ++i) tekst += nazwa(i % ile) + " ";
  Parser p;
  p = tekst;
  ASSERT_EQ(p.ilosc_el(), 2 * ile);
  for (int i = 0; i < ile; i += 7) ASSERT_EQ(Znajdz(p, nazwa(i)), i);
  EXPECT_EQ(Znajdz(p, "k" + std::to_string(ile)), -1);
  EXPECT_EQ(Znajdz(p, std::string("k1\0x", 4)), 1);
}

TEST(Parser, SecondTextDiscardsFirst) {
  Parser p;
  p = "a b c d";
  EXPECT_EQ(Znajdz(p, "d"), 3);
  p = "x";
  EXPECT_EQ(Elementy(p), std::vector<std::string>{"x"});
  EXPECT_EQ(Znajdz(p, "d"), -1);
  EXPECT_EQ(Znajdz(p, "x"), 0);
  p = "";
  EXPECT_EQ(p.ilosc_el(), 0);
  EXPECT_EQ(Znajdz(p, "x"), -1);
}

TEST(Parser, NewSeparatorTakesEffectAtNextText) {
  Parser p;
  p = "a=b c";
  p.separator = "=";
  EXPECT_EQ(Elementy(p), (std::vector<std::string>{"a=b", "c"}));
  p = "a=b c";
  EXPECT_EQ(Elementy(p), (std::vector<std::string>{"a", "b c"}));
}

}  // namespace
