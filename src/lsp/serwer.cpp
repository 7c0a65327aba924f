/*
 * Holds a conversation with an editor: takes JSON-RPC messages one at a time, keeps the text of
 * the open documents, and sends back findings about NPC dialogue lines whose command is not on the
 * command list. wiadomosc parses a message and passes it to zadanie, which answers, or to
 * powiadomienie, which changes state and publishes findings. An open document is judged by its
 * buffer, a closed one by its bytes on disk, so two command lists are kept for when those differ.
 * Documents are keyed by URI, in the one spelling wspolny_uri gives. Nothing is checked until
 * initialize and then initialized have come, as the lists are read at the latter.
 */
#include "lsp/serwer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <set>
#include <string_view>
#include <unordered_set>

#include "brak_pamieci.h"
#include "czytnik.h"
#include "dysk.h"
#include "edycje.h"
#include "komunikaty.h"
#include "lsp/json_tekst.h"
#include "lsp/na_dysku.h"
#include "lsp/ramki.h"
#include "reguly.h"
#include "sprawdzenie.h"
#include "sugestie.h"
#include "szybko/rozbior.h"
#include "w_pamieci.h"

namespace lsp {

namespace {

// Both names are relative to folder_, with no slash in front: powiadomienie compares them with a
// path cut to that form, and sciezka_w_grze joins them. The watcher patterns registered in
// powiadomienie spell these places out again and must change with them.
constexpr const char* kListaKomend = "komendy.txt";
constexpr const char* kListaNpc = "npc/lista.ini";
// The bound of the search for suggestions at the start: names times
// listed commands compared, some tens of millions of instructions.
constexpr std::size_t kParNaStart = std::size_t{1} << 19;

// The JSON-RPC error codes.
constexpr int kZlyJson = -32700;
constexpr int kZleZadanie = -32600;
constexpr int kNieznanaMetoda = -32601;
constexpr int kBladWewnetrzny = -32603;
// This code is the Language Server Protocol's own, not one of JSON-RPC's. It answers a request
// that comes before initialize, and, shutdown apart, one that comes before initialized.
constexpr int kNiezainicjowany = -32002;

// o[k] where o is an object that has it; null otherwise.
const nlohmann::json* pole(const nlohmann::json& o, const char* k) {
  // The pointer is into `o` itself and lasts as long as that value stands unchanged. A field that
  // holds a JSON null gives a pointer to that null, not nullptr, and wiadomosc uses this to tell
  // an id of null from no id. As a value that is not an object gives nullptr, callers need not
  // check a message's shape first.
  if (!o.is_object()) return nullptr;
  const auto it = o.find(k);
  return it == o.end() ? nullptr : &*it;
}

// The string at o[k]; empty when there is none.
std::string napis(const nlohmann::json& o, const char* k) {
  const nlohmann::json* p = pole(o, k);
  // Callers cannot tell a missing field from an empty string, or from a value of another type: a
  // rootUri of null reads as empty, and inicjuj then looks at the workspace folders.
  return p != nullptr && p->is_string() ? p->get_ref<const std::string&>() : std::string();
}

// The non-negative number at o[k]; -1 when there is none.
std::int64_t liczba(const nlohmann::json& o, const char* k) {
  const nlohmann::json* p = pole(o, k);
  // A float is refused even when whole: 3.0 gives -1. So -1 can stand for "no version" and "no
  // line" all through the code, as no accepted value is negative.
  if (p == nullptr || !p->is_number_integer()) return -1;
  const std::int64_t n = p->get<std::int64_t>();
  return n < 0 ? -1 : n;
}

// The digit's value, 0 to 15, or -1 for another character, which sciezka_z_uri takes as a sign
// that a "%" starts no escape.
int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A Windows drive's letter in one case, as paths there are one file
// whatever their case: "C:/gra" is "c:/gra", as VS Code spells it.
void mala_litera_dysku(std::string& s) {
  if (s.size() > 1 && s[1] == ':' && s[0] >= 'A' && s[0] <= 'Z') s[0] = s[0] - 'A' + 'a';
}

}  // namespace

Serwer::Serwer(Wyslij wyslij, std::string folder)
    : wyslij_(std::move(wyslij)), folder_(std::move(folder)) {
  mala_litera_dysku(folder_);
}

// Deleting what the lists own needs ListaKomend to be a complete type, which it is here.
Serwer::~Serwer() = default;

void Serwer::wyslij(const json& w) {
  // Text from files and clients can hold bytes that are not UTF-8, and dump would throw on them by
  // default. With `replace` each becomes U+FFFD and the message still goes out. No frame header is
  // added here.
  wyslij_(w.dump(-1, ' ', false, json::error_handler_t::replace));
}

// A `wynik` of null is a valid answer that means "nothing there", as for a hover over no command.
// Each request handler ends in one call of this, on its early returns too, or the client would
// wait on.
void Serwer::odpowiedz(const json& id, json wynik) {
  wyslij(json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(wynik)}});
}

// `id` is null when the request's own could not be read, as for text that is not JSON.
void Serwer::blad(const json& id, int kod, const std::string& tresc) {
  wyslij(json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", kod}, {"message", tresc}}}});
}

// The bound is told in MiB: kNajwiekszaWiadomosc is 64 << 20 bytes, and shifted back by 20 it
// gives 64. Type 1 is an error in the protocol's message types.
void Serwer::za_duza(std::uint64_t dlugosc) {
  // Its id is not known: the client hears of it as a message.
  wyslij(json{
      {"jsonrpc", "2.0"},
      {"method", "window/showMessage"},
      {"params",
       {{"type", 1},
        {"message", komunikat::w_edytorze_za_duza(dlugosc, Ramki::kNajwiekszaWiadomosc >> 20)}}}});
}

// The checks go from the outside in: JSON at all, then a JSON-RPC object, then a method. Each
// failure is answered with the id if one was readable. What passes is a request when it has an id,
// else a notification.
void Serwer::wiadomosc(const std::string& tresc) {
  // With exceptions turned off, bad input gives a discarded value instead of a throw, and the next
  // line looks for it.
  const json w = json::parse(tresc, nullptr, false);
  if (w.is_discarded()) {
    blad(nullptr, kZlyJson, "the message is not JSON");
    return;
  }
  const json* id = pole(w, "id");
  // A string or a whole number makes an id. Null is let through, but does not count as one, so a
  // message with a method and a null id is handled as a notification. An id of another type, such
  // as true or 1.5, makes the message invalid below.
  const bool ma_id = id != nullptr && (id->is_string() || id->is_number_integer());
  const json id_odp = ma_id ? *id : json(nullptr);
  const json* metoda = pole(w, "method");
  if (!w.is_object() || napis(w, "jsonrpc") != "2.0" ||
      (id != nullptr && !ma_id && !id->is_null())) {
    blad(id_odp, kZleZadanie, "not a JSON-RPC 2.0 request or notification");
    return;
  }
  if (metoda == nullptr) {
    // An answer to a request of ours (registering a watcher): nothing to do.
    if (pole(w, "result") != nullptr || pole(w, "error") != nullptr) return;
    blad(id_odp, kZleZadanie, "a request needs a method");
    return;
  }
  if (!metoda->is_string()) {
    blad(id_odp, kZleZadanie, "a method is a string");
    return;
  }
  const json* p = pole(w, "params");
  // One shared empty object stands in for missing params, so handlers can take a reference and
  // look fields up without asking whether there were any.
  static const json kPuste = json::object();
  const json& params = p != nullptr ? *p : kPuste;
  const std::string& m = metoda->get_ref<const std::string&>();
  const bool w_pamieci = bez_bledu([&] {
    if (ma_id) {
      zadanie(id_odp, m, params);
    } else {
      powiadomienie(m, params);
    }
  });
  // A request that ran out of memory still gets an answer. A notification has none to get, so its
  // failure passes in silence.
  if (!w_pamieci && ma_id) blad(id_odp, kBladWewnetrzny, "out of memory");
}

// The tests follow the session's life: initialize once, then shutdown, then the rest. Their order
// decides which error a client sees, so a request before initialize is told "not initialized"
// whatever its method is, known or not.
void Serwer::zadanie(const json& id, const std::string& metoda, const json& params) {
  if (metoda == "initialize") {
    if (zainicjowany_) {
      blad(id, kZleZadanie, "initialize was already received");
      return;
    }
    inicjuj(id, params);
    return;
  }
  if (!zainicjowany_) {
    blad(id, kNiezainicjowany, "the server is not initialized");
    return;
  }
  if (zamkniety_) {
    blad(id, kZleZadanie, "the server was shut down");
    return;
  }
  // Tested before gotowy_, so that a client which sent initialize but not yet initialized can
  // still close the session in order.
  if (metoda == "shutdown") {
    zamkniety_ = true;
    odpowiedz(id, nullptr);
    return;
  }
  if (!gotowy_) {
    blad(id, kNiezainicjowany, "the server is not initialized");
    return;
  }
  // The handlers return nothing themselves; each sends its own answer, and the `return` here keeps
  // the unknown method error below from being sent as well.
  if (metoda == "textDocument/hover") return najechanie(id, params);
  if (metoda == "textDocument/definition") return definicja(id, params);
  if (metoda == "textDocument/references") return uzycia(id, params);
  if (metoda == "textDocument/completion") return uzupelnianie(id, params);
  if (metoda == "textDocument/codeAction") return akcje(id, params);
  blad(id, kNieznanaMetoda, "unknown method: " + metoda);
}

// Takes three things from the client: the game's folder, the language of the messages, and what
// the client can do. All of them are optional, and a missing one leaves the value that was there.
// The answer then tells which position units were settled on, so those must be chosen before it is
// sent.
void Serwer::inicjuj(const json& id, const json& params) {
  zainicjowany_ = true;
  std::string korzen = napis(params, "rootUri");
  if (korzen.empty()) {
    // Of several workspace folders the first one is taken; the server works with one game folder.
    const json* foldery = pole(params, "workspaceFolders");
    if (foldery != nullptr && foldery->is_array() && !foldery->empty()) {
      korzen = napis((*foldery)[0], "uri");
    }
  }
  // A root of another scheme names no path on disk, so the folder from the constructor stays.
  // Slashes at the end are then cut, because paths are made and compared as folder_ + "/" + name,
  // and "c:/gra/" would give a doubled slash that matches nothing.
  if (korzen.rfind("file://", 0) == 0) folder_ = sciezka_z_uri(korzen);
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  // The front of the tag decides, so "pl" and "pl-PL" both give Polish. A locale that begins with
  // neither leaves the language as it was.
  const std::string jezyk = napis(params, "locale");
  if (jezyk.rfind("pl", 0) == 0) komunikat::ustaw_jezyk(Jezyk::kPolski);
  if (jezyk.rfind("en", 0) == 0) komunikat::ustaw_jezyk(Jezyk::kAngielski);
  // Each step down the capabilities may be missing, so each is looked up only if the one above it
  // was found.
  const json* mozliwosci = pole(params, "capabilities");
  const json* obszar = mozliwosci != nullptr ? pole(*mozliwosci, "workspace") : nullptr;
  const json* pliki = obszar != nullptr ? pole(*obszar, "didChangeWatchedFiles") : nullptr;
  const json* dynamicznie = pliki != nullptr ? pole(*pliki, "dynamicRegistration") : nullptr;
  // Remembered until initialized comes: powiadomienie registers the file watcher then, and only if
  // the client said that it takes such registrations.
  obserwuje_ = dynamicznie != nullptr && dynamicznie->is_boolean() && dynamicznie->get<bool>();
  const json* ogolne = mozliwosci != nullptr ? pole(*mozliwosci, "general") : nullptr;
  const json* kodowania = ogolne != nullptr ? pole(*ogolne, "positionEncodings") : nullptr;
  // The client lists the encodings it can use, and UTF-8 is taken wherever in that list it stands.
  // Columns are then plain byte offsets, with nothing to convert. Without it the answer says
  // UTF-16, the protocol's default.
  if (kodowania != nullptr && kodowania->is_array()) {
    for (const json& k : *kodowania) {
      if (k.is_string() && k.get_ref<const std::string&>() == "utf-8") {
        jednostki_ = Jednostki::kUtf8;
      }
    }
  }
  // A `change` of 2 asks for edits as ranges, not the whole text each time, and didChange below is
  // built on that. "=" is the trigger for completion because a dialogue line's command follows it.
  odpowiedz(id, {{"capabilities",
                  {{"positionEncoding", jednostki_ == Jednostki::kUtf8 ? "utf-8" : "utf-16"},
                   {"textDocumentSync",
                    {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
                   {"hoverProvider", true},
                   {"definitionProvider", true},
                   {"referencesProvider", true},
                   {"completionProvider", {{"triggerCharacters", {"="}}}},
                   {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}}}},
                 {"serverInfo", {{"name", "npc-check"}, {"version", NPC_CHECK_WERSJA}}}});
}

// Keeps the open buffers in step with the editor and publishes findings again after a change.
// Notifications get no answer, so one that is malformed, unknown or out of its time is dropped
// without a word. The branches that fall through to the end share its last step: all files again
// after a change to a list, or the one file.
void Serwer::powiadomienie(const std::string& metoda, const json& params) {
  // Taken before the test of the state, so an exit ends the session also when there was no
  // initialize or shutdown.
  if (metoda == "exit") {
    koniec_ = true;
    return;
  }
  if (!zainicjowany_ || zamkniety_) return;
  if (metoda == "initialized") {
    // Documents may have been opened between initialize and now. They were stored without being
    // checked, and opublikuj_wszystko below catches up with them.
    gotowy_ = true;
    if (obserwuje_) {
      // The lists and the NPC files changed on disk, outside the editor.
      wyslij(json{
          {"jsonrpc", "2.0"},
          {"id", "npc-check-pliki"},
          {"method", "client/registerCapability"},
          {"params",
           {{"registrations",
             {{{"id", "npc-check-pliki"},
               {"method", "workspace/didChangeWatchedFiles"},
               {"registerOptions",
                {{"watchers",
                  {{{"globPattern", "**/komendy.txt"}}, {{"globPattern", "**/npc/*"}}}}}}}}}}}});
    }
    // The lists must be read first: publishing goes through the names in lista_ and judges
    // commands by the lists that were read.
    wczytaj_gre();
    opublikuj_wszystko();
    return;
  }
  const json* dokument = pole(params, "textDocument");
  const std::string uri =
      dokument != nullptr ? wspolny_uri(napis(*dokument, "uri")) : std::string();
  // The path inside the game's folder, or empty when it is outside. With folder_ "c:/gra",
  // "c:/gra/npc/lista.ini" gives "npc/lista.ini". The "/" is part of the comparison, so
  // "c:/gra2/komendy.txt" does not pass for a file of "c:/gra".
  const std::string wzgledna = uri.empty() ? std::string() : [&] {
    const std::string s = sciezka_z_uri(uri);
    return s.compare(0, folder_.size() + 1, folder_ + "/") == 0 ? s.substr(folder_.size() + 1)
                                                                : std::string();
  }();
  // Either list can change the findings of every NPC file, so a change to one of them leads to a
  // full reload further down.
  const bool lista = wzgledna == kListaKomend || wzgledna == kListaNpc;
  if (metoda == "textDocument/didOpen") {
    if (dokument == nullptr || uri.empty()) return;
    // A second didOpen of the same URI replaces the text and the version that were kept.
    Dokument& d = otwarte_[uri];
    const json* t = pole(*dokument, "text");
    d.bufor =
        Bufor(t != nullptr && t->is_string() ? std::string_view(t->get_ref<const std::string&>())
                                             : std::string_view());
    // A missing version becomes -1, and sprawdz_i_opublikuj then sends the findings without one.
    d.wersja = liczba(*dokument, "version");
  } else if (metoda == "textDocument/didChange") {
    const auto it = otwarte_.find(uri);
    const json* zmiany = pole(params, "contentChanges");
    // A change to a document that was not opened is ignored, as there is no text to apply it to.
    // Finding `uri` here also proves that `dokument` is not null: without one `uri` is empty, and
    // didOpen stores nothing under an empty key.
    if (it == otwarte_.end() || zmiany == nullptr || !zmiany->is_array()) return;
    Dokument& d = it->second;
    d.wersja = liczba(*dokument, "version");
    const bool npc = !nazwa_npc(uri).empty();
    // The changes are applied in the order they came, since each one's range refers to the text as
    // the one before it left it.
    for (const json& z : *zmiany) {
      const json* zakres = pole(z, "range");
      const json* t = pole(z, "text");
      const std::string_view nowy = t != nullptr && t->is_string()
                                        ? std::string_view(t->get_ref<const std::string&>())
                                        : std::string_view();
      // A change without a range carries the whole new text.
      if (zakres == nullptr) {
        d.bufor = Bufor(nowy);
      } else {
        // A position's line, and its byte in that line.
        const auto miejsce = [&](const char* k, std::size_t& linia, std::size_t& b) {
          const json* p = pole(*zakres, k);
          const std::int64_t l = p != nullptr ? liczba(*p, "line") : -1;
          const std::int64_t znak = p != nullptr ? liczba(*p, "character") : -1;
          linia = l < 0 ? 0 : static_cast<std::size_t>(l);
          // A line past the end is taken as the end of the last line, so a client may name the end
          // of the text by a line that does not exist. The subtraction relies on a buffer having
          // at least one line, even with no text.
          if (linia >= d.bufor.linii()) {
            linia = d.bufor.linii() - 1;
            b = d.bufor.surowa(linia).size();
            return;
          }
          // The client counts in the agreed units, the buffer in bytes. In "żaba", column 1 in
          // UTF-16 is byte 2, as "ż" takes two bytes.
          b = bajt(d.bufor.surowa(linia), znak < 0 ? 0 : static_cast<std::size_t>(znak),
                   jednostki_);
        };
        // Both ends are turned into bytes before the edit, because both refer to the text before
        // it.
        std::size_t lo = 0, bo = 0, ld = 0, bd = 0;
        miejsce("start", lo, bo);
        miejsce("end", ld, bd);
        d.bufor.zmien(lo, bo, ld, bd, nowy);
      }
      // Each change's lines looked at before the next moves them.
      if (npc) przejrzyj(d.bufor);
    }
  } else if (metoda == "textDocument/didClose") {
    // With the buffer gone, the common end below checks the file as it is on disk, so findings
    // about unsaved text are replaced. For an NPC file that is not listed it publishes an empty
    // set.
    otwarte_.erase(uri);
  } else if (metoda == "textDocument/didSave") {
    // A saved NPC file has nothing new to tell, as its buffer was checked at its last change. A
    // saved list is read again.
    if (!lista) return;
  } else if (metoda == "workspace/didChangeWatchedFiles") {
    const json* zmiany = pole(params, "changes");
    if (!gotowy_ || zmiany == nullptr || !zmiany->is_array()) return;
    bool wszystko = false;
    // A set, so that a file reported twice in one notification is checked once.
    std::set<std::string> pliki;
    for (const json& z : *zmiany) {
      const std::string u = wspolny_uri(napis(z, "uri"));
      // An open document is judged by its buffer, so what happened to it on disk does not matter
      // here.
      if (u.empty() || otwarte_.count(u) != 0) continue;
      const std::string s = sciezka_z_uri(u);
      // A change to either list brings a reload that covers every listed file, so the single files
      // gathered beside it are then not needed.
      if (s == sciezka_w_grze(kListaKomend) || s == sciezka_w_grze(kListaNpc)) {
        wszystko = true;
      } else {
        pliki.insert(u);
      }
    }
    if (wszystko) {
      wczytaj_gre();
      opublikuj_wszystko();
    } else {
      // The watched pattern also takes in files that are no NPC's; sprawdz_i_opublikuj returns at
      // once for those outside the NPC folder.
      for (const std::string& u : pliki) sprawdz_i_opublikuj(u);
    }
    return;
  } else {
    return;  // another notification, $/cancelRequest among them: nothing to do
  }
  // Before initialized the buffers are kept up to date, but no list has been read to check them
  // against.
  if (!gotowy_) return;
  if (lista) {
    wczytaj_gre();
    opublikuj_wszystko();
  } else if (!nazwa_npc(uri).empty()) {
    sprawdz_i_opublikuj(uri);
  }
}

std::string Serwer::wspolny_uri(const std::string& uri) const {
  return uri.rfind("file://", 0) == 0 ? uri_z_sciezki(sciezka_z_uri(uri)) : uri;
}

std::string Serwer::sciezka_z_uri(const std::string& uri) const {
  std::string s;
  std::size_t i = uri.rfind("file://", 0) == 0 ? 7 : 0;
  for (; i < uri.size(); ++i) {
    // An escape needs two hex digits after the "%"; when they are missing or wrong, the "%" is
    // copied as an ordinary character. "%3A" gives 3 * 16 + 10 = 58, which is ":".
    if (uri[i] == '%' && i + 2 < uri.size() && hex(uri[i + 1]) >= 0 && hex(uri[i + 2]) >= 0) {
      s += static_cast<char>(hex(uri[i + 1]) * 16 + hex(uri[i + 2]));
      i += 2;
    } else {
      s += uri[i];
    }
  }
  // Windows: "/C:/..." is "C:/...".
  if (s.size() > 2 && s[0] == '/' && s[2] == ':') s.erase(0, 1);
  // Must come after the slash is removed, since the drive letter is looked for at the very front
  // of the string.
  mala_litera_dysku(s);
  return s;
}

// The reverse of sciezka_z_uri, with one fixed spelling: all but ASCII letters, digits, "-", ".",
// "_", "~" and "/" is escaped, in capital hex digits. Keys are compared as strings, so a change of
// this set would change every key at once.
std::string Serwer::uri_z_sciezki(const std::string& sciezka) const {
  static constexpr char kCyfry[] = "0123456789ABCDEF";
  std::string u;
  u.reserve(sciezka.size() + 16);
  u = "file://";
  if (!sciezka.empty() && sciezka[0] != '/') u += '/';
  std::size_t od = 0;  // the start of what goes as it is
  for (std::size_t i = 0; i < sciezka.size(); ++i) {
    // Unsigned, so that the shift below gives an index from 0 to 15. A byte over 127 held as a
    // negative char would point outside kCyfry.
    const unsigned char c = static_cast<unsigned char>(sciezka[i]);
    const bool zostaje = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                         c == '/';
    if (zostaje) continue;
    // The run of plain characters before this one is added in one go, and `od` then moves past the
    // escaped byte.
    u.append(sciezka, od, i - od);
    u += '%';
    u += kCyfry[c >> 4];
    u += kCyfry[c & 15];
    od = i + 1;
  }
  u.append(sciezka, od, std::string::npos);
  return u;
}

std::string Serwer::sciezka_w_grze(const std::string& wzgledna) const {
  return folder_ + "/" + wzgledna;
}

// An empty name means "not an NPC file", and callers use it as that test. The list itself lies in
// the same folder but is no dialogue, so it is left out. What follows the folder is kept whole: a
// file in a folder below gives a name with a slash in it.
std::string Serwer::nazwa_npc(const std::string& uri) const {
  const std::string s = sciezka_z_uri(uri);
  const std::string npc = sciezka_w_grze(std::string(reguly::kFolderNpc));
  if (s.compare(0, npc.size(), npc) != 0 || s == sciezka_w_grze(kListaNpc)) return std::string();
  return s.substr(npc.size());
}

// Null when the document is not open. The key is built by uri_z_sciezki, the same way as
// wspolny_uri builds the ones stored.
const Serwer::Dokument* Serwer::otwarty(const std::string& wzgledna) const {
  const auto it = otwarte_.find(uri_z_sciezki(sciezka_w_grze(wzgledna)));
  return it == otwarte_.end() ? nullptr : &it->second;
}

void Serwer::wczytaj_gre() {
  // Every open buffer is looked at again against the list as it now is.
  for (auto& o : otwarte_) o.second.bufor.od_nowa();
  // The lists are replaced whole, not just refilled, because each also keeps suggestions and
  // messages worked out against its old commands.
  bajty_ = Lista();
  tekst_ = Lista();
  tekst_jak_bajty_ = true;
  lista_.clear();
  nazwy_.clear();
  Blad b;
  // The command list: its names' bytes, and, when they are not valid
  // UTF-8, their text read as CP1250, for buffers.
  {
    Czytnik c;
    const Dokument* d = otwarty(kListaKomend);
    const std::string bufor = d != nullptr ? d->bufor.tekst() : std::string();
    WPamieci pamiec(bufor);
    const std::string sciezka = sciezka_w_grze(kListaKomend);
    // An open list is read from its buffer, so commands typed there count before they are saved.
    const bool otwarta = d != nullptr ? c.otworz(pamiec, b) : c.otworz(sciezka.c_str(), b);
    bool lista_komend = false;
    if (otwarta) {
      bajty_.komendy = std::make_unique<ListaKomend>();
      lista_komend = bajty_.komendy->wczytaj(c, b);
      Wyscielony pierwsza;
      // The reader goes back to the start to look at the first line, the one that holds the
      // commands. If it is not valid UTF-8, a second list is made from its converted text: a
      // buffer holds UTF-8, and its commands would not match the raw bytes.
      if (lista_komend && c.przewin(b) && c.czytaj(pierwsza) && !znaki::poprawne_utf8(pierwsza)) {
        const std::string tekst = z_cp1250(pierwsza);
        WPamieci w(tekst);
        Czytnik ct;
        tekst_.komendy = std::make_unique<ListaKomend>();
        // False only when the second list was read in full, so a failure there leaves the flag as
        // it is for one list.
        tekst_jak_bajty_ = !(ct.otworz(w, b) && tekst_.komendy->wczytaj(ct, b));
      }
    }
    // A list read in part is thrown away too: with it, the commands it did not reach would be
    // marked as wrong.
    if (!lista_komend) {
      // With no list, no command is known to be wrong: none is marked.
      bajty_ = Lista();
      tekst_ = Lista();
      tekst_jak_bajty_ = true;
      wyslij(json{
          {"jsonrpc", "2.0"},
          {"method", "window/showMessage"},
          {"params", {{"type", 1}, {"message", komunikat::nie_przeczytany(kListaKomend, b)}}}});
    }
  }
  // The NPC list: the files it names, with its lines.
  Czytnik c;
  const Dokument* d = otwarty(kListaNpc);
  const std::string bufor = d != nullptr ? d->bufor.tekst() : std::string();
  WPamieci pamiec(bufor);
  const std::string sciezka = sciezka_w_grze(kListaNpc);
  if (!(d != nullptr ? c.otworz(pamiec, b) : c.otworz(sciezka.c_str(), b))) {
    wyslij(json{{"jsonrpc", "2.0"},
                {"method", "window/showMessage"},
                {"params", {{"type", 1}, {"message", komunikat::nie_przeczytany(kListaNpc, b)}}}});
    // lista_ and nazwy_ stay empty then, and opublikuj_wszystko still goes through the open NPC
    // files.
    return;
  }
  Wyscielony wiersz;
  // Lines are counted from 1, the ones that name nothing included, so a finding can point at the
  // right line of the list; the protocol counts from 0, and opublikuj_wszystko takes 1 off.
  for (std::int64_t nr = 1; c.czytaj(wiersz); ++nr) {
    const std::string_view nazwa = reguly::nazwa_npc(wiersz);
    // A name as the system reads it, in UTF-8 as the paths and URIs here
    // are: on a Polish Windows, a list saved in CP1250 names its files in it.
    if (nazwa.empty()) continue;
    // A name listed twice is kept twice here. opublikuj_wszystko and uzycia each drop the repeats
    // by URI.
    lista_.push_back({dysk::tekst_utf8(nazwa), nr});
    nazwy_.insert(lista_.back().nazwa);
  }
}

// Fills l.propozycje for the names it does not hold yet. `l.komendy` must not be null. Afterwards
// every name given has an entry, also one for which nothing close was found: its suggestion is
// empty, and that too is kept, so it is not searched for again.
void Serwer::poznaj(Lista& l, const std::vector<std::string_view>& nazwy) {
  // One search for them all: the list's commands are walked once.
  Sugestie s(*l.komendy);
  std::vector<std::string_view> szukane;
  for (const std::string_view n : nazwy) {
    if (l.propozycje.find(n) != l.propozycje.end()) continue;
    // A long name is cut for the search, but its full length goes with it.
    s.dodaj(n.substr(0, Sugestie::kNajdluzsza), n.size());
    // szukane grows in step with s.dodaj, so that result i below belongs to szukane[i].
    szukane.push_back(n);
  }
  if (szukane.empty()) return;
  s.szukaj();
  for (std::size_t i = 0; i < szukane.size(); ++i) {
    const Sugestie::Wynik w = s.wynik(i);
    // Copied into strings of their own, as the names are views of the caller's text. A name given
    // twice keeps its first entry, since emplace does not overwrite.
    l.propozycje.emplace(std::string(szukane[i]),
                         std::make_pair(std::string(w.propozycja), w.roznica));
  }
}

// The first request for a name costs a walk over the whole list, later ones a lookup. The pair is
// returned as a copy, so it stays valid when the map grows.
std::pair<std::string, znaki::Roznica> Serwer::propozycja(Lista& l, std::string_view nazwa) {
  auto it = l.propozycje.find(nazwa);
  if (it == l.propozycje.end()) {
    poznaj(l, {nazwa});
    it = l.propozycje.find(nazwa);
  }
  return it->second;
}

// Gives the marks for a single line. A header carries its own mark alone; a near miss and an
// unknown command are bits that can stand together. Without a command list no command is marked.
// Whether the line lies after the header is not asked here; sprawdz does that.
std::uint8_t Serwer::ocen(std::string_view linia) {
  if (reguly::naglowek_dialogu(linia)) return Bufor::kNaglowek;
  std::uint8_t r = reguly::podobny_naglowek(linia) ? Bufor::kPodobny : 0;
  reguly::Pole klucz, komenda;
  Lista& l = lista_tekstu();
  if (reguly::klucz_i_komenda(linia, klucz, komenda) && l.komendy != nullptr) {
    komenda_.ustaw(komenda.w(linia));
    if (!l.komendy->zawiera(komenda_.widok())) r |= Bufor::kZla;
  }
  return r;
}

void Serwer::przejrzyj(Bufor& bufor) {
  Lista& l = lista_tekstu();
  // After an edit just the lines that need it are looked at one by one with ocen. That way also
  // serves when there is no command list, which the faster one cannot do without.
  if (!bufor.wszystko_do_przejrzenia() || l.komendy == nullptr) {
    bufor.przejrzyj([&](std::size_t, std::string_view w) { return ocen(w); });
    return;
  }
  // A whole text (opened, sent whole, or a new list) is looked at as the
  // tool reads a block: its commands at once, and only the lines that hold
  // a "[" for the header and its near misses.
  std::map<std::size_t, std::uint8_t> znaczone;
  {
    const Wyscielenie tekst(bufor.tekst(Wyscielony::kZapas));
    szybko::rozbior::linie_dialogu(tekst.widok(), *l.komendy,
                                   [&](Wyscielony, Wyscielony, std::size_t i) {
                                     // The hint makes inserting cheap as long as lines come in
                                     // rising order; the result is right in any order.
                                     znaczone.emplace_hint(znaczone.end(), i, Bufor::kZla);
                                   });
  }
  for (std::size_t i = 0; i < bufor.linii(); ++i) {
    const std::string_view w = bufor.linia(i);
    // Both header tests need a "[", so this cheap search spares the other lines from them.
    if (w.find('[') == std::string_view::npos) continue;
    if (reguly::naglowek_dialogu(w)) {
      // Assigned, not added, so a header drops a kZla set above, just as ocen returns kNaglowek
      // alone. The near miss below is added to what is there. Both ways of looking must give the
      // same marks for the same line.
      znaczone[i] = Bufor::kNaglowek;
    } else if (reguly::podobny_naglowek(w)) {
      znaczone[i] |= Bufor::kPodobny;
    }
  }
  bufor.przejrzane(std::move(znaczone));
}

// Turns the buffer's marks into findings, with columns in the client's units. A buffer whose
// header() position equals its number of lines has no header: no command is then judged, and at
// most one near miss is reported.
std::vector<Serwer::Znalezisko> Serwer::sprawdz(Bufor& bufor) {
  przejrzyj(bufor);
  std::vector<Znalezisko> z;
  const std::size_t naglowek = bufor.naglowek();
  Lista& l = lista_tekstu();
  for (const auto& m : bufor.znaczone()) {
    const std::string_view wiersz = bufor.linia(m.first);
    if (naglowek == bufor.linii() && (m.second & Bufor::kPodobny) != 0) {
      // A near miss counts only where there is no header, and the first.
      Znalezisko n;
      n.linia = static_cast<std::int64_t>(m.first);
      // `od` is left at its default, so the finding covers the line up to its end.
      n.do_ = kolumna(wiersz, wiersz.size(), false, jednostki_);
      n.waga = 2;
      n.tresc = jako_napis(komunikat::w_edytorze_prawie_naglowek(
          wiersz.substr(0, sprawdzenie::kPoczatek), wiersz.size() > sprawdzenie::kPoczatek));
      z.insert(z.begin(), std::move(n));
      break;
    }
    // Lines up to the header, itself included, are not dialogue, whatever their marks. With no
    // header this skips every line, as the position is then past the last one.
    if (m.first <= naglowek || (m.second & Bufor::kZla) == 0) continue;
    const reguly::LiniaDialogu d = reguly::linia_dialogu(wiersz);
    const std::string_view komenda = d.komenda.w(wiersz);
    const auto p = propozycja(l, komenda);
    Znalezisko n;
    n.linia = static_cast<std::int64_t>(m.first);
    n.od = kolumna(wiersz, d.komenda.od, false, jednostki_);
    n.do_ = kolumna(wiersz, d.komenda.od + d.komenda.dl, false, jednostki_);
    n.tresc = jako_napis(komunikat::w_edytorze_nieznana(komenda, p.first, p.second));
    z.push_back(std::move(n));
  }
  return z;
}

// The counterpart for a file on disk, judged by the list's raw bytes. `p` is emptied first, so
// that with no command list the caller is left with no findings, not with those of a former file.
void Serwer::sprawdz(Czytnik& c, PlikNaDysku& p) {
  p = PlikNaDysku();
  if (bajty_.komendy == nullptr) return;
  Blad b;
  sprawdz_na_dysku(c, *bajty_.komendy, jednostki_, p, b);
}

// One text serves all lines with the same unknown command. There are two stores, because the same
// bytes read as CP1250 and read otherwise are shown differently in the message.
const std::string& Serwer::komunikat_o(Lista& l, const std::string& komenda, bool cp1250) {
  auto& znane = l.komunikaty[cp1250 ? 1 : 0];
  const auto it = znane.find(komenda);
  if (it != znane.end()) return it->second;
  return znane.emplace(komenda, komunikat_nowy(l, komenda, cp1250)).first->second;
}

std::string Serwer::komunikat_nowy(Lista& l, std::string_view komenda, bool cp1250) {
  const auto p = propozycja(l, komenda);
  return jako_napis(komunikat::w_edytorze_nieznana(
      komenda, p.first, p.second, cp1250 ? dysk::Odczyt::kAnsi : dysk::Odczyt::kWgBajtow));
}

// Four cases meet here. An open file is checked from its buffer; if it is not listed, a note of
// severity 3 goes in front. A closed, listed file is read from disk. A closed file that is not
// listed gets an empty set, which removes what the editor still shows for it.
void Serwer::sprawdz_i_opublikuj(const std::string& uri) {
  const std::string nazwa = nazwa_npc(uri);
  if (nazwa.empty()) return;
  const bool wymieniony = nazwy_.count(nazwa) != 0;
  const auto it = otwarte_.find(uri);
  std::vector<Znalezisko> z;
  json wersja = nullptr;
  if (it != otwarte_.end()) {
    z = sprawdz(it->second.bufor);
    // The version lets the client tell which state of the text the findings are for. The json
    // stays null when none is known, and is then left out of the message.
    if (it->second.wersja >= 0) wersja = it->second.wersja;
    if (!wymieniony) {
      Znalezisko n;
      n.waga = 3;
      n.tresc = jako_napis(komunikat::w_edytorze_nie_na_liscie(kListaNpc));
      z.insert(z.begin(), std::move(n));
    }
  } else if (wymieniony) {
    Blad b;
    const std::string sciezka = sciezka_w_grze(std::string(reguly::kFolderNpc) + nazwa);
    PlikNaDysku p;
    if (czytnik_.otworz(sciezka.c_str(), b)) sprawdz(czytnik_, p);
    czytnik_.zamknij();
    opublikuj(uri, p);
    return;
  }
  opublikuj(uri, z, wersja);
}

namespace {

// The start of a file's findings as JSON text, to the "[" of their array.
std::string poczatek_diagnostyk(const std::string& uri, const nlohmann::json& wersja,
                                std::size_t ile) {
  std::string w;
  // Room for a rough 256 bytes a finding, so that a long message seldom has to move while it
  // grows.
  w.reserve(256 + ile * 256);
  w = R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":)";
  dopisz_napis(w, uri);
  if (wersja.is_number_integer()) {
    w += R"(,"version":)";
    dopisz_liczbe(w, wersja.get<std::int64_t>());
  }
  w += R"(,"diagnostics":[)";
  return w;
}

// `x` in decimal at `d`, which has room for 20 digits; its length.
std::size_t cyfry(char* d, std::uint64_t x) {
  // Counts the digits first, then writes them from the last to the first. For 305 `ile` is 3, and
  // '5', '0', '3' go to places 2, 1 and 0. The loop runs on the place, not on x, so 0 still writes
  // one digit.
  std::size_t ile = 1;
  for (std::uint64_t y = x; y >= 10; y /= 10) ++ile;
  for (std::size_t i = ile; i > 0; x /= 10) d[--i] = static_cast<char>('0' + x % 10);
  return ile;
}

// One finding on line `linia` (from 0), columns od to do_, as JSON text;
// `tresc` is its message as a JSON string.
void dopisz_diagnostyke(std::string& w, std::int64_t linia, std::size_t od, std::size_t do_,
                        int waga, std::string_view tresc) {
  // Put together in place, then appended at once: most of a file's
  // message is these.
  char b[256];
  // The buffer has no check of its size. The fixed text comes to under 120 bytes and four numbers
  // of up to 20 digits add 80, which fits in 256; longer fixed parts must be counted again.
  std::size_t n = 0;
  const auto tekst = [&](std::string_view t) {
    std::memcpy(b + n, t.data(), t.size());
    n += t.size();
  };
  char nr[20];
  const std::size_t dl_nr = cyfry(nr, linia < 0 ? 0 : static_cast<std::uint64_t>(linia));
  // A comma goes before each finding but the first, which is known by the "[" that
  // poczatek_diagnostyk ends with.
  if (w.back() != '[') b[n++] = ',';
  tekst(R"({"range":{"start":{"line":)");
  tekst(std::string_view(nr, dl_nr));
  tekst(R"(,"character":)");
  n += cyfry(b + n, od);
  tekst(R"(},"end":{"line":)");
  tekst(std::string_view(nr, dl_nr));
  tekst(R"(,"character":)");
  n += cyfry(b + n, do_);
  tekst(R"(}},"severity":)");
  // One digit is written, so `waga` must lie between 0 and 9; the values used here are 1 to 3.
  b[n++] = static_cast<char>('0' + waga);
  tekst(R"(,"source":"npc-check","message":)");
  // The message is added to `w` directly, as its length has no bound that would fit `b`. It must
  // already be quoted and escaped, which is why callers pass it through jako_napis.
  w.append(b, n);
  w += tresc;
  w += '}';
}

}  // namespace

void Serwer::opublikuj(const std::string& uri, const std::vector<Znalezisko>& z,
                       const json& wersja) {
  // Written as text: a file's findings are the message sent most.
  std::string w = poczatek_diagnostyk(uri, wersja, z.size());
  for (const Znalezisko& n : z) dopisz_diagnostyke(w, n.linia, n.od, n.do_, n.waga, n.tresc);
  w += "]}}";
  wyslij_(w);
  // Recorded so that opublikuj_wszystko can later clear the files it no longer checks.
  opublikowane_.insert(uri);
}

void Serwer::opublikuj(const std::string& uri, const PlikNaDysku& p,
                       const std::vector<const std::string*>* tresci) {
  // No version is sent: this is a file from disk, not a document the editor has open.
  std::string w = poczatek_diagnostyk(uri, nullptr, p.zle.size());
  for (std::size_t i = 0; i < p.zle.size(); ++i) {
    const ZlaLinia& l = p.zle[i];
    // When `tresci` is given, its entry i belongs to bad line i, so both must have the same
    // length. When null, each message is looked up, and a search is made for a command not met
    // before.
    dopisz_diagnostyke(
        w, l.linia, l.od, l.do_, 1,
        tresci != nullptr ? *(*tresci)[i] : komunikat_o(bajty_, l.komenda, l.cp1250));
  }
  // A near miss is where there is no dialogue, so no bad line either.
  if (p.prawie >= 0) {
    dopisz_diagnostyke(w, p.prawie, 0, p.prawie_do, 2,
                       jako_napis(komunikat::w_edytorze_prawie_naglowek(
                           p.prawie_tekst, p.prawie_dluzszy,
                           p.prawie_cp1250 ? dysk::Odczyt::kAnsi : dysk::Odczyt::kWgBajtow)));
  }
  w += "]}}";
  wyslij_(w);
  opublikowane_.insert(uri);
}

void Serwer::opublikuj_wszystko() {
  std::unordered_set<std::string> teraz;
  std::vector<Znalezisko> na_liscie;
  // Every listed file checked first, then what the unknown commands were
  // probably meant to be, found in one search, then each file published.
  struct Sprawdzony {
    std::string uri;
    bool otwarty = false;  // checked from its buffer, when published
    PlikNaDysku p;
    std::vector<const std::string*> tresci;  // each bad line's message
  };
  std::vector<Sprawdzony> pliki;
  for (const Wpis& w : lista_) {
    const std::string sciezka = sciezka_w_grze(std::string(reguly::kFolderNpc) + w.nazwa);
    std::string uri = uri_z_sciezki(sciezka);
    // A file listed more than once is checked at its first place.
    if (!teraz.insert(uri).second) continue;
    // Its place in the order is kept, but the check waits until publishing, when
    // sprawdz_i_opublikuj takes it from the buffer.
    if (otwarte_.count(uri) != 0) {
      pliki.push_back({std::move(uri), true, {}, {}});
      continue;
    }
    // A listed file that cannot be read is a finding of the list's.
    Blad b;
    if (!czytnik_.otworz(sciezka.c_str(), b)) {
      Znalezisko n;
      n.linia = w.nr - 1;
      n.tresc = jako_napis(
          komunikat::w_edytorze_nie_przeczytany(std::string(reguly::kFolderNpc) + w.nazwa, b));
      na_liscie.push_back(std::move(n));
      continue;
    }
    pliki.push_back({std::move(uri), false, {}, {}});
    sprawdz(czytnik_, pliki.back().p);
    czytnik_.zamknij();
  }
  // Each bad line's message, looked up once: those not yet known are
  // searched for together, then written.
  struct Nowy {
    // `tresc` points into the message store and `nazwa` into the strings held by `pliki`, so from
    // here on `pliki` must not grow or change.
    std::string* tresc;
    std::string_view nazwa;
    bool cp1250;
  };
  std::vector<Nowy> nowe;
  std::vector<std::string_view> nazwy;
  for (Sprawdzony& s : pliki) {
    s.tresci.reserve(s.p.zle.size());
    for (const ZlaLinia& l : s.p.zle) {
      // An empty text is put in for a command not seen before, and `second` tells that it was new.
      // Lines that share a command share one string, whose address is noted now and whose text is
      // written further down, before publishing.
      const auto m = bajty_.komunikaty[l.cp1250 ? 1 : 0].try_emplace(l.komenda);
      if (m.second) {
        nowe.push_back({&m.first->second, l.komenda, l.cp1250});
        nazwy.push_back(l.komenda);
      }
      s.tresci.push_back(&m.first->second);
    }
  }
  // What an unknown command was probably meant to be is searched for,
  // against every listed name, within a bound of work: the most frequent
  // first, as the tool's hints go. A name past it is told without, until
  // the editor asks of it (a buffer's check, hover, a quick fix).
  const std::size_t komend =
      bajty_.komendy != nullptr ? std::max<std::size_t>(1, bajty_.komendy->ile()) : 1;
  // The work is names times commands. With 5000 listed commands the bound of 524288 leaves 104
  // names to search for. The count of commands is raised to at least 1 so that the division holds
  // without a list.
  if (nazwy.size() > kParNaStart / komend) {
    std::unordered_map<std::string_view, std::size_t> ile;
    for (const Sprawdzony& s : pliki) {
      for (const ZlaLinia& l : s.p.zle) ++ile[l.komenda];
    }
    // Ordered by how many bad lines use each name. The sort is stable, so among equally frequent
    // names those met first stay first and the choice is the same at each run.
    std::vector<std::pair<std::size_t, std::string_view>> wg_liczby;
    wg_liczby.reserve(nazwy.size());
    for (const std::string_view n : nazwy) wg_liczby.emplace_back(ile[n], n);
    std::stable_sort(wg_liczby.begin(), wg_liczby.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    nazwy.resize(kParNaStart / komend);
    for (std::size_t i = 0; i < nazwy.size(); ++i) nazwy[i] = wg_liczby[i].second;
  }
  // Names are there only if a command list is: sprawdz finds no bad lines without one. So poznaj's
  // need for a list is met.
  if (!nazwy.empty()) poznaj(bajty_, nazwy);
  for (const Nowy& n : nowe) {
    // True for the names just searched for, and also for those whose suggestion was already known.
    if (bajty_.propozycje.count(n.nazwa) != 0) {
      *n.tresc = komunikat_nowy(bajty_, n.nazwa, n.cp1250);
    } else {
      *n.tresc = jako_napis(
          komunikat::w_edytorze_nieznana(n.nazwa, std::string_view(), znaki::Roznica::kInna,
                                         n.cp1250 ? dysk::Odczyt::kAnsi : dysk::Odczyt::kWgBajtow));
    }
  }
  for (const Sprawdzony& s : pliki) {
    if (s.otwarty) {
      sprawdz_i_opublikuj(s.uri);
    } else {
      opublikuj(s.uri, s.p, &s.tresci);
    }
  }
  // A message without the search is not kept: a later one searches.
  for (const Nowy& n : nowe) {
    // Done after publishing, since the files' `tresci` point at these very strings until then.
    if (bajty_.propozycje.count(n.nazwa) == 0) {
      bajty_.komunikaty[n.cp1250 ? 1 : 0].erase(std::string(n.nazwa));
    }
  }
  for (const auto& o : otwarte_) {
    // What is left are open NPC files that the list does not name; they are checked too, and told
    // that they are not listed.
    if (teraz.count(o.first) != 0 || nazwa_npc(o.first).empty()) continue;
    teraz.insert(o.first);
    sprawdz_i_opublikuj(o.first);
  }
  const std::string lista_uri = uri_z_sciezki(sciezka_w_grze(kListaNpc));
  teraz.insert(lista_uri);
  const Dokument* d = otwarty(kListaNpc);
  // Sent also when empty, so that findings about files which can now be read go away.
  opublikuj(lista_uri, na_liscie, d != nullptr && d->wersja >= 0 ? json(d->wersja) : json());
  // What was published before and is no longer checked is cleared.
  for (const std::string& u : std::unordered_set<std::string>(std::move(opublikowane_))) {
    // An empty set clears the file in the editor. The loop walks a set moved out of opublikowane_,
    // because opublikuj inserts into that member while the loop runs.
    if (teraz.count(u) == 0) opublikuj(u, {}, nullptr);
  }
  // The files just cleared were added again by opublikuj; this leaves the ones that count now.
  opublikowane_ = std::move(teraz);
}

namespace {

// The position params give: the document, its line and its column.
bool pozycja(const nlohmann::json& params, std::string& uri, std::int64_t& linia,
             std::int64_t& znak) {
  const nlohmann::json* d = pole(params, "textDocument");
  const nlohmann::json* p = pole(params, "position");
  if (d == nullptr || p == nullptr) return false;
  uri = napis(*d, "uri");
  linia = liczba(*p, "line");
  znak = liczba(*p, "character");
  // All three parts must be there. The URI is still in the client's spelling, and callers pass it
  // through wspolny_uri before looking it up.
  return !uri.empty() && linia >= 0 && znak >= 0;
}

}  // namespace

// Fetches one line as UTF-8, from the buffer if the document is open, else from disk, and tells
// whether it comes after the dialogue header. False when there is no such line or the file cannot
// be opened. A file on disk is read from its start at each call.
bool Serwer::linia(const std::string& uri, std::int64_t nr, std::string& tekst,
                   bool& w_dialogu) const {
  w_dialogu = false;
  const auto it = otwarte_.find(uri);
  if (it != otwarte_.end()) {
    const Bufor& b = it->second.bufor;
    if (nr < 0 || static_cast<std::size_t>(nr) >= b.linii()) return false;
    tekst = std::string(b.linia(static_cast<std::size_t>(nr)));
    // The header's own line does not count as dialogue, so the comparison is strict.
    w_dialogu = static_cast<std::size_t>(nr) > b.naglowek() && b.naglowek() < b.linii();
    return true;
  }
  Czytnik c;
  Blad b;
  const std::string sciezka = sciezka_z_uri(uri);
  if (!c.otworz(sciezka.c_str(), b)) return false;
  Wyscielony wiersz;
  for (std::int64_t i = 0; c.czytaj(wiersz); ++i) {
    if (i == nr) {
      // The editor shows a CP1250 file as converted text, and the positions it sends count in that
      // text, so the line is converted before anything is measured in it.
      tekst = c.odczyt_tekstu() == dysk::Odczyt::kAnsi ? z_cp1250(wiersz) : std::string(wiersz);
      return true;
    }
    // Comes after the test for the wanted line, so that asking for the header itself gives
    // w_dialogu false, as with a buffer.
    if (reguly::naglowek_dialogu(wiersz)) w_dialogu = true;
  }
  return false;
}

// Empty when the list cannot be read, and also when its first line is empty: the result of `linia`
// is not passed on.
std::string Serwer::pierwsza_linia_komend() const {
  std::string t;
  bool w_dialogu = false;
  linia(uri_z_sciezki(sciezka_w_grze(kListaKomend)), 0, t, w_dialogu);
  return t;
}

Serwer::json Serwer::zakres(std::int64_t linia, std::size_t od, std::size_t do_) const {
  return {{"start", {{"line", linia}, {"character", od}}},
          {"end", {{"line", linia}, {"character", do_}}}};
}

// Turns a field's byte range into columns. `wiersz` must be the very text that `p` was measured
// in; cp1250 tells that it holds raw bytes of that code page, not UTF-8.
Serwer::json Serwer::zakres(std::int64_t linia, std::string_view wiersz, reguly::Pole p,
                            bool cp1250) const {
  return zakres(linia, kolumna(wiersz, p.od, cp1250, jednostki_),
                kolumna(wiersz, p.od + p.dl, cp1250, jednostki_));
}

// Finds the command under the cursor for hover and definition. On success `d` holds offsets into
// `t`, so `t` must stay as it is while `d` is used.
bool Serwer::komenda_pod(const json& params, std::string& t, std::int64_t& nr,
                         reguly::LiniaDialogu& d) const {
  std::string uri;
  std::int64_t znak = 0;
  bool w_dialogu = false;
  if (!pozycja(params, uri, nr, znak)) return false;
  uri = wspolny_uri(uri);
  if (!linia(uri, nr, t, w_dialogu) || !w_dialogu) {
    return false;
  }
  d = reguly::linia_dialogu(t);
  const std::size_t b = bajt(t, static_cast<std::size_t>(znak), jednostki_);
  // Both ends count: for a command at bytes 5 to 8, a cursor at 5 and one at 8, just after its
  // last letter, are both on it.
  return d.ma_komende && b >= d.komenda.od && b <= d.komenda.od + d.komenda.dl;
}

void Serwer::najechanie(const json& id, const json& params) {
  std::string t;
  std::int64_t nr = 0;
  reguly::LiniaDialogu d;
  Lista& l = lista_tekstu();
  // Without a command list there is nothing to say about a command, so the answer is null and not
  // "unknown".
  if (!komenda_pod(params, t, nr, d) || !l.komendy) return odpowiedz(id, nullptr);
  const Wyscielenie komenda(d.komenda.w(t));
  std::string tresc;
  if (l.komendy->zawiera(komenda.widok())) {
    tresc = komunikat::w_edytorze_znana(d.komenda.w(t));
  } else {
    const auto p = propozycja(l, d.komenda.w(t));
    tresc = komunikat::w_edytorze_nieznana(d.komenda.w(t), p.first, p.second);
  }
  odpowiedz(id, {{"contents", {{"kind", "plaintext"}, {"value", tresc}}},
                 {"range", zakres(nr, t, d.komenda)}});
}

void Serwer::definicja(const json& id, const json& params) {
  std::string t;
  std::int64_t nr = 0;
  reguly::LiniaDialogu d;
  if (!komenda_pod(params, t, nr, d)) return odpowiedz(id, nullptr);
  // The name's first place on the command list's first line.
  const std::string pierwsza = pierwsza_linia_komend();
  // A view of `t`, compared with the list's line after both were turned into UTF-8.
  const std::string_view szukana = d.komenda.w(t);
  std::size_t j = 0;
  for (std::string_view w; !(w = reguly::nastepna_komenda(pierwsza, j)).empty();) {
    if (w != szukana) continue;
    // `w` is a view into `pierwsza`, so the distance between the two pointers is its byte offset
    // there.
    const std::size_t od = static_cast<std::size_t>(w.data() - pierwsza.data());
    return odpowiedz(id, {{"uri", uri_z_sciezki(sciezka_w_grze(kListaKomend))},
                          {"range", zakres(0, pierwsza, reguly::Pole{od, w.size()})}});
  }
  odpowiedz(id, nullptr);
}

// Works from either side: from a command in a dialogue line, or from a word on the command list's
// first line. The name found is then looked for in every listed or open NPC file.
void Serwer::uzycia(const json& id, const json& params) {
  std::string uri, t;
  std::int64_t nr = 0, znak = 0;
  bool w_dialogu = false;
  // The URI is put in the common spelling inside the call, so that the later comparisons use it
  // too.
  if (!pozycja(params, uri, nr, znak) || !linia(uri = wspolny_uri(uri), nr, t, w_dialogu)) {
    return odpowiedz(id, nullptr);
  }
  // The name: a dialogue line's command, or a word of the list's first line.
  std::string szukana;
  const std::size_t b = bajt(t, static_cast<std::size_t>(znak), jednostki_);
  if (w_dialogu) {
    const reguly::LiniaDialogu d = reguly::linia_dialogu(t);
    if (d.ma_komende && b >= d.komenda.od && b <= d.komenda.od + d.komenda.dl) {
      szukana = std::string(d.komenda.w(t));
    }
  } else if (nr == 0 && sciezka_z_uri(uri) == sciezka_w_grze(kListaKomend)) {
    std::size_t j = 0;
    for (std::string_view w; !(w = reguly::nastepna_komenda(t, j)).empty();) {
      const std::size_t od = static_cast<std::size_t>(w.data() - t.data());
      if (b >= od && b <= od + w.size()) szukana = std::string(w);
    }
  }
  if (szukana.empty()) return odpowiedz(id, nullptr);
  // Every dialogue line of the listed files, and of the NPC files open,
  // that uses it, as each stands in the editor.
  json miejsca = json::array();
  // A set, as an open file is mostly a listed one as well; it also gives the places in a fixed
  // order of files.
  std::set<std::string> pliki;
  for (const Wpis& w : lista_) {
    pliki.insert(uri_z_sciezki(sciezka_w_grze(std::string(reguly::kFolderNpc) + w.nazwa)));
  }
  for (const auto& o : otwarte_) {
    if (!nazwa_npc(o.first).empty()) pliki.insert(o.first);
  }
  for (const std::string& u : pliki) {
    const auto it = otwarte_.find(u);
    if (it != otwarte_.end()) {
      const Bufor& bf = it->second.bufor;
      // With no header naglowek() equals linii(), so the loop starts past the end and finds
      // nothing.
      for (std::size_t i = bf.naglowek() + 1; i < bf.linii(); ++i) {
        const std::string_view wiersz = bf.linia(i);
        const reguly::LiniaDialogu d = reguly::linia_dialogu(wiersz);
        if (!d.ma_komende || d.komenda.w(wiersz) != szukana) continue;
        miejsca.push_back(
            {{"uri", u}, {"range", zakres(static_cast<std::int64_t>(i), wiersz, d.komenda)}});
      }
      continue;
    }
    Czytnik c;
    Blad bl;
    const std::string sciezka = sciezka_z_uri(u);
    if (!c.otworz(sciezka.c_str(), bl)) continue;
    Wyscielony wiersz;
    bool dialog = false;
    for (std::int64_t i = 0; c.czytaj(wiersz); ++i) {
      // Lines are passed over until the header is met, and the header's own line with them.
      if (!dialog) {
        dialog = reguly::naglowek_dialogu(wiersz);
        continue;
      }
      const reguly::LiniaDialogu d = reguly::linia_dialogu(wiersz);
      if (!d.ma_komende) continue;
      const bool ansi = c.odczyt_tekstu() == dysk::Odczyt::kAnsi;
      // `szukana` is UTF-8, so a command from a CP1250 file must be converted before the two can
      // be equal.
      const std::string komenda =
          ansi ? z_cp1250(d.komenda.w(wiersz)) : std::string(d.komenda.w(wiersz));
      if (komenda != szukana) continue;
      // `wiersz` is still in the file's own bytes here, unlike the line that `linia` gives, so
      // zakres has to be told when they are CP1250.
      miejsca.push_back({{"uri", u}, {"range", zakres(i, wiersz, d.komenda, ansi)}});
    }
  }
  odpowiedz(id, std::move(miejsca));
}

// Offers listed commands for the word at the cursor in a dialogue line. What stands before the
// cursor chooses the names, but the whole word is replaced.
void Serwer::uzupelnianie(const json& id, const json& params) {
  std::string uri, t;
  std::int64_t nr = 0, znak = 0;
  bool w_dialogu = false;
  Lista& l = lista_tekstu();
  if (!pozycja(params, uri, nr, znak) || !linia(uri = wspolny_uri(uri), nr, t, w_dialogu) ||
      !w_dialogu || !l.komendy) {
    return odpowiedz(id, json::array());
  }
  // After the key's "=": the command typed so far, up to the cursor.
  const std::size_t b = bajt(t, static_cast<std::size_t>(znak), jednostki_);
  std::size_t j = 0;
  // `j` is now past the key and its separator; a cursor before that is still in the key, where no
  // command belongs.
  if (reguly::nastepny(t, reguly::kRozdzielacz, j).empty() || j > b) {
    return odpowiedz(id, json::array());
  }
  std::size_t od = j;
  while (od < b && reguly::odstep(static_cast<unsigned char>(t[od]))) ++od;
  // White space between the command's start and the cursor means that the command has ended and
  // the cursor is in what follows.
  for (std::size_t i = od; i < b; ++i) {
    if (reguly::odstep(static_cast<unsigned char>(t[i]))) return odpowiedz(id, json::array());
  }
  // The word is followed to its end past the cursor. With the cursor after "da" in "daj", choosing
  // a name replaces all of "daj" and leaves no stray "j".
  std::size_t koniec = b;
  while (koniec < t.size() && !reguly::odstep(static_cast<unsigned char>(t[koniec])) &&
         t[koniec] != reguly::kRozdzielacz) {
    ++koniec;
  }
  const std::string_view wpisane = std::string_view(t).substr(od, b - od);
  const json gdzie = zakres(nr, t, reguly::Pole{od, koniec - od});
  // Those that begin with what is typed first, then those a few edits from
  // it; at most kNajwiecej of them.
  constexpr std::size_t kNajwiecej = 200;
  std::vector<std::string_view> poczatek, blisko;
  // How many edits are allowed depends on how much was typed. The name is compared by its
  // beginning alone, up to `prog` bytes longer than the typed text, so that an unfinished word
  // with a slip in it still finds long names.
  const std::size_t prog = edycje::prog(wpisane.size());
  bool wiecej = false;
  l.komendy->dla_kazdej([&](std::string_view n) {
    if (n.substr(0, wpisane.size()) == wpisane) {
      poczatek.push_back(n);
    } else if (!wpisane.empty() &&
               edycje::odleglosc(wpisane, n.substr(0, wpisane.size() + prog), prog) <= prog) {
      blisko.push_back(n);
    }
    // The walk stops once more than 800 names are gathered, so a short beginning does not collect
    // the whole list. Names further on are then not seen, which `wiecej` tells.
    if (poczatek.size() + blisko.size() > 4 * kNajwiecej) {
      wiecej = true;
      return false;
    }
    return true;
  });
  // Sorted before the cut to 200, so the cut falls on the end of the alphabet among those
  // gathered.
  std::sort(poczatek.begin(), poczatek.end());
  std::sort(blisko.begin(), blisko.end());
  json elementy = json::array();
  const auto dodaj = [&](const std::vector<std::string_view>& nazwy, const char* grupa) {
    for (const std::string_view n : nazwy) {
      if (elementy.size() >= kNajwiecej) {
        wiecej = true;
        return;
      }
      // "sortText" keeps the client from mixing the groups: "0" before names that begin with the
      // typed text, "1" before the near ones. Kind 14 is a keyword.
      elementy.push_back({{"label", std::string(n)},
                          {"kind", 14},
                          {"sortText", grupa + std::string(n)},
                          {"filterText", std::string(n)},
                          {"textEdit", {{"range", gdzie}, {"newText", std::string(n)}}}});
    }
  };
  dodaj(poczatek, "0");
  dodaj(blisko, "1");
  // "isIncomplete" makes the client ask again as more is typed, when names left out now may fit.
  odpowiedz(id, {{"isIncomplete", wiecej}, {"items", std::move(elementy)}});
}

// Offers up to two fixes for each unknown command in the range: change it to the closest listed
// one, if there is one, or add it to the list. No fixes gives an empty array, not null.
void Serwer::akcje(const json& id, const json& params) {
  const json* d = pole(params, "textDocument");
  const json* z = pole(params, "range");
  const std::string uri = d != nullptr ? wspolny_uri(napis(*d, "uri")) : std::string();
  Lista& l = lista_tekstu();
  json akcje = json::array();
  if (uri.empty() || z == nullptr || !l.komendy) return odpowiedz(id, std::move(akcje));
  const json* start = pole(*z, "start");
  const json* koniec = pole(*z, "end");
  const std::int64_t od = start != nullptr ? liczba(*start, "line") : -1;
  const std::int64_t do_ = koniec != nullptr ? liczba(*koniec, "line") : -1;
  const std::string komendy_uri = uri_z_sciezki(sciezka_w_grze(kListaKomend));
  const std::string pierwsza = pierwsza_linia_komend();
  // A missing start gives -1 and no turn at all. The range can be a whole file, so at most 1001
  // lines are looked at.
  for (std::int64_t nr = od; nr >= 0 && nr <= do_ && nr <= od + 1000; ++nr) {
    std::string t;
    bool w_dialogu = false;
    // No such line means that the text has ended, and later ones are not there either.
    if (!linia(uri, nr, t, w_dialogu)) break;
    if (!w_dialogu) continue;
    const reguly::LiniaDialogu dl = reguly::linia_dialogu(t);
    if (!dl.ma_komende) continue;
    const std::string komenda(dl.komenda.w(t));
    if (l.komendy->zawiera(Wyscielenie(komenda).widok())) continue;
    const json gdzie = zakres(nr, t, dl.komenda);
    const auto p = propozycja(l, komenda);
    if (!p.first.empty()) {
      akcje.push_back(
          {{"title", komunikat::w_edytorze_zmien_na(p.first)},
           {"kind", "quickfix"},
           {"isPreferred", true},
           {"edit", {{"changes", {{uri, {{{"range", gdzie}, {"newText", p.first}}}}}}}}});
    }
    // Added at the end of the list's first line, after a space.
    const std::size_t k = kolumna(pierwsza, pierwsza.size(), false, jednostki_);
    // The range is empty, from k to k, so the edit inserts and replaces nothing. An empty first
    // line takes the command without the space in front. This fix is offered also when a
    // suggestion was found, as the command may be right and the list behind.
    akcje.push_back({{"title", komunikat::w_edytorze_dodaj(komenda, kListaKomend)},
                     {"kind", "quickfix"},
                     {"edit",
                      {{"changes",
                        {{komendy_uri,
                          {{{"range", zakres(0, k, k)},
                            {"newText", (pierwsza.empty() ? "" : " ") + komenda}}}}}}}}});
  }
  odpowiedz(id, std::move(akcje));
}

}  // namespace lsp
