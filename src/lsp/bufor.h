// Bufor: a file's text as the editor holds it, a line at a time, changed a
// range at a time, with what each line is to the check kept for the lines
// a change did not touch: a keystroke costs its line, not the file.
//
// A line is what lies between line feeds, read by the rules
// (reguly::linia: without a CR right before its line feed, and up to a
// NUL byte; the first without a byte order mark, which the tool's reader
// skips too).
//
// The editor counts lines otherwise: a CR alone ends one for it too. Its
// places (line, column in its units) are turned into a line's bytes here
// and back, so that such a CR moves nothing; most texts have none, and for
// them a line is the editor's line. What a line is to the check does not hang on where the line
// stands, so it is worked out once a change, for the changed lines only;
// where the dialogue starts is told from the lines marked as its header.
//
// The lines' bytes are kept in one string, each line where its place says:
// a new text is one copy, whatever its number of lines, and a changed line
// is written anew at the string's end, what it was left unused until the
// unused bytes outgrow the used ones, when the string is written afresh.

#ifndef NPC_CHECK_LSP_BUFOR_H_
#define NPC_CHECK_LSP_BUFOR_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lsp/pozycje.h"

namespace lsp {

class Bufor {
 public:
  // What a line is to the check, as bits.
  enum Rodzaj : std::uint8_t {
    kNaglowek = 1,  // exactly "[dialog]"
    kPodobny = 2,   // only looks like it
    kZla = 4,       // a dialogue line whose command the list lacks, where it is in the dialogue
  };

  explicit Bufor(std::string_view tekst = std::string_view());

  // The text from (linia_od, bajt_od) to (linia_do, bajt_do), places in the
  // lines' bytes, replaced by `nowy`. Places past a line or the text are
  // taken at its end. The lines it touched are to be looked at again; look
  // (przejrzyj) after each change, or every line is looked at again.
  void zmien(std::size_t linia_od, std::size_t bajt_od, std::size_t linia_do, std::size_t bajt_do,
             std::string_view nowy);
  // Every line is to be looked at again (the command list changed).
  void od_nowa();

  std::size_t linii() const { return linie_.size(); }
  // The lines the editor counts: a CR alone ends one too.
  std::size_t linii_edytora() const { return przed(linie_.size()); }
  // Line i's bytes between its line feeds, and as the rules read it.
  std::string_view surowa(std::size_t i) const {
    return std::string_view(bajty_.data() + linie_[i].od, linie_[i].dl);
  }
  std::string_view linia(std::size_t i) const;
  // Where line i as the rules read it starts in its raw bytes: past the
  // byte order mark on the first line.
  std::size_t poczatek(std::size_t i) const { return i == 0 ? bom_ : 0; }

  // The editor's place (its line, a column in `j`) as a line and a byte of
  // linia(line); a place past a line is at its end (before its CR), one
  // past the text at the text's end.
  void z_edytora(std::size_t nr, std::size_t kolumna, Jednostki j, std::size_t& linia,
                 std::size_t& bajt) const;
  // The byte `bajt` of linia(i) as the editor's line and column in `j`.
  void do_edytora(std::size_t i, std::size_t bajt, Jednostki j, std::size_t& nr,
                  std::size_t& kolumna) const;
  // The text, with room reserved for `zapas` more bytes after it.
  std::string tekst(std::size_t zapas = 0) const;

  // Gives each line to be looked at again to ocen(i, line), which says
  // what it is (bits of Rodzaj); then the lines that are something, in
  // order, are in `znaczone`.
  template <class Ocen>
  void przejrzyj(Ocen&& ocen) {
    for (std::size_t i = brudne_od_; i < brudne_do_ && i < linie_.size(); ++i) {
      const std::uint8_t r = ocen(i, linia(i));
      if (r == 0) {
        znaczone_.erase(i);
      } else {
        znaczone_[i] = r;
      }
    }
    brudne_od_ = brudne_do_ = 0;
  }
  const std::map<std::size_t, std::uint8_t>& znaczone() const { return znaczone_; }
  // Whether every line is to be looked at again (a new text, a new list):
  // then the whole text may be looked at at once, and what was found of it
  // given to przejrzane, in place of przejrzyj.
  bool wszystko_do_przejrzenia() const {
    return brudne_od_ == 0 && brudne_do_ >= linie_.size() && brudne_do_ > 0;
  }
  void przejrzane(std::map<std::size_t, std::uint8_t> znaczone) {
    znaczone_ = std::move(znaczone);
    brudne_od_ = brudne_do_ = 0;
  }

  // The first line of the dialogue's header; linii() when there is none.
  std::size_t naglowek() const;

 private:
  // A line's place in bajty_.
  struct Miejsce {
    std::size_t od, dl;
  };
  void brudne(std::size_t od, std::size_t do_);
  // Appends the lines of `tekst`, split at its line feeds, to bajty_ and
  // their places to `linie`.
  void dopisz(std::string_view tekst, std::vector<Miejsce>& linie);
  // Writes bajty_ afresh when most of it is no longer used.
  void uporzadkuj();
  // The CRs alone in line i (not before its line feed).
  std::size_t samotne_cr(std::size_t i) const;
  // Counts them again for lines [od, do) of linie_.
  void policz_cr(std::size_t od, std::size_t do_);
  // The editor's lines before line i.
  std::size_t przed(std::size_t i) const;

  std::string bajty_;
  std::size_t uzywane_ = 0;     // bytes of bajty_ that lines use
  std::vector<Miejsce> linie_;  // never empty: "" is one empty line
  std::map<std::size_t, std::uint8_t> znaczone_;
  std::size_t brudne_od_ = 0, brudne_do_ = 0;  // lines [od, do) to look at again
  std::size_t bom_ = 0;                        // the first line's byte order mark: 0 or 3
  std::map<std::size_t, std::size_t> cr_;      // the lines with CRs alone, and how many
};

}  // namespace lsp

#endif  // NPC_CHECK_LSP_BUFOR_H_
