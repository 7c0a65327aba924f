// Bufor: a file's text as the editor holds it, changed a range at a time.

#include "lsp/bufor.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "reguly.h"

namespace lsp {

Bufor::Bufor(std::string_view tekst) {
  bajty_.reserve(tekst.size());
  dopisz(tekst, linie_);
  // A text without a CR, as most are, has none alone: looked at once.
  if (tekst.find('\r') == std::string_view::npos) {
    policz_cr(0, 1);
  } else {
    policz_cr(0, linie_.size());
  }
  od_nowa();
}

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

}  // namespace

std::size_t Bufor::samotne_cr(std::size_t i) const {
  std::string_view w = surowa(i);
  if (i + 1 < linie_.size() && !w.empty() && w.back() == '\r') w.remove_suffix(1);
  return static_cast<std::size_t>(std::count(w.begin(), w.end(), '\r'));
}

void Bufor::policz_cr(std::size_t od, std::size_t do_) {
  if (od == 0) bom_ = surowa(0).substr(0, kBom.size()) == kBom ? kBom.size() : 0;
  for (std::size_t i = od; i < do_ && i < linie_.size(); ++i) {
    // Most lines hold no CR but the one before their line feed, if any:
    // one CR alone is a CR before the last byte, or the last line's last.
    const std::string_view w = surowa(i);
    const bool moze = (w.size() > 1 && std::memchr(w.data(), '\r', w.size() - 1) != nullptr) ||
                      (!w.empty() && w.back() == '\r' && i + 1 == linie_.size());
    const std::size_t n = moze ? samotne_cr(i) : 0;
    if (n == 0) {
      if (!cr_.empty()) cr_.erase(i);
    } else {
      cr_[i] = n;
    }
  }
}

std::size_t Bufor::przed(std::size_t i) const {
  std::size_t n = i;
  for (const auto& c : cr_) {
    if (c.first >= i) break;
    n += c.second;
  }
  return n;
}

void Bufor::z_edytora(std::size_t nr, std::size_t kolumna, Jednostki j, std::size_t& linia,
                      std::size_t& bajt_w) const {
  const std::size_t ostatnia = linie_.size() - 1;
  // The line that holds the editor's line `nr`, and which of its parts
  // between CRs alone it is.
  std::size_t t = nr, czesc = 0, dodane = 0;
  bool znaleziona = false;
  for (const auto& c : cr_) {
    if (c.first + dodane > nr) break;
    if (nr <= c.first + dodane + c.second) {
      t = c.first;
      czesc = nr - (c.first + dodane);
      znaleziona = true;
      break;
    }
    dodane += c.second;
  }
  if (!znaleziona) t = nr - dodane;
  if (t > ostatnia) {
    linia = ostatnia;
    bajt_w = surowa(ostatnia).size();
    return;
  }
  const std::string_view w = surowa(t);
  std::size_t koniec = w.size();
  if (t < ostatnia && koniec > 0 && w[koniec - 1] == '\r') --koniec;  // a CR LF's
  std::size_t od = 0;
  for (std::size_t k = 0; k < czesc; ++k) od = w.find('\r', od) + 1;
  std::size_t do_ = w.find('\r', od);
  if (do_ == std::string_view::npos || do_ > koniec) do_ = koniec;
  linia = t;
  bajt_w = od + bajt(w.substr(od, do_ - od), kolumna, j);
}

void Bufor::do_edytora(std::size_t i, std::size_t bajt_w, Jednostki j, std::size_t& nr,
                       std::size_t& kol) const {
  const std::string_view w = surowa(i);
  if (bajt_w > w.size()) bajt_w = w.size();
  if (cr_.empty()) {
    nr = i;
    kol = kolumna(w, bajt_w, false, j);
    return;
  }
  std::size_t od = 0;
  nr = przed(i);
  if (cr_.count(i) != 0) {
    for (std::size_t k = w.find('\r'); k < bajt_w; k = w.find('\r', k + 1)) {
      ++nr;
      od = k + 1;
    }
  }
  kol = kolumna(w.substr(od), bajt_w - od, false, j);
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
  return reguly::linia(surowa(i).substr(poczatek(i)), i + 1 < linie_.size());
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
    policz_cr(linia_od, linia_od + 1);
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
  std::map<std::size_t, std::size_t> cr;
  for (const auto& c : cr_) {
    if (c.first < linia_od) {
      cr.emplace_hint(cr.end(), c);
    } else if (c.first > linia_do) {
      cr.emplace_hint(cr.end(),
                      static_cast<std::size_t>(static_cast<std::ptrdiff_t>(c.first) + przesuniecie),
                      c.second);
    }
  }
  cr_.swap(cr);
  policz_cr(linia_od, linia_od + nowe.size());
  // Lines still to be looked at from before have moved: all are, then.
  if (brudne_od_ != brudne_do_) brudne(0, linie_.size());
  // The new lines, the first of which holds the change's start: a line's
  // end, and so how its CR reads, changes only with a change that reaches
  // into that line.
  brudne(linia_od, std::min(linia_od + nowe.size(), linie_.size()));
}

}  // namespace lsp
