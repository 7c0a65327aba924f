#include "lsp/bufor.h"

#include <algorithm>

#include "reguly.h"

namespace lsp {

Bufor::Bufor(std::string_view tekst) {
  bajty_.reserve(tekst.size());
  dopisz(tekst, linie_);
  od_nowa();
}

void Bufor::dopisz(std::string_view tekst, std::vector<Miejsce>& linie) {
  const std::size_t poczatek = bajty_.size();
  bajty_.append(tekst);
  uzywane_ += tekst.size();
  for (std::size_t od = 0;;) {
    const std::size_t lf = tekst.find('\n', od);
    if (lf == std::string_view::npos) {
      linie.push_back({poczatek + od, tekst.size() - od});
      return;
    }
    linie.push_back({poczatek + od, lf - od});
    od = lf + 1;
  }
}

void Bufor::uporzadkuj() {
  if (bajty_.size() - uzywane_ <= uzywane_ + 4096) return;
  std::string nowe;
  nowe.reserve(uzywane_);
  for (Miejsce& m : linie_) {
    const std::size_t od = nowe.size();
    nowe.append(bajty_, m.od, m.dl);
    m.od = od;
  }
  bajty_.swap(nowe);
}

void Bufor::od_nowa() {
  znaczone_.clear();
  brudne_od_ = 0;
  brudne_do_ = linie_.size();
}

void Bufor::brudne(std::size_t od, std::size_t do_) {
  if (brudne_od_ == brudne_do_) {
    brudne_od_ = od;
    brudne_do_ = do_;
  } else {
    brudne_od_ = std::min(brudne_od_, od);
    brudne_do_ = std::max(brudne_do_, do_);
  }
}

std::string_view Bufor::linia(std::size_t i) const {
  return reguly::linia(surowa(i), i + 1 < linie_.size());
}

std::string Bufor::tekst(std::size_t zapas) const {
  std::string t;
  t.reserve(uzywane_ + linie_.size() + zapas);
  for (std::size_t i = 0; i < linie_.size(); ++i) {
    if (i > 0) t += '\n';
    t += surowa(i);
  }
  return t;
}

std::size_t Bufor::naglowek() const {
  for (const auto& z : znaczone_) {
    if ((z.second & kNaglowek) != 0) return z.first;
  }
  return linie_.size();
}

void Bufor::zmien(std::size_t linia_od, std::size_t bajt_od, std::size_t linia_do,
                  std::size_t bajt_do, std::string_view nowy) {
  const std::size_t ostatnia = linie_.size() - 1;
  if (linia_od > ostatnia) linia_od = ostatnia, bajt_od = linie_[ostatnia].dl;
  if (linia_do > ostatnia) linia_do = ostatnia, bajt_do = linie_[ostatnia].dl;
  if (linia_do < linia_od || (linia_do == linia_od && bajt_do < bajt_od)) {
    std::swap(linia_od, linia_do);
    std::swap(bajt_od, bajt_do);
  }
  bajt_od = std::min(bajt_od, linie_[linia_od].dl);
  bajt_do = std::min(bajt_do, linie_[linia_do].dl);
  // The changed lines: the start of the first, the new text, the end of the
  // last, written anew and split again at its line feeds.
  std::string polaczone;
  polaczone.reserve(bajt_od + nowy.size() + linie_[linia_do].dl - bajt_do);
  polaczone.append(surowa(linia_od).substr(0, bajt_od));
  polaczone.append(nowy);
  polaczone.append(surowa(linia_do).substr(bajt_do));
  const std::size_t usuniete = linia_do - linia_od;
  for (std::size_t i = linia_od; i <= linia_do; ++i) uzywane_ -= linie_[i].dl;
  std::vector<Miejsce> nowe;
  dopisz(polaczone, nowe);
  if (usuniete == 0 && nowe.size() == 1) {
    // Inside one line, as most keystrokes are.
    linie_[linia_od] = nowe[0];
    brudne(linia_od, linia_od + 1);
    uporzadkuj();
    return;
  }
  linie_.erase(linie_.begin() + static_cast<std::ptrdiff_t>(linia_od),
               linie_.begin() + static_cast<std::ptrdiff_t>(linia_do) + 1);
  linie_.insert(linie_.begin() + static_cast<std::ptrdiff_t>(linia_od), nowe.begin(), nowe.end());
  uporzadkuj();
  // What the lines after it were, moved to their new numbers.
  const std::ptrdiff_t przesuniecie =
      static_cast<std::ptrdiff_t>(nowe.size()) - static_cast<std::ptrdiff_t>(usuniete + 1);
  std::map<std::size_t, std::uint8_t> przesuniete;
  for (auto it = znaczone_.begin(); it != znaczone_.end(); ++it) {
    if (it->first < linia_od) {
      przesuniete.emplace_hint(przesuniete.end(), *it);
    } else if (it->first > linia_do) {
      przesuniete.emplace_hint(
          przesuniete.end(),
          static_cast<std::size_t>(static_cast<std::ptrdiff_t>(it->first) + przesuniecie),
          it->second);
    }
  }
  znaczone_.swap(przesuniete);
  // Lines still to be looked at from before have moved: all are, then.
  if (brudne_od_ != brudne_do_) brudne(0, linie_.size());
  // The new lines, the first of which holds the change's start: a line's
  // end, and so how its CR reads, changes only with a change that reaches
  // into that line.
  brudne(linia_od, std::min(linia_od + nowe.size(), linie_.size()));
}

}  // namespace lsp
