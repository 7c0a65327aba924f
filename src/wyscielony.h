// Wyscielony: a view of text after which kZapas more bytes may be read
// (they are not part of it), so that the fast paths (szybko/) may scan it
// a word, sixteen or 32 bytes at a time without a test at its end. Only
// what owns such room makes one: Czytnik, of its lines and blocks, and
// Wyscielenie, a padded copy. A part of one is one too, as what follows
// the part is the rest of the text and then the room after it.

#ifndef NPC_CHECK_WYSCIELONY_H_
#define NPC_CHECK_WYSCIELONY_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

class Czytnik;

class Wyscielony {
 public:
  // How many readable bytes a padded text has past its end: a word,
  // sixteen bytes or a 64-byte window may be read at any of its positions.
  static constexpr std::size_t kZapas = 64;

  Wyscielony() = default;  // empty, with room of its own after it
  const char* data() const { return p_; }
  std::size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  operator std::string_view() const { return std::string_view(p_, n_); }
  // The n bytes from `od` on, all inside it.
  Wyscielony czesc(std::size_t od, std::size_t n) const { return Wyscielony(p_ + od, n); }
  Wyscielony czesc(const char* od, std::size_t n) const { return Wyscielony(od, n); }

 private:
  friend class ::Czytnik;
  friend class Wyscielenie;
  Wyscielony(const char* p, std::size_t n) : p_(p), n_(n) {}
  static constexpr char kPusty[kZapas] = {'\n'};

  const char* p_ = kPusty;
  std::size_t n_ = 0;
};

// A copy of a text with room after it: a line feed, as after a line that
// Czytnik gives, then `reszta`, repeated, such bytes as would be taken for
// more of the text if they were read as part of it.
class Wyscielenie {
 public:
  explicit Wyscielenie(std::string_view tekst = std::string_view(), std::string_view reszta = "\n")
      : reszta_(reszta) {
    ustaw(tekst);
  }
  // A text of its own, kept without a copy: the room goes after it.
  explicit Wyscielenie(std::string&& tekst) : tekst_(std::move(tekst)), reszta_("\n") {
    n_ = tekst_.size();
    wyscielij();
  }
  // Another text in the same storage, which grows only as it must.
  void ustaw(std::string_view tekst) {
    tekst_.assign(tekst.data(), tekst.size());
    n_ = tekst.size();
    wyscielij();
  }
  Wyscielony widok() const { return Wyscielony(tekst_.data(), n_); }

 private:
  void wyscielij() {
    tekst_ += '\n';
    if (reszta_.size() == 1) {
      tekst_.append(Wyscielony::kZapas - 1, reszta_[0]);
    } else {
      for (std::size_t i = 1; i < Wyscielony::kZapas; ++i) tekst_ += reszta_[i % reszta_.size()];
    }
  }

  std::string tekst_;
  std::string reszta_;
  std::size_t n_ = 0;
};

#endif  // NPC_CHECK_WYSCIELONY_H_
