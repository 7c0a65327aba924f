#include "lsp/bufor.h"

#include <algorithm>

#include "reguly.h"

namespace lsp {

namespace {

// `tekst` split at its line feeds: one more line than it has of them.
std::vector<std::string> podziel(std::string_view tekst) {
  std::vector<std::string> linie;
  for (std::size_t od = 0;;) {
    const std::size_t lf = tekst.find('\n', od);
    if (lf == std::string_view::npos) {
      linie.emplace_back(tekst.substr(od));
      return linie;
    }
    linie.emplace_back(tekst.substr(od, lf - od));
    od = lf + 1;
  }
}

}  // namespace

Bufor::Bufor(std::string_view tekst) : linie_(podziel(tekst)) {
  od_nowa();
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
  return reguly::linia(linie_[i], i + 1 < linie_.size());
}

std::string Bufor::tekst() const {
  std::string t;
  for (std::size_t i = 0; i < linie_.size(); ++i) {
    if (i > 0) t += '\n';
    t += linie_[i];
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
  if (linia_od > ostatnia) linia_od = ostatnia, bajt_od = linie_[ostatnia].size();
  if (linia_do > ostatnia) linia_do = ostatnia, bajt_do = linie_[ostatnia].size();
  if (linia_do < linia_od || (linia_do == linia_od && bajt_do < bajt_od)) {
    std::swap(linia_od, linia_do);
    std::swap(bajt_od, bajt_do);
  }
  bajt_od = std::min(bajt_od, linie_[linia_od].size());
  bajt_do = std::min(bajt_do, linie_[linia_do].size());
  const std::size_t nowe_lf = static_cast<std::size_t>(std::count(nowy.begin(), nowy.end(), '\n'));
  const std::size_t usuniete = linia_do - linia_od;
  if (usuniete == 0 && nowe_lf == 0) {
    // Inside one line, as most keystrokes are.
    linie_[linia_od].replace(bajt_od, bajt_do - bajt_od, nowy);
    brudne(linia_od, linia_od + 1);
    return;
  }
  // The changed lines: the start of the first, the new text, the end of the
  // last, split again at its line feeds.
  const std::string koniec = linie_[linia_do].substr(bajt_do);
  std::string polaczone = linie_[linia_od].substr(0, bajt_od);
  polaczone.append(nowy);
  polaczone.append(koniec);
  const std::vector<std::string> nowe = podziel(polaczone);
  linie_.erase(linie_.begin() + static_cast<std::ptrdiff_t>(linia_od),
               linie_.begin() + static_cast<std::ptrdiff_t>(linia_do) + 1);
  linie_.insert(linie_.begin() + static_cast<std::ptrdiff_t>(linia_od), nowe.begin(), nowe.end());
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
