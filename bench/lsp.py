#!/usr/bin/env python3
"""The editor server's figures, in instructions (callgrind: the same on any
machine and under any load), beside one wall-clock time each:

  keystroke   a one-character change to a buffer of 100,000 lines against
              the same change to one of 1,000 lines with the same findings;
  whole text  a change that sends a 10,000-line buffer whole, against what
              the JSON library alone takes to parse that message;
  start       the check of every listed file when the editor connects, on
              the benchmark's corpus, against the tool's own run on it.

    lsp.py --build DIR [--corpus FOLDER]...

The start is measured on each corpus given: the goal is set on the
benchmark's 2,000-file corpus with a list of 300 names; one with a list of
5,000 and a distinct misspelling on nearly every bad line shows what the
bounded search for suggestions costs.

A change's cost is the difference between two sessions that differ only in
that change, made N times, divided by N: the server's start and end cancel
out."""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

KOMENDY = " ".join(f"cmd_{i}" for i in range(300))


def ramka(w):
    t = json.dumps(w).encode()
    return b"Content-Length: %d\r\n\r\n" % len(t) + t


def dokument(linii):
    """A dialogue of `linii` lines, the same ten of them bad whatever its size."""
    w = ["[dialog]"]
    for i in range(1, linii):
        cmd = f"zle_{i}" if i <= 10 else f"cmd_{i % 300}"
        w.append(f"{i} 0={cmd} txt_{i}")
    return "\n".join(w) + "\n"


def sesja(folder, tekst, zmiany, caly=False):
    u = "file://" + os.path.join(folder, "npc", "b.ini")
    w = [{"jsonrpc": "2.0", "id": 1, "method": "initialize",
          "params": {"rootUri": "file://" + folder, "capabilities": {}}},
         {"jsonrpc": "2.0", "method": "initialized", "params": {}},
         {"jsonrpc": "2.0", "method": "textDocument/didOpen",
          "params": {"textDocument": {"uri": u, "languageId": "ini", "version": 1, "text": tekst}}}]
    for i in range(zmiany):
        if caly:
            zmiana = {"text": tekst}
        else:
            # One character of a good line's text, away from the findings.
            zmiana = {"range": {"start": {"line": 20, "character": 20},
                                "end": {"line": 20, "character": 21}}, "text": "xy"[i % 2]}
        w.append({"jsonrpc": "2.0", "method": "textDocument/didChange",
                  "params": {"textDocument": {"uri": u, "version": 2 + i}, "contentChanges": [zmiana]}})
    w += [{"jsonrpc": "2.0", "id": 2, "method": "shutdown"}, {"jsonrpc": "2.0", "method": "exit"}]
    return b"".join(ramka(x) for x in w)


def instrukcje(cmd, wejscie=None, cwd=None):
    f = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + cmd,
                       input=wejscie, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                       check=False)
    return int(re.search(rb"Collected : (\d+)", f.stderr).group(1))


def czas(cmd, wejscie=None, cwd=None):
    t = time.perf_counter()
    subprocess.run(cmd, input=wejscie, cwd=cwd, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - t


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--build", required=True)
    a.add_argument("--corpus", action="append", default=[])
    o = a.parse_args()
    serwer = os.path.abspath(os.path.join(o.build, "npc-check-lsp"))
    parser = os.path.abspath(os.path.join(o.build, "bench", "json"))
    tmp = tempfile.mkdtemp(prefix="npc-lsp-bench-")
    try:
        folder = os.path.join(tmp, "gra")
        os.makedirs(os.path.join(folder, "npc"))
        with open(os.path.join(folder, "komendy.txt"), "w") as f:
            f.write(KOMENDY + "\n")
        with open(os.path.join(folder, "npc", "lista.ini"), "w") as f:
            f.write("[npc]\n")
        n = 100
        koszt = {}
        for linii in (1000, 100000):
            t = dokument(linii)
            z = instrukcje([serwer], sesja(folder, t, n))
            bez = instrukcje([serwer], sesja(folder, t, 0))
            koszt[linii] = (z - bez) / n
        # Wall-clock: the least of five runs each way, as a busy machine only adds.
        z_zmianami = sesja(folder, dokument(100000), n)
        bez_zmian = sesja(folder, dokument(100000), 0)
        ms = (min(czas([serwer], z_zmianami) for _ in range(5)) -
              min(czas([serwer], bez_zmian) for _ in range(5)))
        print(f"keystroke: {koszt[1000]:.0f} instructions at 1,000 lines, {koszt[100000]:.0f} at "
              f"100,000: {koszt[100000] / koszt[1000]:.2f}x (goal 2x); {ms / n * 1e3:.2f} ms a keystroke "
              f"at 100,000 lines", flush=True)
        # A whole-text change of 10,000 lines, against the parse of its message alone.
        t = dokument(10000)
        m = 5
        z = instrukcje([serwer], sesja(folder, t, m, caly=True))
        bez = instrukcje([serwer], sesja(folder, t, 0))
        wiadomosc = os.path.join(tmp, "zmiana.json")
        with open(wiadomosc, "wb") as f:
            u = "file://" + os.path.join(folder, "npc", "b.ini")
            f.write(json.dumps({"jsonrpc": "2.0", "method": "textDocument/didChange",
                                "params": {"textDocument": {"uri": u, "version": 2},
                                           "contentChanges": [{"text": t}]}}).encode())
        p = instrukcje([parser, wiadomosc, str(m)]) - instrukcje([parser, wiadomosc, "0"])
        print(f"whole text, 10,000 lines: {(z - bez) / m:.0f} instructions a change, the JSON parse "
              f"alone {p / m:.0f}: {(z - bez) / p:.2f}x (goal 1.5x)", flush=True)
        for korpus in o.corpus:
            start = [{"jsonrpc": "2.0", "id": 1, "method": "initialize",
                      "params": {"rootUri": "file://" + os.path.abspath(korpus), "capabilities": {}}},
                     {"jsonrpc": "2.0", "method": "initialized", "params": {}},
                     {"jsonrpc": "2.0", "id": 2, "method": "shutdown"},
                     {"jsonrpc": "2.0", "method": "exit"}]
            s = instrukcje([serwer], b"".join(ramka(x) for x in start), cwd=korpus)
            narzedzie = instrukcje([os.path.abspath(os.path.join(o.build, "npc-check"))], cwd=korpus)
            ts = min(czas([serwer], b"".join(ramka(x) for x in start), cwd=korpus) for _ in range(3))
            tn = min(czas([os.path.abspath(os.path.join(o.build, "npc-check"))], cwd=korpus)
                     for _ in range(3))
            raport = os.path.join(korpus, "output.txt")
            if os.path.exists(raport):
                os.remove(raport)
            print(f"start, {os.path.basename(korpus)}: {s / 1e6:.0f}M instructions, the tool's run "
                  f"{narzedzie / 1e6:.0f}M: {s / narzedzie:.2f}x (goal 1.3x); {ts * 1e3:.0f} ms against "
                  f"{tn * 1e3:.0f} ms", flush=True)
    finally:
        shutil.rmtree(tmp)


if __name__ == "__main__":
    sys.exit(main())
