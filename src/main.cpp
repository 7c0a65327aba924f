// npc-check: reports every dialogue line of the listed NPC files whose
// command is not in the command list, and every listed file that cannot be
// opened, to standard output and to output.txt.
//
// Run in the game's data folder, without arguments. Exit status: 0 after a
// complete run, whatever the number of errors; 1 when npc/lista.ini cannot
// be opened; 2 when komendy.txt cannot be opened.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "czytnik.h"
#include "parser.h"
#include "raport.h"

namespace {

// The check run's objects, which the check of each NPC file works on.
struct Przebieg {
  Raport raport;
  Parser linia;    // splits each list line at "="; dialogue lines split the same way
  Parser komendy;  // the command list, split at spaces
  std::int64_t bledy = 0;
  // Reused for every NPC file so that their storage is kept.
  Czytnik plik_npc;
  std::string wiadomosc;
};

// Checks one NPC file: from its line "[dialog]" on, each line of the form
// key=value whose command (the value's first word) is not in the command
// list is reported under a header line naming the file, and counted. A file
// that cannot be opened counts as one error.
void sprawdz_npc(Przebieg& p, const std::string& sciezka) {
  if (!p.plik_npc.otworz(sciezka.c_str())) {
    p.raport.pisz("\nNie udalo sie otworzyc: " + sciezka);
    ++p.bledy;
    return;
  }
  bool w_dialogu = false;
  bool naglowek = false;
  std::string_view wiersz;
  while (p.plik_npc.czytaj(wiersz)) {
    if (!w_dialogu) {
      if (wiersz != "[dialog]") continue;
      w_dialogu = true;
    }
    // Split as `linia` would, without storing the line: the key is its first
    // element, and the command the first word of its second, the value.
    const char sep = p.linia.separator[0];
    std::size_t j = 0;
    const std::string_view klucz = Parser::nastepny_el(wiersz, sep, j);
    const std::string_view komenda = Parser::pierwsze_slowo_el(wiersz, sep, j);
    if (komenda.empty()) continue;  // fewer than two elements
    if (p.komendy.znajdz_el(komenda) != -1) continue;

    ++p.bledy;
    if (!naglowek) {
      p.raport.pisz("\n> " + sciezka);
      naglowek = true;
    }
    // The key's first two words; "0" stands for a missing second one.
    j = 0;
    const std::string_view b = Parser::nastepny_el(klucz, ' ', j);
    std::string_view fl = Parser::nastepny_el(klucz, ' ', j);
    if (fl.empty()) fl = "0";
    std::string& w = p.wiadomosc;
    w.clear();
    w.reserve(b.size() + fl.size() + komenda.size() + 32);  // one allocation for a long line
    w.append("\nB=");
    w.append(b);
    w.append("\tFl=");
    w.append(fl);
    w.append("\t");
    w.append(komenda);
    w.append("\t Zla komenda");
    p.raport.pisz(w);
  }
  p.plik_npc.zamknij();
}

}  // namespace

int main() {
  Przebieg p;
  p.linia.separator = "=";
  Czytnik lista_komend;
  Czytnik lista_npc;

  // The report file first, so that it is emptied even on an early stop.
  p.raport.otworz("output.txt");
  const bool komendy_otwarte = lista_komend.otworz("komendy.txt");
  const bool lista_otwarta = lista_npc.otworz("npc/lista.ini");
  p.raport.pisz("Uruchomione");
  if (!lista_otwarta) {
    p.raport.pisz("\nNie udalo sie otworzyc listy npc");
    return 1;
  }
  if (!komendy_otwarte) {
    p.raport.pisz("\nNie udalo sie otworzyc listy komend");
    return 2;
  }

  // Only the first line of the command list counts. The reader lets go of
  // its copy of a long line before the list is split.
  std::string_view wiersz;
  std::string pierwsza;
  if (lista_komend.czytaj(wiersz)) pierwsza.assign(wiersz);
  lista_komend.zamknij();
  p.komendy.przejmij_tekst(std::move(pierwsza));

  std::string sciezka;
  while (lista_npc.czytaj(wiersz)) {
    p.linia = wiersz;
    if (p.linia.ilosc_el() < 2) continue;
    sciezka.assign("npc/");
    sciezka.append(p.linia.widok_el(1));
    sprawdz_npc(p, sciezka);
  }

  p.raport.pisz("\nIlosc bledow: " + std::to_string(p.bledy));
  return 0;
}
