// edycje: the edits between two names, and how many make a near miss.

#include "edycje.h"

#include <algorithm>
#include <vector>

#include "szybko/odleglosc.h"

namespace edycje {

static_assert(kNajdluzsza <= szybko::kNajdluzszaWierszami,
              "the names hints compare go a row at a time where the build can");

std::size_t odleglosc(std::string_view a, std::string_view b, std::size_t limit,
                      std::uint64_t* komorki) {
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  if ((n > m ? n - m : m - n) > limit) return limit + 1;
  std::size_t d = 0;
  std::uint64_t k = 0;
  if (szybko::odleglosc_wierszami(a, b, limit, d, k)) {
    if (komorki != nullptr) *komorki += k;
    return d;
  }
  return po_komorce(a, b, limit, komorki);
}

std::size_t po_komorce(std::string_view a, std::string_view b, std::size_t limit,
                       std::uint64_t* komorki) {
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  const std::size_t za_duzo = limit + 1;
  if ((n > m ? n - m : m - n) > limit) return za_duzo;
  // Three rows of the table of edits between the prefixes (two back, for a
  // swap of neighbours), and in each only the cells within `limit` of the
  // diagonal: any other is more than `limit` already. The rest count as
  // za_duzo.
  // On the stack for the names hints compare (at most kNajdluzsza bytes).
  constexpr std::size_t kNaStosie = kNajdluzsza + 8;
  std::size_t stos[3 * kNaStosie];
  std::vector<std::size_t> sterta;
  std::size_t* dwa = stos;
  if (m + 1 > kNaStosie) {
    sterta.resize(3 * (m + 1));
    dwa = sterta.data();
  }
  // Only the cells a row reads are set: row 0's here, and then each row's
  // band and the cell on either side of it, which the next two rows read.
  std::size_t* jeden = dwa + (m + 1);
  std::size_t* teraz = jeden + (m + 1);
  const std::size_t pierwsze = std::min(m, limit);
  for (std::size_t j = 0; j <= pierwsze; ++j) jeden[j] = j;
  if (pierwsze < m) jeden[pierwsze + 1] = za_duzo;
  for (std::size_t i = 1; i <= n; ++i) {
    const std::size_t od = i > limit ? i - limit : 1;
    const std::size_t do_ = std::min(m, i + limit);
    teraz[0] = i <= limit ? i : za_duzo;
    if (od > 1) teraz[od - 1] = za_duzo;
    std::size_t najmniej = teraz[0];
    if (komorki != nullptr) *komorki += do_ + 1 - od;
    // This row's byte of a, and the one before it for a swap (none in the
    // first row); the cell to the left carried along.
    const int ai = static_cast<unsigned char>(a[i - 1]);
    const int przed = i > 1 ? static_cast<unsigned char>(a[i - 2]) : -1;
    std::size_t lewa = teraz[od - 1];
    for (std::size_t j = od; j <= do_; ++j) {
      const int bj = static_cast<unsigned char>(b[j - 1]);
      std::size_t d = jeden[j - 1] + (ai != bj ? 1 : 0);
      d = std::min(d, std::min(jeden[j], lewa) + 1);
      if (przed == bj && j > 1 && ai == static_cast<unsigned char>(b[j - 2])) {
        d = std::min(d, dwa[j - 2] + 1);
      }
      // Not capped at za_duzo: a cell beyond it stays beyond the limit,
      // whatever it holds, and so does every cell it leads to.
      teraz[j] = d;
      lewa = d;
      najmniej = std::min(najmniej, d);
    }
    if (do_ < m) teraz[do_ + 1] = za_duzo;
    if (najmniej > limit) return za_duzo;
    std::size_t* stary = dwa;
    dwa = jeden;
    jeden = teraz;
    teraz = stary;
  }
  return std::min(jeden[m], za_duzo);
}

}  // namespace edycje
