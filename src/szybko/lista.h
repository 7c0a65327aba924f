// szybko/lista: the command list's first line walked word by word, in the
// pieces the reader gives, each word's end found by memchr: the fast twin
// of reguly::nastepna_komenda over the whole line, which the tests check
// it against. A piece never holds a NUL byte (czytnik.h), so a space is
// the one byte that ends a word.

#ifndef NPC_CHECK_SZYBKO_LISTA_H_
#define NPC_CHECK_SZYBKO_LISTA_H_

#include <cstddef>
#include <cstring>
#include <string_view>

#include "blad.h"
#include "czytnik.h"
#include "reguly.h"

namespace szybko {

// Walks the words (reguly::nastepna_komenda) of the line being read in
// `plik`, in the pieces Czytnik::kawalek gives: czesc(piece) for each
// piece of a word, koniec() after each word. False, with the reason, when
// a read failed.
template <class Czesc, class Koniec>
bool slowa_listy(Czytnik& plik, Blad& blad, Czesc&& czesc, Koniec&& koniec) {
  std::string_view k;
  bool w_slowie = false;
  while (plik.kawalek(k)) {
    std::size_t i = 0;
    while (i < k.size()) {
      if (reguly::odstep(static_cast<unsigned char>(k[i]))) {
        if (w_slowie) koniec();
        w_slowie = false;
        ++i;
        continue;
      }
      const void* spacja = std::memchr(k.data() + i, ' ', k.size() - i);
      const std::size_t j =
          spacja != nullptr ? static_cast<std::size_t>(static_cast<const char*>(spacja) - k.data())
                            : k.size();
      czesc(k.substr(i, j - i));
      w_slowie = true;
      i = j;
    }
  }
  if (w_slowie) koniec();
  return !plik.blad(blad);
}

}  // namespace szybko

#endif  // NPC_CHECK_SZYBKO_LISTA_H_
