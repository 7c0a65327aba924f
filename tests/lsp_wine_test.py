#!/usr/bin/env python3
"""The Windows editor server, npc-check-lsp.exe, under Wine, in the Polish
code page: spoken to as a Windows editor speaks to it.

    lsp_wine_test.py SERVER.exe TOOL.exe

It prints "skipped: ..." and ends with 0 where the machine has no Wine or
no Polish locale. The client is lsp_test.py's."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from urllib.parse import quote

import lsp_test
from lsp_test import Folder, GRA, Przypadek, zakres


def uri_windows(sciezka, styl):
    """A file's URI as a Windows editor spells it: VS Code "file:///z%3A/..",
    Neovim "file:///Z:/..". Wine shows this machine's / as drive Z:."""
    sciezka = quote(os.path.abspath(sciezka))
    return "file:///z%3A" + sciezka if styl == "vscode" else "file:///Z:" + sciezka


class WindowsServer(Przypadek):
    def test_the_sample_as_the_tool_reports_it(self):
        tmp = tempfile.mkdtemp(prefix="npc-lsp-")
        try:
            folder = os.path.join(tmp, "gra")
            shutil.copytree(lsp_test.PRZYKLAD, folder)
            if os.path.exists(os.path.join(folder, "output.txt")):
                os.remove(os.path.join(folder, "output.txt"))
            oczekiwane = lsp_test.raport_po_plikach(folder)
            self.assertTrue(any(oczekiwane.values()), "the sample has findings")
            k = self.klient(folder)
            # Started without a root, as in the game's folder: the folder it
            # runs in, as Windows names it.
            odp = k.odpowiedz(k.zadanie("initialize", {"processId": None, "capabilities": {}}))
            self.assertEqual(odp["result"]["serverInfo"]["name"], "npc-check")
            k.powiadom("initialized", {})
            for plik, komendy in oczekiwane.items():
                sciezka = os.path.join(folder, plik)
                with open(sciezka, "rb") as p:
                    linie = p.read().split(b"\n")
                d = k.diagnostyki(uri_windows(sciezka, "vscode"))
                self.assertEqual([linie[x["range"]["start"]["line"]][
                    x["range"]["start"]["character"]:x["range"]["end"]["character"]]
                    for x in d if x["severity"] == 1], komendy, plik)
            self.assertIsNone(k.odpowiedz(k.zadanie("shutdown"))["result"])
            k.powiadom("exit")
            self.assertEqual(k.koniec(), 0)
        finally:
            shutil.rmtree(tmp)

    def test_polish_names_a_cp1250_list_and_either_spelling_of_a_uri(self):
        # The folder's name in UTF-8 on disk; the list saved on a Polish
        # Windows, naming kowal_ż.ini in CP1250.
        pliki = dict(GRA)
        pliki["npc/lista.ini"] = GRA["npc/lista.ini"].encode() + "d=kowal_ż.ini\n".encode("cp1250")
        pliki["npc/kowal_ż.ini"] = "[dialog]\n1 0=sya\n"
        with Folder({os.path.join("gra-ż", n): d for n, d in pliki.items()}) as f:
            gra = f / "gra-ż"
            k = self.klient(gra)
            k.odpowiedz(k.zadanie("initialize", {
                "processId": None, "capabilities": {}, "rootUri": uri_windows(gra, "neovim")}))
            k.powiadom("initialized", {})
            polski = k.diagnostyki(uri_windows(f / "gra-ż/npc/kowal_ż.ini", "vscode"))
            self.assertEqual([zakres(d) for d in polski], [(1, 4, 7)])
            lista = k.diagnostyki(uri_windows(f / "gra-ż/npc/lista.ini", "vscode"))
            self.assertEqual([d["range"]["start"]["line"] for d in lista], [2], "only brak.ini")
            # Opened as the other editor spells it: the same file, from its
            # buffer, its findings under the spelling the editor used, and
            # those published under the other spelling cleared.
            kowal = uri_windows(f / "gra-ż/npc/kowal.ini", "neovim")
            k.powiadom("textDocument/didOpen", {"textDocument": {
                "uri": kowal, "languageId": "ini", "version": 1,
                "text": "[dialog]\r\n1 0=ask\r\n2 0=qq\r\n"}})
            self.assertEqual(k.diagnostyki(uri_windows(f / "gra-ż/npc/kowal.ini", "vscode"),
                                           lambda d: d == []), [])
            d = k.diagnostyki(kowal, lambda d: len(d) == 1)
            self.assertEqual([(zakres(x), x["severity"]) for x in d], [((2, 4, 6), 1)])
            k.koniec()


if __name__ == "__main__":
    if shutil.which("wine") is None:
        print("skipped: Wine is not installed (Debian: apt-get install wine)")
        sys.exit(0)
    if "pl_pl.utf8" not in subprocess.run(["locale", "-a"], capture_output=True,
                                          text=True).stdout.lower().replace("-", ""):
        print("skipped: no Polish locale (localedef -i pl_PL -f UTF-8 pl_PL.UTF-8)")
        sys.exit(0)
    os.environ.update(LC_ALL="pl_PL.UTF-8", WINEDEBUG="-all")
    lsp_test.SERWER = ["wine", os.path.abspath(sys.argv.pop(1))]
    lsp_test.NARZEDZIE = ["wine", os.path.abspath(sys.argv.pop(1))]
    unittest.main(verbosity=2)
