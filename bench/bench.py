#!/usr/bin/env python3
"""Times npc-check against `cat` of the same NPC files, side by side in one
run, and measures its peak memory. Prints medians, the ratio and peak RSS.

    bench.py TOOL MIERZ [--files N] [--lines N] [--runs N]

TOOL is a Release build of npc-check; MIERZ is the tests' mierz helper, which
reports a program's own peak resident memory."""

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


def porownaj(narzedzie, mierz, folder, runs):
    pliki = sorted(glob.glob(os.path.join(folder, "npc", "*.ini")))
    pliki = [p for p in pliki if not p.endswith("lista.ini")]
    rozmiar = sum(os.path.getsize(p) for p in pliki)
    cat = ["cat"] + pliki
    npc = [narzedzie]
    for _ in range(3):  # warm the page cache and both programs
        czas(cat, folder)
        czas(npc, folder)
    t_cat, t_npc = [], []
    for _ in range(runs):  # interleaved, so that both see the same machine
        t_cat.append(czas(cat, folder))
        t_npc.append(czas(npc, folder))
    m_cat, m_npc = statistics.median(t_cat), statistics.median(t_npc)
    return rozmiar, len(pliki), m_cat, m_npc, szczyt_kb(mierz, narzedzie, folder)


def main():
    a = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    a.add_argument("tool")
    a.add_argument("mierz")
    a.add_argument("--files", type=int, default=2000)
    a.add_argument("--lines", type=int, default=1000)
    a.add_argument("--runs", type=int, default=15)
    a.add_argument("--no-tenfold", action="store_true", help="skip the memory run on 10x files")
    o = a.parse_args()
    narzedzie, mierz = os.path.abspath(o.tool), os.path.abspath(o.mierz)

    print(f"{'corpus':<28} {'MB':>6} {'cat ms':>8} {'npc-check ms':>13} {'ratio':>6} {'peak RSS':>9}")
    szczyty = {}
    for bad in (0.01, 0.5):
        folder = korpus(o.files, o.lines, bad)
        mb, n, c, t, kb = porownaj(narzedzie, mierz, folder, o.runs)
        szczyty[bad] = kb
        nazwa = f"{n} files x {o.lines}, {bad:.0%} bad"
        print(f"{nazwa:<28} {mb / 1e6:6.1f} {c * 1e3:8.1f} {t * 1e3:13.1f} {t / c:6.2f} "
              f"{kb / 1024:7.1f}MB", flush=True)
    if not o.no_tenfold:
        folder = korpus(o.files * 10, o.lines, 0.01)
        kb = szczyt_kb(mierz, narzedzie, folder)
        print(f"peak RSS, {o.files * 10} files: {kb / 1024:.1f} MB "
              f"({kb / szczyty[0.01]:.2f}x the {o.files}-file corpus)")


if __name__ == "__main__":
    main()
