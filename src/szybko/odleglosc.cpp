// szybko/odleglosc: the edits between two names, a row of the table at a time.

#include "szybko/odleglosc.h"

#include <cstring>

#include "cechy.h"

namespace szybko {

#if defined(NPC_CHECK_SSE2)
namespace {

constexpr std::size_t kNajwiekszyLimit = 3;

// The table of edits as edycje::po_komorce fills it, a row in one
// register: lane k of row i holds the cell of column i - limit + k, so
// that a row's band is lanes 0 to 2 * limit, and a cell's neighbours are
// the same lane of the row before (up and left), the next lane of the row
// before (up), the lane before in its own row (left), and the same lane
// two rows back (a swap). Cells are capped at limit + 1, which changes no
// answer: a cell beyond the limit leads only to cells beyond it. Column 0
// is a lane like the others while it is in the band. For limits of up to
// kNajwiekszyLimit and names of 1 to kNajdluzszaWierszami bytes.
std::size_t wektorami(std::string_view a, std::string_view b, std::size_t limit,
                      std::uint64_t& komorki) {
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  const int l = static_cast<int>(limit);
  const std::int16_t za_duzo = static_cast<std::int16_t>(limit + 1);
  // b's bytes, a lane each, with lanes that match no byte around them:
  // enough for every row's window of eight, and the one before it.
  constexpr std::size_t kPrzed = 16;
  std::uint16_t bp[kPrzed + kNajdluzszaWierszami + 16];
  const __m128i nic = _mm_set1_epi16(-1);
  const auto zapisz = [&](std::size_t gdzie, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bp + gdzie), v);
  };
  // Eight bytes of b from t, a lane each.
  const auto osiem = [&](std::size_t t) {
    std::uint64_t w;
    std::memcpy(&w, b.data() + t, 8);
    return _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(w)), _mm_setzero_si128());
  };
  zapisz(0, nic);
  zapisz(8, nic);
  if (m >= 8) {
    for (std::size_t t = 0; t + 8 <= m; t += 8) zapisz(kPrzed + t, osiem(t));
    zapisz(kPrzed + m - 8, osiem(m - 8));  // the last eight, over those before
  } else {
    for (std::size_t t = 0; t < m; ++t) bp[kPrzed + t] = static_cast<unsigned char>(b[t]);
  }
  zapisz(kPrzed + m, nic);
  zapisz(kPrzed + m + 8, nic);

  const __m128i jeden_v = _mm_set1_epi16(1);
  const __m128i za_duzo_v = _mm_set1_epi16(za_duzo);
  const __m128i linie = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
  // Lanes past the band hold za_duzo always.
  const __m128i pasmo =
      _mm_cmpgt_epi16(_mm_set1_epi16(static_cast<std::int16_t>(2 * l + 1)), linie);
  const __m128i za_m = _mm_set1_epi16(static_cast<std::int16_t>(m + 1));
  const __m128i minus_jeden = _mm_set1_epi16(-1);
  // What is shifted in at the band's start for the left neighbours.
  const __m128i z1 = _mm_setr_epi16(za_duzo, 0, 0, 0, 0, 0, 0, 0);
  const __m128i z2 = _mm_setr_epi16(za_duzo, za_duzo, 0, 0, 0, 0, 0, 0);
  const __m128i z4 = _mm_setr_epi16(za_duzo, za_duzo, za_duzo, za_duzo, 0, 0, 0, 0);
  const __m128i dwa_v = _mm_set1_epi16(2);
  const __m128i cztery_v = _mm_set1_epi16(4);

  // Row 0: column j is j, for j of 0 to the limit; columns outside the
  // text are za_duzo.
  __m128i kolumny = _mm_sub_epi16(linie, _mm_set1_epi16(static_cast<std::int16_t>(l)));
  __m128i w_tekscie = _mm_and_si128(
      _mm_and_si128(_mm_cmpgt_epi16(kolumny, minus_jeden), _mm_cmpgt_epi16(za_m, kolumny)), pasmo);
  __m128i jeden =
      _mm_or_si128(_mm_and_si128(kolumny, w_tekscie), _mm_andnot_si128(w_tekscie, za_duzo_v));
  __m128i dwa = za_duzo_v;
  __m128i przed = _mm_setzero_si128();
  for (std::size_t i = 1; i <= n; ++i) {
    const std::size_t od = i > limit ? i - limit : 1;
    const std::size_t do_ = std::min(m, i + limit);
    komorki += do_ + 1 - od;
    kolumny = _mm_add_epi16(kolumny, jeden_v);
    w_tekscie = _mm_and_si128(
        _mm_and_si128(_mm_cmpgt_epi16(kolumny, minus_jeden), _mm_cmpgt_epi16(za_m, kolumny)),
        pasmo);
    const std::uint16_t* okno = bp + kPrzed + i - 1 - limit;  // b[j - 1] in each lane
    const __m128i bj = _mm_loadu_si128(reinterpret_cast<const __m128i*>(okno));
    const __m128i bj2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(okno - 1));
    const __m128i ai = _mm_set1_epi16(static_cast<unsigned char>(a[i - 1]));
    // Up and left, by a replacement or a match; up, by a deletion.
    __m128i x = _mm_add_epi16(jeden, _mm_andnot_si128(_mm_cmpeq_epi16(bj, ai), jeden_v));
    x = _mm_min_epi16(x, _mm_add_epi16(_mm_srli_si128(jeden, 2), jeden_v));
    // Two back, by a swap of neighbours.
    const __m128i zamiana = _mm_and_si128(_mm_cmpeq_epi16(bj2, ai), _mm_cmpeq_epi16(bj, przed));
    x = _mm_min_epi16(
        x, _mm_or_si128(_mm_add_epi16(dwa, jeden_v), _mm_andnot_si128(zamiana, za_duzo_v)));
    x = _mm_min_epi16(x, za_duzo_v);
    const __m128i poza = _mm_andnot_si128(w_tekscie, za_duzo_v);
    x = _mm_max_epi16(x, poza);
    // Left, by an insertion: each cell at most its left neighbour's + 1,
    // in three doubling steps over the eight lanes.
    x = _mm_min_epi16(x, _mm_add_epi16(_mm_or_si128(_mm_slli_si128(x, 2), z1), jeden_v));
    x = _mm_min_epi16(x, _mm_add_epi16(_mm_or_si128(_mm_slli_si128(x, 4), z2), dwa_v));
    x = _mm_min_epi16(x, _mm_add_epi16(_mm_or_si128(_mm_slli_si128(x, 8), z4), cztery_v));
    x = _mm_max_epi16(_mm_min_epi16(x, za_duzo_v), poza);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(x, za_duzo_v)) == 0xFFFF) return limit + 1;
    dwa = jeden;
    jeden = x;
    przed = ai;
  }
  alignas(16) std::int16_t wiersz[8];
  _mm_store_si128(reinterpret_cast<__m128i*>(wiersz), jeden);
  return static_cast<std::size_t>(wiersz[m + limit - n]);
}

}  // namespace

bool odleglosc_wierszami(std::string_view a, std::string_view b, std::size_t limit,
                         std::size_t& wynik, std::uint64_t& komorki) {
  if (limit > kNajwiekszyLimit || a.empty() || b.empty() || b.size() > kNajdluzszaWierszami) {
    return false;
  }
  const std::size_t n = a.size(), m = b.size();
  wynik = (n > m ? n - m : m - n) > limit ? limit + 1 : wektorami(a, b, limit, komorki);
  return true;
}
#else
bool odleglosc_wierszami(std::string_view, std::string_view, std::size_t, std::size_t&,
                         std::uint64_t&) {
  return false;
}
#endif

}  // namespace szybko
