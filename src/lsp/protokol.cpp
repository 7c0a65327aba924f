// protokol: the protocol's messages, read from JSON and written to it.

#include "lsp/protokol.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace lsp {
namespace protokol {

namespace {

using json = nlohmann::json;

// o[k] where o is an object that has it; null otherwise.
const json* pole(const json& o, const char* k) {
  // The check on the type lets callers chain lookups through a message of any shape. A key whose
  // value is null is still found: callers get a pointer to a JSON null, not nullptr.
  if (!o.is_object()) return nullptr;
  const auto it = o.find(k);
  return it == o.end() ? nullptr : &*it;
}
json* pole(json& o, const char* k) {
  if (!o.is_object()) return nullptr;
  const auto it = o.find(k);
  return it == o.end() ? nullptr : &*it;
}

// The string at o[k], taken from it; empty when there is none.
std::string wez_napis(json& o, const char* k) {
  // The string is moved out, not copied, which matters for a whole file's text. It leaves o[k]
  // empty, so each such field is to be read once. The type is checked first because get_ref throws
  // on any other.
  json* p = pole(o, k);
  return p != nullptr && p->is_string() ? std::move(p->get_ref<std::string&>()) : std::string();
}
std::string napis(const json& o, const char* k) {
  const json* p = pole(o, k);
  return p != nullptr && p->is_string() ? p->get_ref<const std::string&>() : std::string();
}

// The non-negative number at o[k]; -1 when there is none.
std::int64_t liczba(const json& o, const char* k) {
  const json* p = pole(o, k);
  // A fraction is refused too: 1.0 is a float to the library, so it reads as -1.
  if (p == nullptr || !p->is_number_integer()) return -1;
  if (p->is_number_unsigned()) {
    const std::uint64_t n = p->get<std::uint64_t>();
    // A number too big for int64_t is held at INT64_MAX; a plain cast could turn it negative,
    // which here means "none".
    return n > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(n);
  }
  const std::int64_t n = p->get<std::int64_t>();
  return n < 0 ? -1 : n;
}

bool prawda(const json* p) {
  return p != nullptr && p->is_boolean() && p->get<bool>();
}

Pozycja pozycja(const json* p) {
  Pozycja w;
  if (p == nullptr) return w;
  w.nr = liczba(*p, "line");
  w.znak = liczba(*p, "character");
  return w;
}

Zakres zakres(const json* z) {
  Zakres w;
  if (z == nullptr) return w;
  // A missing end leaves only that end at -1; the other is still read.
  w.od = pozycja(pole(*z, "start"));
  w.do_ = pozycja(pole(*z, "end"));
  return w;
}

std::string uri_dokumentu(const json& p) {
  const json* d = pole(p, "textDocument");
  return d != nullptr ? napis(*d, "uri") : std::string();
}

Inicjowanie inicjowanie(const json& p) {
  Inicjowanie w;
  w.korzen = napis(p, "rootUri");
  // A rootUri of null reads as empty as well, so it also falls back to the first folder. Further
  // folders are not looked at.
  if (w.korzen.empty()) {
    const json* foldery = pole(p, "workspaceFolders");
    if (foldery != nullptr && foldery->is_array() && !foldery->empty()) {
      w.korzen = napis((*foldery)[0], "uri");
    }
  }
  w.jezyk = napis(p, "locale");
  // Each step passes nullptr on, so a client that leaves out any level of its capabilities just
  // reads as not having them.
  const json* m = pole(p, "capabilities");
  const json* obszar = m != nullptr ? pole(*m, "workspace") : nullptr;
  const json* pliki = obszar != nullptr ? pole(*obszar, "didChangeWatchedFiles") : nullptr;
  w.obserwuje = pliki != nullptr && prawda(pole(*pliki, "dynamicRegistration"));
  const json* ogolne = m != nullptr ? pole(*m, "general") : nullptr;
  const json* kodowania = ogolne != nullptr ? pole(*ogolne, "positionEncodings") : nullptr;
  if (kodowania != nullptr && kodowania->is_array()) {
    for (const json& k : *kodowania) {
      // UTF-8 is taken wherever it stands in the client's list, whatever the order. The flag must
      // then reach the answer to initialize, which tells the client the units; without it both
      // sides count in UTF-16.
      if (k.is_string() && k.get_ref<const std::string&>() == "utf-8") w.utf8 = true;
    }
  }
  return w;
}

// Each branch fills one struct, which becomes the variant's alternative, so the caller has to pick
// the alternative by the same method name. `p` is not const because the texts of didOpen and
// didChange are moved out of it.
Parametry parametry(const std::string& metoda, json& p) {
  if (metoda == "initialize") return inicjowanie(p);
  if (metoda == "textDocument/didOpen") {
    Otwarcie w;
    json* d = pole(p, "textDocument");
    // The struct is returned even when nothing could be read, with an empty uri and version -1, so
    // the alternative still matches the method.
    if (d == nullptr) return w;
    w.uri = napis(*d, "uri");
    w.wersja = liczba(*d, "version");
    w.tekst = wez_napis(*d, "text");
    return w;
  }
  if (metoda == "textDocument/didChange") {
    Zmiana w;
    const json* d = pole(p, "textDocument");
    if (d != nullptr) {
      w.uri = napis(*d, "uri");
      w.wersja = liczba(*d, "version");
    }
    json* zmiany = pole(p, "contentChanges");
    if (zmiany == nullptr || !zmiany->is_array()) return w;
    w.zmiany.reserve(zmiany->size());
    for (json& z : *zmiany) {
      ZmianaTekstu t;
      const json* r = pole(z, "range");
      // `caly` is what tells a whole text from a partial change; `zakres` is then left at -1 and
      // means nothing.
      t.caly = r == nullptr;
      t.zakres = zakres(r);
      t.tekst = wez_napis(z, "text");
      // The order is kept, since in the protocol each change applies to the text the one before it
      // left.
      w.zmiany.push_back(std::move(t));
    }
    return w;
  }
  if (metoda == "textDocument/didClose" || metoda == "textDocument/didSave") {
    // Both methods carry the same struct; only the method's name tells a close from a save.
    return Dokument{uri_dokumentu(p)};
  }
  if (metoda == "workspace/didChangeWatchedFiles") {
    Obserwowane w;
    const json* zmiany = pole(p, "changes");
    if (zmiany == nullptr || !zmiany->is_array()) return w;
    for (const json& z : *zmiany) w.uri.push_back(napis(z, "uri"));
    return w;
  }
  if (metoda == "textDocument/hover" || metoda == "textDocument/definition" ||
      metoda == "textDocument/references" || metoda == "textDocument/completion") {
    return PozycjaWDokumencie{uri_dokumentu(p), pozycja(pole(p, "position"))};
  }
  if (metoda == "textDocument/codeAction") {
    return ZakresWDokumencie{uri_dokumentu(p), zakres(pole(p, "range"))};
  }
  // Methods with no parameters of use here, such as shutdown, and unknown ones end up here; the
  // name itself is still in the message for the caller to judge.
  return std::monostate();
}

Wiadomosc zla(Id id, int kod, std::string tresc) {
  // `rodzaj` is not set because a new Wiadomosc already starts as kZla.
  Wiadomosc w;
  w.id = std::move(id);
  w.kod = kod;
  w.tresc = std::move(tresc);
  return w;
}

json id_json(const Id& id) {
  switch (id.rodzaj) {
    case Id::Rodzaj::kLiczba:
      return id.liczba;
    case Id::Rodzaj::kNapis:
      return id.napis;
    case Id::Rodzaj::kBrak:
      break;
  }
  // An id that is absent or could not be read is written as null, as JSON-RPC wants in an error
  // answer.
  return nullptr;
}

std::string tekst(const json& w) {
  // File text can hold bytes that are not UTF-8, on which dump throws by default; `replace` writes
  // U+FFFD for them instead. The -1 keeps the JSON on one line.
  return w.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string wynik(const Id& id, json w) {
  // The library turns a braced list into an object when each item is a pair that starts with a
  // string, else into an array. The nesting of braces in the messages below therefore decides
  // their shape.
  return tekst(json{{"jsonrpc", "2.0"}, {"id", id_json(id)}, {"result", std::move(w)}});
}

json zakres_json(const Zakres& z) {
  return {{"start", {{"line", z.od.nr}, {"character", z.od.znak}}},
          {"end", {{"line", z.do_.nr}, {"character", z.do_.znak}}}};
}

json miejsce_json(const Miejsce& m) {
  return {{"uri", m.uri}, {"range", zakres_json(m.zakres)}};
}

}  // namespace

Wiadomosc czytaj(const std::string& tresc) {
  // Past the bound, each further value is dropped as it is read: the
  // parse goes on, holding no more.
  std::size_t wartosci = 0;
  bool za_duzo = false;
  const json::parser_callback_t licz = [&](int, json::parse_event_t e, json&) {
    if (e == json::parse_event_t::value || e == json::parse_event_t::object_start ||
        e == json::parse_event_t::array_start) {
      // Counts objects, arrays and plain values, but not keys: {"a":[1,2]} counts 4. Value number
      // 1048577 sets the flag, and from then on the count stands still and each callback returns
      // false.
      za_duzo = za_duzo || ++wartosci > kNajwiecejWartosci;
    }
    return !za_duzo;
  };
  // The last argument turns exceptions off: bad JSON comes back as a discarded value.
  json w = json::parse(tresc, licz, false);
  // This has to be asked before is_discarded: dropping values can leave a discarded or a partial
  // result, which would otherwise be told as bad JSON or be read as if complete.
  if (za_duzo) return zla(Id(), kZleZadanie, "the message holds too many values to be read");
  if (w.is_discarded()) return zla(Id(), kZlyJson, "the message is not JSON");
  Id id;
  const json* i = pole(w, "id");
  if (i != nullptr && i->is_string()) {
    id.rodzaj = Id::Rodzaj::kNapis;
    id.napis = i->get_ref<const std::string&>();
  } else if (i != nullptr && i->is_number_integer()) {
    id.rodzaj = Id::Rodzaj::kLiczba;
    id.liczba = i->is_number_unsigned() ? static_cast<std::int64_t>(i->get<std::uint64_t>())
                                        : i->get<std::int64_t>();
  }
  // Checked after the id is read, so that the refusal can carry it. An id that is a fraction, a
  // boolean, an array or an object is refused; a null one passes and counts as no id. An array at
  // the top, as in a batch, is refused as well.
  if (!w.is_object() || napis(w, "jsonrpc") != "2.0" ||
      (i != nullptr && id.rodzaj == Id::Rodzaj::kBrak && !i->is_null())) {
    return zla(std::move(id), kZleZadanie, "not a JSON-RPC 2.0 request or notification");
  }
  const json* metoda = pole(w, "method");
  if (metoda == nullptr) {
    // Presence is enough, even of a null result. Only the id is kept of such an answer; its
    // content is dropped.
    if (pole(w, "result") != nullptr || pole(w, "error") != nullptr) {
      Wiadomosc o;
      o.rodzaj = Wiadomosc::Rodzaj::kOdpowiedz;
      o.id = std::move(id);
      return o;
    }
    return zla(std::move(id), kZleZadanie, "a request needs a method");
  }
  if (!metoda->is_string()) return zla(std::move(id), kZleZadanie, "a method is a string");
  Wiadomosc o;
  // The id alone decides whether an answer is owed: a method without one is a notification.
  o.rodzaj = id.rodzaj == Id::Rodzaj::kBrak ? Wiadomosc::Rodzaj::kPowiadomienie
                                            : Wiadomosc::Rodzaj::kZadanie;
  o.id = std::move(id);
  o.metoda = metoda->get_ref<const std::string&>();
  json* p = pole(w, "params");
  // Stands in for missing params, so that parametry fills each struct with its defaults.
  json puste = json::object();
  o.parametry = parametry(o.metoda, p != nullptr ? *p : puste);
  return o;
}

std::string blad(const Id& id, int kod, std::string_view tresc) {
  return tekst(json{{"jsonrpc", "2.0"},
                    {"id", id_json(id)},
                    {"error", {{"code", kod}, {"message", std::string(tresc)}}}});
}

std::string odpowiedz_pusta(const Id& id) {
  // nullptr becomes a JSON null, so the "result" key is present, as a successful answer needs.
  return wynik(id, nullptr);
}

std::string odpowiedz(const Id& id, bool utf8) {
  // `utf8` has to be the choice by which columns are counted afterwards. The value 2 for "change"
  // asks for incremental changes, which is why ZmianaTekstu carries a range; a change without one
  // is still read as the whole text.
  return wynik(id, {{"capabilities",
                     {{"positionEncoding", utf8 ? "utf-8" : "utf-16"},
                      {"textDocumentSync",
                       {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
                      {"hoverProvider", true},
                      {"definitionProvider", true},
                      {"referencesProvider", true},
                      {"completionProvider", {{"triggerCharacters", {"="}}}},
                      {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}}}},
                    {"serverInfo", {{"name", "npc-check"}, {"version", NPC_CHECK_WERSJA}}}});
}

std::string odpowiedz(const Id& id, const Najechanie& n) {
  return wynik(id, {{"contents", {{"kind", "plaintext"}, {"value", n.tekst}}},
                    {"range", zakres_json(n.zakres)}});
}

std::string odpowiedz(const Id& id, const Miejsce& m) {
  return wynik(id, miejsce_json(m));
}

std::string odpowiedz(const Id& id, const std::vector<Miejsce>& m) {
  // Started as an array so that no places give [], not null.
  json w = json::array();
  for (const Miejsce& x : m) w.push_back(miejsce_json(x));
  return wynik(id, std::move(w));
}

std::string odpowiedz(const Id& id, const Uzupelnienia& u) {
  if (!u.miejsce) return wynik(id, json::array());
  json elementy = json::array();
  // Built once, as each item replaces the same range.
  const json gdzie = zakres_json(u.gdzie);
  for (const Uzupelnienie& n : u.nazwy) {
    // The group's character goes before the name only in sortText: "zloto" in group '0' gives
    // "0zloto", ahead of "1atak", though the label shows the bare name. The textEdit states the
    // range itself, so the client need not guess where the word begins.
    elementy.push_back({{"label", n.nazwa},
                        {"kind", 14},
                        {"sortText", std::string(1, n.grupa) + n.nazwa},
                        {"filterText", n.nazwa},
                        {"textEdit", {{"range", gdzie}, {"newText", n.nazwa}}}});
  }
  // When isIncomplete is true, the client asks again as typing goes on instead of filtering this
  // list itself.
  return wynik(id, {{"isIncomplete", u.niepelne}, {"items", std::move(elementy)}});
}

std::string odpowiedz(const Id& id, const std::vector<Akcja>& a) {
  json w = json::array();
  for (const Akcja& x : a) {
    // "changes" maps a file's uri to an array of edits. The extra pair of braces around the one
    // edit makes that array; without it the edit would be written as a bare object.
    json akcja = {
        {"title", x.tytul},
        {"kind", "quickfix"},
        {"edit",
         {{"changes",
           {{x.edycja.uri,
             {{{"range", zakres_json(x.edycja.zakres)}, {"newText", x.edycja.nowy}}}}}}}}};
    if (x.preferowana) akcja["isPreferred"] = true;
    w.push_back(std::move(akcja));
  }
  return wynik(id, std::move(w));
}

std::string komunikat(Waga waga, std::string_view tresc) {
  // A notification: it has no id, and no answer comes back.
  return tekst(
      json{{"jsonrpc", "2.0"},
           {"method", "window/showMessage"},
           {"params", {{"type", static_cast<int>(waga)}, {"message", std::string(tresc)}}}});
}

std::string obserwuj() {
  // A request from the server, so it needs an id. The client's answer returns with it, and czytaj
  // reads that as kOdpowiedz. The id inside "registrations" names the registration itself, not the
  // request.
  return tekst(
      json{{"jsonrpc", "2.0"},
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

}  // namespace protokol
}  // namespace lsp
