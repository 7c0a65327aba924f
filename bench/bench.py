#!/usr/bin/env python3
"""Times npc-check against a bare reader of the same NPC files, and against
`cat`, side by side in one run, and measures its peak memory. Prints
medians, the ratios and peak RSS.

    bench.py TOOL MIERZ READER [--files N] [--lines N] [--runs N]

TOOL is a Release build of npc-check; MIERZ is the tests' mierz helper, which
reports a program's own peak resident memory; READER is samo_czytanie, which
only reads the files into one buffer and counts their lines. The ratio to
READER is the one that carries across machines: `cat`'s own cost varies
several-fold between them."""

import argparse
import glob
import os
import statistics
import subprocess
import sys
import time

TU = os.path.dirname(os.path.abspath(__file__))


def korpus(files, lines, bad, seed=1):
    folder = os.path.join(TU, f"corpus-{files}x{lines}-bad{bad}")
    znacznik = os.path.join(folder, ".gotowe")
    if not os.path.exists(znacznik):
        subprocess.run([sys.executable, os.path.join(TU, "gen_corpus.py"), folder,
                        "--files", str(files), "--lines", str(lines), "--bad", str(bad),
                        "--seed", str(seed)], check=True)
        open(znacznik, "w").close()
    return folder


def czas(cmd, cwd):
    t = time.perf_counter()
    subprocess.run(cmd, cwd=cwd, stdout=subprocess.DEVNULL, check=False)
    return time.perf_counter() - t


def szczyt_kb(mierz, narzedzie, cwd):
    wynik = os.path.join(cwd, ".pomiar")
    subprocess.run([mierz, wynik, narzedzie], cwd=cwd, stdout=subprocess.DEVNULL, check=True)
    with open(wynik) as f:
        status, kb = f.read().split()
    return int(kb)


def porownaj(narzedzie, mierz, czytnik, folder, runs):
    pliki = sorted(glob.glob(os.path.join(folder, "npc", "*.ini")))
    pliki = [p for p in pliki if not p.endswith("lista.ini")]
    rozmiar = sum(os.path.getsize(p) for p in pliki)
    komendy = {"read": [czytnik] + pliki, "cat": ["cat"] + pliki, "npc": [narzedzie]}
    for _ in range(3):  # warm the page cache and the programs
        for k in komendy.values():
            czas(k, folder)
    czasy = {n: [] for n in komendy}
    for _ in range(runs):  # interleaved, so that all see the same machine
        for n, k in komendy.items():
            czasy[n].append(czas(k, folder))
    m = {n: statistics.median(t) for n, t in czasy.items()}
    return rozmiar, len(pliki), m, szczyt_kb(mierz, narzedzie, folder)


def main():
    a = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    a.add_argument("tool")
    a.add_argument("mierz")
    a.add_argument("reader")
    a.add_argument("--files", type=int, default=2000)
    a.add_argument("--lines", type=int, default=1000)
    a.add_argument("--runs", type=int, default=15)
    a.add_argument("--no-tenfold", action="store_true", help="skip the memory run on 10x files")
    o = a.parse_args()
    narzedzie, mierz = os.path.abspath(o.tool), os.path.abspath(o.mierz)
    czytnik = os.path.abspath(o.reader)

    print(f"{'corpus':<28} {'MB':>6} {'read ms':>8} {'cat ms':>7} {'npc-check ms':>13} "
          f"{'/read':>6} {'/cat':>5} {'peak RSS':>9}")
    szczyty = {}
    for bad in (0.01, 0.5):
        folder = korpus(o.files, o.lines, bad)
        mb, n, m, kb = porownaj(narzedzie, mierz, czytnik, folder, o.runs)
        szczyty[bad] = kb
        nazwa = f"{n} files x {o.lines}, {bad:.0%} bad"
        print(f"{nazwa:<28} {mb / 1e6:6.1f} {m['read'] * 1e3:8.1f} {m['cat'] * 1e3:7.1f} "
              f"{m['npc'] * 1e3:13.1f} {m['npc'] / m['read']:6.2f} {m['npc'] / m['cat']:5.2f} "
              f"{kb / 1024:7.1f}MB", flush=True)
    if not o.no_tenfold:
        folder = korpus(o.files * 10, o.lines, 0.01)
        kb = szczyt_kb(mierz, narzedzie, folder)
        print(f"peak RSS, {o.files * 10} files: {kb / 1024:.1f} MB "
              f"({kb / szczyty[0.01]:.2f}x the {o.files}-file corpus)")


if __name__ == "__main__":
    main()
