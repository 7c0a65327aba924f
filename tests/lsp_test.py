#!/usr/bin/env python3
"""The editor server, npc-check-lsp, spoken to as an editor speaks to it:
the Language Server Protocol over its standard input and output.

    lsp_test.py SERVER TOOL

Each case starts the server in a folder of its own and waits for what it
says with a generous deadline, never for a pause. TOOL is npc-check: the
server's findings on files on disk are checked against the tool's report
on the same folders."""

import json
import os
import random
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

SERWER = None  # the command that starts the server, as a list
NARZEDZIE = None  # and the tool's
TERMIN = 60.0  # seconds: generous, as the machine may be loaded
PRZYKLAD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "example")


def uri(sciezka):
    from urllib.parse import quote
    return "file://" + quote(os.path.abspath(sciezka))


class Klient:
    """A language client: sends messages, reads what comes back."""

    def __init__(self, folder, argumenty=("--stdio",), pamiec=None):
        """`pamiec`: the bound of the server's address space, in bytes."""
        def ogranicz():
            import resource
            resource.setrlimit(resource.RLIMIT_AS, (pamiec, pamiec))
        self.p = subprocess.Popen([*SERWER, *argumenty], cwd=folder, stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  preexec_fn=ogranicz if pamiec else None)
        self.bufor = b""
        self.nr = 0
        self.zebrane = []  # messages read and not yet taken

    def surowe(self, dane):
        self.p.stdin.write(dane)
        self.p.stdin.flush()

    def wyslij(self, wiadomosc):
        tresc = json.dumps(wiadomosc).encode()
        self.surowe(b"Content-Length: %d\r\n\r\n" % len(tresc) + tresc)

    def zadanie(self, metoda, params=None):
        self.nr += 1
        w = {"jsonrpc": "2.0", "id": self.nr, "method": metoda}
        if params is not None:
            w["params"] = params
        self.wyslij(w)
        return self.nr

    def powiadom(self, metoda, params=None):
        w = {"jsonrpc": "2.0", "method": metoda}
        if params is not None:
            w["params"] = params
        self.wyslij(w)

    def _czytaj(self, koniec):
        while True:
            m = re.search(rb"\r\n\r\n", self.bufor)
            if m:
                naglowki = self.bufor[:m.start()].decode()
                n = int(re.search(r"Content-Length: (\d+)", naglowki).group(1))
                if len(self.bufor) >= m.end() + n:
                    tresc = self.bufor[m.end():m.end() + n]
                    self.bufor = self.bufor[m.end() + n:]
                    return json.loads(tresc)
            zostalo = koniec - time.monotonic()
            if zostalo <= 0:
                raise AssertionError("the server said nothing in time")
            r, _, _ = select.select([self.p.stdout], [], [], zostalo)
            if r:
                kawalek = os.read(self.p.stdout.fileno(), 1 << 16)
                if not kawalek:
                    raise AssertionError("the server ended")
                self.bufor += kawalek

    def czekaj(self, warunek, opis):
        """The first message, read or yet to come, for which warunek holds."""
        koniec = time.monotonic() + TERMIN
        while True:
            for i, w in enumerate(self.zebrane):
                if warunek(w):
                    return self.zebrane.pop(i)
            self.zebrane.append(self._czytaj(koniec))
            if time.monotonic() > koniec:
                raise AssertionError("not said in time: " + opis)

    def odpowiedz(self, nr):
        return self.czekaj(lambda w: w.get("id") == nr and "method" not in w, f"answer {nr}")

    def diagnostyki(self, u, warunek=lambda d: True):
        w = self.czekaj(lambda w: w.get("method") == "textDocument/publishDiagnostics" and
                        w["params"]["uri"] == u and warunek(w["params"]["diagnostics"]),
                        "diagnostics of " + u)
        return w["params"]["diagnostics"]

    def start(self, folder=None, utf8=False, locale=None, obserwuje=False):
        mozliwosci = {"general": {"positionEncodings": ["utf-8", "utf-16"]}} if utf8 else {}
        if obserwuje:
            mozliwosci["workspace"] = {"didChangeWatchedFiles": {"dynamicRegistration": True}}
        params = {"processId": None, "capabilities": mozliwosci}
        if folder is not None:
            params["rootUri"] = uri(folder)
        if locale is not None:
            params["locale"] = locale
        odp = self.odpowiedz(self.zadanie("initialize", params))
        self.powiadom("initialized", {})
        return odp

    def sprzataj(self):
        """Ends it, whatever the case left it doing."""
        if self.p.poll() is None:
            self.p.kill()
            self.p.wait()
        for strumien in (self.p.stdin, self.p.stdout, self.p.stderr):
            try:
                strumien.close()
            except (BrokenPipeError, OSError):
                pass

    def koniec(self):
        try:
            self.p.stdin.close()
        except BrokenPipeError:
            pass
        try:
            return self.p.wait(timeout=TERMIN)
        finally:
            self.p.stdout.close()
            self.p.stderr.close()


class Folder:
    """A game's folder, laid out from a dict of relative paths and bytes."""

    def __init__(self, pliki):
        self.sciezka = tempfile.mkdtemp(prefix="npc-lsp-")
        for nazwa, dane in pliki.items():
            p = os.path.join(self.sciezka, nazwa)
            os.makedirs(os.path.dirname(p), exist_ok=True)
            with open(p, "wb") as f:
                f.write(dane if isinstance(dane, bytes) else dane.encode())

    def __enter__(self):
        return self

    def __exit__(self, *a):
        shutil.rmtree(self.sciezka)

    def __truediv__(self, nazwa):
        return os.path.join(self.sciezka, nazwa)


GRA = {
    "komendy.txt": "say ask give_item trade\n",
    "npc/lista.ini": "[npc]\na=kowal.ini\nb=brak.ini\nc=straz.ini\n",
    "npc/kowal.ini": "[main]\nname=Kowal\n[dialog]\n1 0=say hi\n2 0=sya hi\n3 0=give_itme x\n",
    "npc/straz.ini": "[Dialog]\n1=nope\n",
}


class Przypadek(unittest.TestCase):
    def klient(self, folder, pamiec=None):
        k = Klient(folder, pamiec=pamiec)
        self.addCleanup(k.sprzataj)
        return k


class Protokol(Przypadek):
    def test_lifecycle_shutdown_then_exit_ends_with_0(self):
        with Folder(GRA) as f:
            k = self.klient(f.sciezka)
            odp = k.start(f.sciezka)
            self.assertEqual(odp["result"]["capabilities"]["positionEncoding"], "utf-16")
            self.assertEqual(odp["result"]["capabilities"]["textDocumentSync"]["change"], 2)
            self.assertIsNone(k.odpowiedz(k.zadanie("shutdown"))["result"])
            k.powiadom("exit")
            self.assertEqual(k.koniec(), 0)

    def test_exit_alone_or_the_end_of_input_ends_with_1(self):
        with Folder(GRA) as f:
            k = self.klient(f.sciezka)
            k.start(f.sciezka)
            k.powiadom("exit")
            self.assertEqual(k.koniec(), 1)
            k = self.klient(f.sciezka)
            k.start(f.sciezka)
            self.assertEqual(k.koniec(), 1)

    def test_bad_input_gets_json_rpc_errors_and_the_server_goes_on(self):
        with Folder(GRA) as f:
            k = self.klient(f.sciezka)
            k.wyslij({"jsonrpc": "2.0", "id": 1, "method": "textDocument/hover", "params": {}})
            self.assertEqual(k.odpowiedz(1)["error"]["code"], -32002)
            k.start(f.sciezka)
            przypadki = [
                (b"{not json", -32700, None),
                (json.dumps({"id": 7, "method": "shutdown"}).encode(), -32600, 7),
                (json.dumps({"jsonrpc": "2.0", "id": 8, "method": 5}).encode(), -32600, 8),
                (json.dumps([1, 2]).encode(), -32600, None),
                (json.dumps({"jsonrpc": "2.0", "id": 9, "method": "no/such"}).encode(), -32601, 9),
            ]
            for tresc, kod, nr in przypadki:
                k.surowe(b"Content-Length: %d\r\n\r\n" % len(tresc) + tresc)
                w = k.czekaj(lambda w: "error" in w and w.get("id") == nr, tresc.decode())
                self.assertEqual(w["error"]["code"], kod, tresc)
            # A cancellation, and a notification it does not know: nothing.
            k.powiadom("$/cancelRequest", {"id": 3})
            k.powiadom("no/such", {})
            # A message over the bound is refused, read past, and the next one answered.
            duza = b"x" * (100 << 20)
            k.surowe(b"Content-Length: %d\r\n\r\n" % len(duza) + duza)
            k.czekaj(lambda w: w.get("method") == "window/showMessage" and
                     "refused" in w["params"]["message"], "the refusal")
            # A header without a length, and a length that lies short: the
            # server goes on to the next message.
            k.surowe(b"Content-Type: x\r\n\r\n")
            k.surowe(b"Content-Length: 3\r\n\r\n{\"jsonrpc\": \"2.0\"}\r\n\r\n")
            self.assertIsNone(k.odpowiedz(k.zadanie("shutdown"))["result"])
            k.powiadom("exit")
            self.assertEqual(k.koniec(), 0)


    def test_a_bad_length_costs_its_own_message_and_no_other(self):
        with Folder(GRA) as f:
            k = self.klient(f.sciezka)
            k.start(f.sciezka)
            for dlugosc in (b"abc", b"-5", b"+5"):
                # The body comes unframed, and the next frame right after it.
                k.surowe(b"Content-Length: " + dlugosc + b"\r\n\r\n" +
                         json.dumps({"jsonrpc": "2.0", "id": 99, "method": "shutdown"}).encode())
                for _ in range(3):
                    nr = k.zadanie("textDocument/hover", {
                        "textDocument": {"uri": uri(f / "npc/kowal.ini")},
                        "position": {"line": 3, "character": 5}})
                    self.assertIn("result", k.odpowiedz(nr), dlugosc)
            self.assertIsNone(k.odpowiedz(k.zadanie("shutdown"))["result"])
            k.powiadom("exit")
            self.assertEqual(k.koniec(), 0)

    def test_a_message_that_would_cost_too_much_is_refused_and_the_server_goes_on(self):
        # 60 MB of small values, under the bound of a message's bytes, would
        # take more memory to parse than the server is given here.
        if os.environ.get("NPC_CHECK_SANITIZED"):
            self.skipTest("a limit on memory needs a build without sanitizers")
        with Folder(GRA) as f:
            k = self.klient(f.sciezka, pamiec=768 << 20)
            k.start(f.sciezka)
            wartosci = b"[" + b"0," * (30 << 20) + b"0]"
            tresc = (b'{"jsonrpc":"2.0","id":5,"method":"textDocument/hover","params":' +
                     wartosci + b"}")
            k.surowe(b"Content-Length: %d\r\n\r\n" % len(tresc) + tresc)
            w = k.czekaj(lambda w: "error" in w, "the refusal")
            self.assertIn(w["error"]["code"], (-32600, -32603))
            self.assertIsNone(k.odpowiedz(k.zadanie("shutdown"))["result"])
            k.powiadom("exit")
            self.assertEqual(k.koniec(), 0)


def miejsca(dane, diagnostyki, konce):
    """The bytes of `dane` each Error marks, as (start, end), with lines
    ended by what the regular expression `konce` matches."""
    poczatki = [0] + [m.end() for m in re.finditer(konce, dane)]
    return [(poczatki[x["range"]["start"]["line"]] + x["range"]["start"]["character"],
             poczatki[x["range"]["end"]["line"]] + x["range"]["end"]["character"])
            for x in diagnostyki if x["severity"] == 1]


def zakres(d):
    return (d["range"]["start"]["line"], d["range"]["start"]["character"],
            d["range"]["end"]["character"])


class Diagnostyki(Przypadek):
    def test_findings_of_the_files_on_disk(self):
        with Folder(GRA) as f:
            k = self.klient(f.sciezka)
            k.start(f.sciezka)
            kowal = k.diagnostyki(uri(f / "npc/kowal.ini"))
            self.assertEqual([(zakres(d), d["severity"], d["source"]) for d in kowal],
                             [((4, 4, 7), 1, "npc-check"), ((5, 4, 13), 1, "npc-check")])
            self.assertEqual(kowal[0]["message"], 'unknown command "sya"; did you mean "say"?')
            self.assertEqual(kowal[1]["message"],
                             'unknown command "give_itme"; did you mean "give_item"?')
            straz = k.diagnostyki(uri(f / "npc/straz.ini"))
            self.assertEqual([(zakres(d), d["severity"]) for d in straz], [((0, 0, 8), 2)])
            lista = k.diagnostyki(uri(f / "npc/lista.ini"))
            self.assertEqual([d["range"]["start"]["line"] for d in lista], [2])
            self.assertIn("npc/brak.ini: cannot be read", lista[0]["message"])
            k.koniec()

    def test_a_buffer_is_checked_as_typed_in_utf16_or_utf8(self):
        # "żółw ą=zzz 1": the command at 7 to 10 in UTF-16 code units, 11 to 14
        # in UTF-8 bytes.
        for utf8, od, do_ in ((False, 7, 10), (True, 11, 14)):
            with Folder(GRA) as f:
                k = self.klient(f.sciezka)
                k.start(f.sciezka, utf8=utf8)
                u = uri(f / "npc/kowal.ini")
                k.diagnostyki(u)
                # Polish letters before the command: columns in the client's units.
                k.powiadom("textDocument/didOpen", {"textDocument": {
                    "uri": u, "languageId": "ini", "version": 1,
                    "text": "[dialog]\nżółw ą=zzz 1\n"}})
                d = k.diagnostyki(u, lambda d: len(d) == 1 and "zzz" in d[0]["message"])
                self.assertEqual(zakres(d[0]), (1, od, do_))
                # One keystroke, as an incremental change: the command fixed.
                k.powiadom("textDocument/didChange", {
                    "textDocument": {"uri": u, "version": 2},
                    "contentChanges": [{"range": {"start": {"line": 1, "character": od},
                                                  "end": {"line": 1, "character": do_}},
                                        "text": "say"}]})
                self.assertEqual(k.diagnostyki(u, lambda d: True), [])
                k.koniec()

    def test_a_file_is_one_file_however_its_uri_is_spelt(self):
        # A Polish name, listed, opened by a client that escapes it in small
        # letters: the buffer is what is checked, and its findings go to the
        # one URI, as the server spells it.
        gra = dict(GRA)
        gra["npc/lista.ini"] = "[npc]\na=\u017c\u00f3\u0142w.ini\n"
        gra["npc/\u017c\u00f3\u0142w.ini"] = "[dialog]\n1=sya\n"
        with Folder(gra) as f:
            k = self.klient(f.sciezka)
            k.start(f.sciezka)
            u = uri(f / "npc/\u017c\u00f3\u0142w.ini")
            self.assertIn("%C5%BC", u)
            self.assertEqual(len(k.diagnostyki(u)), 1)
            k.powiadom("textDocument/didOpen", {"textDocument": {
                "uri": re.sub(r"%[0-9A-F]{2}", lambda m: m.group(0).lower(), u),
                "languageId": "ini", "version": 1, "text": "[dialog]\n1=say\n"}})
            self.assertEqual(k.diagnostyki(u, lambda d: d == []), [])
            k.koniec()

    def test_an_open_file_the_list_does_not_name(self):
        with Folder(GRA) as f:
            k = self.klient(f.sciezka)
            k.start(f.sciezka)
            u = uri(f / "npc/nowy.ini")
            k.powiadom("textDocument/didOpen", {"textDocument": {
                "uri": u, "languageId": "ini", "version": 1, "text": "[dialog]\n1=sya\n"}})
            d = k.diagnostyki(u)
            self.assertEqual([(zakres(x), x["severity"]) for x in d],
                             [((0, 0, 0), 3), ((1, 2, 5), 1)])
            k.koniec()

    def test_a_changed_command_list_checks_everything_again(self):
        with Folder(GRA) as f:
            k = self.klient(f.sciezka)
            k.start(f.sciezka, obserwuje=True)
            # It asks the client to watch the lists and the NPC files.
            r = k.czekaj(lambda w: w.get("method") == "client/registerCapability", "the watcher")
            wzory = [x["globPattern"] for x in r["params"]["registrations"][0]["registerOptions"]["watchers"]]
            self.assertEqual(wzory, ["**/komendy.txt", "**/npc/*"])
            k.wyslij({"jsonrpc": "2.0", "id": r["id"], "result": None})
            kowal = uri(f / "npc/kowal.ini")
            self.assertEqual(len(k.diagnostyki(kowal)), 2)
            k.powiadom("textDocument/didOpen", {"textDocument": {
                "uri": uri(f / "komendy.txt"), "languageId": "text", "version": 1,
                "text": "say ask give_item trade sya\n"}})
            self.assertEqual(len(k.diagnostyki(kowal, lambda d: len(d) == 1)), 1)
            with open(f / "komendy.txt", "w") as p:
                p.write("say sya give_itme\n")
            k.powiadom("textDocument/didClose", {"textDocument": {"uri": uri(f / "komendy.txt")}})
            self.assertEqual(k.diagnostyki(kowal, lambda d: len(d) == 0), [])
            # Changed on disk, as a watcher tells.
            with open(f / "komendy.txt", "w") as p:
                p.write("say\n")
            k.powiadom("workspace/didChangeWatchedFiles",
                       {"changes": [{"uri": uri(f / "komendy.txt"), "type": 2}]})
            self.assertEqual(len(k.diagnostyki(kowal, lambda d: len(d) == 2)), 2)
            # A list that cannot be read (UTF-16) makes no command unknown:
            # it is said once, and nothing is marked.
            with open(f / "komendy.txt", "wb") as p:
                p.write("say ask\n".encode("utf-16"))
            k.powiadom("workspace/didChangeWatchedFiles",
                       {"changes": [{"uri": uri(f / "komendy.txt"), "type": 2}]})
            w = k.czekaj(lambda w: w.get("method") == "window/showMessage", "the list unread")
            self.assertIn("komendy.txt", w["params"]["message"])
            self.assertEqual(k.diagnostyki(kowal), [])
            k.koniec()


class Pomoc(Przypadek):
    """Hover, the definition, the uses, completion and the quick fixes."""

    def test_hover_definition_and_uses_of_a_command(self):
        with Folder(GRA) as f:
            k = self.klient(f.sciezka)
            k.start(f.sciezka)
            kowal = uri(f / "npc/kowal.ini")
            komendy = uri(f / "komendy.txt")
            k.diagnostyki(kowal)
            miejsce = lambda u, l, c: {"textDocument": {"uri": u}, "position": {"line": l, "character": c}}
            h = k.odpowiedz(k.zadanie("textDocument/hover", miejsce(kowal, 4, 5)))["result"]
            self.assertEqual(h["contents"]["value"], 'unknown command "sya"; did you mean "say"?')
            h = k.odpowiedz(k.zadanie("textDocument/hover", miejsce(kowal, 3, 5)))["result"]
            self.assertEqual(h["contents"]["value"], '"say" is in the command list')
            self.assertIsNone(k.odpowiedz(k.zadanie("textDocument/hover", miejsce(kowal, 0, 1)))["result"])
            d = k.odpowiedz(k.zadanie("textDocument/definition", miejsce(kowal, 3, 4)))["result"]
            self.assertEqual((d["uri"], zakres(d)), (komendy, (0, 0, 3)))
            for u, l, c in ((komendy, 0, 1), (kowal, 3, 6)):
                r = k.odpowiedz(k.zadanie("textDocument/references", miejsce(u, l, c)))["result"]
                self.assertEqual([(x["uri"], zakres(x)) for x in r], [(kowal, (3, 4, 7))])
            k.koniec()

    def test_completion_after_the_equals_sign(self):
        with Folder(GRA) as f:
            k = self.klient(f.sciezka)
            k.start(f.sciezka)
            u = uri(f / "npc/nowy.ini")
            k.powiadom("textDocument/didOpen", {"textDocument": {
                "uri": u, "languageId": "ini", "version": 1, "text": "x=gi\n[dialog]\n1=gi\n2=ak\n"}})
            k.diagnostyki(u)
            miejsce = lambda l, c: {"textDocument": {"uri": u}, "position": {"line": l, "character": c}}
            w = k.odpowiedz(k.zadanie("textDocument/completion", miejsce(2, 4)))["result"]
            self.assertEqual([(i["label"], i["textEdit"]["range"]["start"]["character"],
                               i["textEdit"]["range"]["end"]["character"]) for i in w["items"]],
                             [("give_item", 2, 4)])
            # A near miss after those that begin with what is typed.
            w = k.odpowiedz(k.zadanie("textDocument/completion", miejsce(3, 4)))["result"]
            self.assertEqual([i["label"] for i in w["items"]], ["ask"])
            # Nothing outside dialogue lines.
            w = k.odpowiedz(k.zadanie("textDocument/completion", miejsce(0, 4)))["result"]
            self.assertEqual(w, [])
            k.koniec()

    def test_suggestions_at_the_start_are_bounded_most_frequent_first(self):
        # 601 unknown names against 1,001 listed: more than the start's
        # search takes on. The most frequent is searched for; the last
        # seen once is told without, and its quick fix still finds it.
        komendy = " ".join(["say"] + [f"cmd_{i}" for i in range(1000)])
        linie = [f"{i}=cmd_{i}x" for i in range(600)] + ["a=sya"] * 5
        with Folder({"komendy.txt": komendy + "\n", "npc/lista.ini": "a=b.ini\n",
                     "npc/b.ini": "[dialog]\n" + "\n".join(linie) + "\n"}) as f:
            k = self.klient(f.sciezka)
            k.start(f.sciezka)
            b = uri(f / "npc/b.ini")
            d = k.diagnostyki(b)
            self.assertEqual(len(d), 605)
            self.assertEqual(d[600]["message"], 'unknown command "sya"; did you mean "say"?')
            self.assertEqual(d[0]["message"], 'unknown command "cmd_0x"; did you mean "cmd_0"?')
            self.assertEqual(d[599]["message"], 'unknown command "cmd_599x"')
            a = k.odpowiedz(k.zadanie("textDocument/codeAction", {
                "textDocument": {"uri": b}, "range": d[599]["range"],
                "context": {"diagnostics": []}}))["result"]
            self.assertEqual(a[0]["title"], 'Change to "cmd_599"')
            k.koniec()

    def test_quick_fixes_change_the_name_or_add_it_to_the_list(self):
        with Folder(GRA) as f:
            k = self.klient(f.sciezka)
            k.start(f.sciezka)
            kowal = uri(f / "npc/kowal.ini")
            k.diagnostyki(kowal)
            a = k.odpowiedz(k.zadanie("textDocument/codeAction", {
                "textDocument": {"uri": kowal},
                "range": {"start": {"line": 4, "character": 5}, "end": {"line": 4, "character": 5}},
                "context": {"diagnostics": []}}))["result"]
            self.assertEqual([x["title"] for x in a],
                             ['Change to "say"', 'Add "sya" to komendy.txt'])
            zmiana = a[0]["edit"]["changes"][kowal][0]
            self.assertEqual((zakres(zmiana), zmiana["newText"]), ((4, 4, 7), "say"))
            dodanie = a[1]["edit"]["changes"][uri(f / "komendy.txt")][0]
            self.assertEqual((zakres(dodanie), dodanie["newText"]), ((0, 23, 23), " sya"))
            k.koniec()


def raport_po_plikach(folder):
    """The tool's report on a folder: each file's bad commands, in order."""
    subprocess.run(NARZEDZIE, cwd=folder, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, env=dict(os.environ, LC_ALL="C"))
    with open(os.path.join(folder, "output.txt"), "rb") as r:
        tekst = r.read()
    os.remove(os.path.join(folder, "output.txt"))
    plik = None
    wynik = {}
    # The Windows tool's report: CR LF, and "npc\\" in its paths.
    for linia in tekst.replace(b"\r\n", b"\n").split(b"\n"):
        if linia.startswith(b"> "):
            plik = linia[2:].decode("utf-8", "replace").replace("\\", "/")
            wynik.setdefault(plik, [])
        elif linia.endswith(b"\t Zla komenda"):
            wynik[plik].append(linia.split(b"\t")[2])
    return wynik


class JakNarzedzie(Przypadek):
    """On files on disk, the server marks exactly the tool's report lines."""

    def porownaj(self, folder, opis, buforem=False):
        oczekiwane = raport_po_plikach(folder)
        k = self.klient(folder)
        k.start(folder)
        with open(os.path.join(folder, "npc/lista.ini"), "rb") as f:
            lista = f.read()
        nazwy = []
        for linia in lista.split(b"\n"):
            el = re.split(b"=", linia.rstrip(b"\r"))
            if len(el) >= 2 and el[0].strip(b" ") and el[1].lstrip(b" "):
                nazwy.append(el[1].lstrip(b" ").decode("utf-8", "replace"))
        for nazwa in dict.fromkeys(nazwy):
            sciezka = os.path.join(folder, "npc", nazwa)
            if not os.path.isfile(sciezka):
                continue
            d = k.diagnostyki(uri(sciezka))
            # The bytes each finding marks (the random folders are ASCII, so
            # a column is a byte). A file on disk is placed by the tool's
            # lines, as its hints count them; an open one by the editor's,
            # where a CR alone ends a line too.
            with open(sciezka, "rb") as p:
                dane = p.read()
            z_dysku = miejsca(dane, d, b"\n")
            self.assertEqual([dane[od:do] for od, do in z_dysku], oczekiwane.get("npc/" + nazwa, []),
                             f"{opis}: {nazwa}")
            if not buforem:
                continue
            # The same text in the editor: opened whole, and typed in pieces
            # at its end; both mark what the disk's check marked.
            with open(sciezka, "rb") as p:
                tekst = p.read().decode("latin-1")
            u = uri(sciezka)
            k.powiadom("textDocument/didOpen", {"textDocument": {
                "uri": u, "languageId": "ini", "version": 1, "text": tekst}})
            self.assertEqual(miejsca(dane, self.bledy_wersji(k, u, 1), b"\r\n|\r|\n"), z_dysku,
                             f"{opis}: {nazwa} opened")
            k.powiadom("textDocument/didChange", {"textDocument": {"uri": u, "version": 2},
                                                  "contentChanges": [{"text": ""}]})
            linia, znak, wersja = 0, 0, 2
            for i in range(0, len(tekst), 7):
                kawalek = tekst[i:i + 7]
                wersja += 1
                k.powiadom("textDocument/didChange", {
                    "textDocument": {"uri": u, "version": wersja},
                    "contentChanges": [{"range": {"start": {"line": linia, "character": znak},
                                                  "end": {"line": linia, "character": znak}},
                                        "text": kawalek}]})
                for j, c in enumerate(kawalek):
                    # A CR LF is one line break, and a CR alone is one too;
                    # the text is typed as a client counts it.
                    poprzedni = tekst[i + j - 1] if i + j > 0 else ""
                    if c == "\n" and poprzedni == "\r":
                        continue
                    linia, znak = (linia + 1, 0) if c in "\r\n" else (linia, znak + 1)
            self.assertEqual(miejsca(dane, self.bledy_wersji(k, u, wersja), b"\r\n|\r|\n"), z_dysku,
                             f"{opis}: {nazwa} typed")
            k.powiadom("textDocument/didClose", {"textDocument": {"uri": u}})
        k.koniec()

    def bledy_wersji(self, k, u, wersja):
        """The Errors published for `u` at `wersja` of its buffer."""
        w = k.czekaj(lambda w: w.get("method") == "textDocument/publishDiagnostics" and
                     w["params"]["uri"] == u and w["params"].get("version") == wersja,
                     f"diagnostics of {u} at version {wersja}")
        return w["params"]["diagnostics"]

    def test_the_sample(self):
        tmp = tempfile.mkdtemp(prefix="npc-lsp-")
        try:
            folder = os.path.join(tmp, "gra")
            shutil.copytree(PRZYKLAD, folder)
            if os.path.exists(os.path.join(folder, "output.txt")):
                os.remove(os.path.join(folder, "output.txt"))
            self.porownaj(folder, "the sample")
        finally:
            shutil.rmtree(tmp)

    def test_random_folders(self):
        los = random.Random(20261218)
        # No tab: the report's fields are split by tabs, which a word may hold.
        bajty = ["say", "sya", "ask", "x", " ", "=", "  ", "\r", "[dialog]", "\n", "1 0", "\n"]
        for proba in range(25):
            komendy = " ".join(los.choice(["say", "ask", "give_item", "x=y", "q"]) for _ in range(5))
            pliki = {"komendy.txt": komendy + "\n", "npc/lista.ini": ""}
            for i in range(3):
                tresc = "".join(los.choice(bajty) for _ in range(los.randint(0, 60)))
                if los.random() < 0.7:
                    tresc = "[dialog]\n" + tresc
                pliki[f"npc/f{i}.ini"] = tresc
                pliki["npc/lista.ini"] += f"k{i}=f{i}.ini\n"
            with Folder(pliki) as f:
                self.porownaj(f.sciezka, f"folder {proba}: {pliki}", buforem=True)


if __name__ == "__main__":
    SERWER = [os.path.abspath(sys.argv.pop(1))]
    NARZEDZIE = [os.path.abspath(sys.argv.pop(1))]
    unittest.main(verbosity=2)
