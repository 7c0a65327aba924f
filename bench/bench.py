#!/usr/bin/env python3
"""Times npc-check against what any tool with its report must cost, side by
side in one run, and measures its peak memory. Prints medians, the ratios
and peak RSS.

    bench.py --build DIR [--files N] [--lines N] [--runs N]

DIR is a Release build folder holding npc-check, mierz (which reports a
program's own peak resident memory) and the baselines, bench/czytaj.cpp and
bench/podloga.cpp; the corpora are written there too. The baselines:

  read   opens each NPC file, reads it with read(2) into one reused buffer,
         counts its line feeds, closes it;
  floor  the same, plus one write(2) per message of the tool's own report on
         that corpus: the contract floor, the least any tool with this
         report can cost on the console (it also reads that report once,
         some 0.5% more);
  +file  the floor, also keeping the report in a file as the tool keeps
         output.txt: its earlier copy emptied, then the same bytes written
         in 64 KiB writes;
  cat    for scale; its cost varies several-fold between machines.

Each round runs every command once, so that all see the same machine; the
disk is synced before each round, and each round starts one command
further on than the last, so that no command always runs first after the
sync or right after another. A ratio is the median of the rounds' own
ratios, which the drift of a busy machine moves less than a ratio of
medians. The ratio to the floor is the one to quote; the spread beside it
is the middle half of the rounds' ratios.

The rows: command names short, mixed (snake_case, as the sample's) and
long, 300 of them and 1% bad lines; 5,000 mixed names; half the lines bad.
Then a command list made to collide against a random one of the same size
(the tool's whole run on a one-file corpus), and peak memory at ten times
the files."""

import argparse
import glob
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

TU = os.path.dirname(os.path.abspath(__file__))


def korpus(budowa, files, lines, bad, shape="mixed", commands=300, lista="words", seed=1):
    folder = os.path.join(budowa, f"corpus-{files}x{lines}-bad{bad}-{shape}{commands}-{lista}")
    znacznik = os.path.join(folder, ".gotowe")
    if not os.path.exists(znacznik):
        subprocess.run([sys.executable, os.path.join(TU, "gen_corpus.py"), folder,
                        "--files", str(files), "--lines", str(lines), "--bad", str(bad),
                        "--shape", shape, "--commands", str(commands), "--list", lista,
                        "--seed", str(seed)], check=True)
        open(znacznik, "w").close()
    return folder


def rundy(komendy, folder, runs):
    """Times of each command over `runs` rounds, the order rotated."""
    for _ in range(3):  # warm the page cache and the programs
        for k in komendy.values():
            czas(k, folder)
    nazwy = list(komendy)
    czasy = {n: [] for n in nazwy}
    for r in range(runs):
        # What earlier runs wrote goes to the disk now, not while one is timed.
        os.sync()
        for n in nazwy[r % len(nazwy):] + nazwy[:r % len(nazwy)]:
            czasy[n].append(czas(komendy[n], folder))
    return czasy


def czas(cmd, cwd):
    t = time.perf_counter()
    subprocess.run(cmd, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - t


def instrukcje(cmd, cwd):
    """Instructions executed in user space by a whole run of `cmd`, as
    callgrind counts them: the same on any machine and under any load. None
    without valgrind."""
    if shutil.which("valgrind") is None:
        return None
    wynik = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + cmd,
                           cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                           check=False)
    m = re.search(r"Collected : (\d+)", wynik.stderr)
    return int(m.group(1)) if m else None


def szczyt_kb(mierz, narzedzie, cwd):
    wynik = os.path.join(cwd, ".pomiar")
    subprocess.run([mierz, wynik, narzedzie], cwd=cwd, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    with open(wynik) as f:
        status, kb = f.read().split()
    return int(kb)


def porownaj(narzedzie, mierz, czytaj, podloga, folder, runs):
    pliki = sorted(glob.glob(os.path.join(folder, "npc", "*.ini")))
    pliki = [p for p in pliki if not p.endswith("lista.ini")]
    rozmiar = sum(os.path.getsize(p) for p in pliki)
    # The tool's report on this corpus, for the floor to write.
    czas([narzedzie], folder)
    raport = os.path.join(folder, ".raport")
    os.replace(os.path.join(folder, "output.txt"), raport)
    with open(raport, "rb") as f:
        wiadomosci = f.read().count(b"\n") + 1
    kopia = os.path.join(folder, ".raport-kopia")
    komendy = {"read": [czytaj] + pliki, "floor": [podloga, raport] + pliki,
               "file": [podloga, "--plik", kopia, raport] + pliki,
               "cat": ["cat"] + pliki, "npc": [narzedzie]}
    czasy = rundy(komendy, folder, runs)
    m = {n: statistics.median(t) for n, t in czasy.items()}
    # Each round's own ratios: their median, and the middle half of them.
    def stosunek(do):
        r = sorted(a / b for a, b in zip(czasy["npc"], czasy[do]))
        return statistics.median(r), r[len(r) // 4], r[(3 * len(r)) // 4]
    s = {n: stosunek(n) for n in ("floor", "file", "read", "cat")}
    # Instructions of the tool and of the floor that keeps the report in a
    # file as the tool does.
    ins = {"npc": instrukcje(komendy["npc"], folder), "file": instrukcje(komendy["file"], folder)}
    return rozmiar, len(pliki), wiadomosci, m, s, szczyt_kb(mierz, narzedzie, folder), ins


def na_linie(ile, linii):
    """Instructions per dialogue line, or "-" without valgrind."""
    return "-" if ile is None else f"{ile / linii:.1f}"


def main():
    a = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    a.add_argument("--build", required=True, help="the Release build folder")
    a.add_argument("--tool", help="another npc-check to time in its place (an older build, say)")
    a.add_argument("--files", type=int, default=2000)
    a.add_argument("--lines", type=int, default=1000)
    a.add_argument("--runs", type=int, default=21)
    a.add_argument("--no-tenfold", action="store_true", help="skip the memory run on 10x files")
    a.add_argument("--crafted", type=int, nargs="*", default=[50000, 200000],
                   help="sizes of the lists made to collide, timed against random ones")
    o = a.parse_args()
    budowa = os.path.abspath(o.build)
    sciezka = lambda nazwa: os.path.join(budowa, nazwa)
    narzedzie, mierz = os.path.abspath(o.tool or sciezka("npc-check")), sciezka("mierz")
    czytaj, podloga = sciezka(os.path.join("bench", "czytaj")), sciezka(os.path.join("bench", "podloga"))

    print(f"{'corpus':<34} {'MB':>5} {'messages':>9} {'read ms':>8} {'floor ms':>9} {'+file ms':>9} "
          f"{'cat ms':>7} {'npc-check ms':>13} {'/floor':>7} {'(middle half)':>13} {'/+file':>7} "
          f"{'/read':>6} {'/cat':>5} {'peak RSS':>9} {'instr/line':>10} {'+file instr/line':>16}")
    szczyt = None
    wiersze = [("short", 300, 0.01), ("mixed", 300, 0.01), ("long", 300, 0.01),
               ("mixed", 5000, 0.01), ("mixed", 300, 0.5)]
    for shape, commands, bad in wiersze:
        folder = korpus(budowa, o.files, o.lines, bad, shape, commands)
        mb, n, w, m, s, kb, ins = porownaj(narzedzie, mierz, czytaj, podloga, folder, o.runs)
        if szczyt is None:
            szczyt = kb
        nazwa = f"{shape} x{commands}, {n}x{o.lines}, {bad:.0%} bad"
        print(f"{nazwa:<34} {mb / 1e6:5.1f} {w:9d} {m['read'] * 1e3:8.1f} {m['floor'] * 1e3:9.1f} "
              f"{m['file'] * 1e3:9.1f} {m['cat'] * 1e3:7.1f} {m['npc'] * 1e3:13.1f} "
              f"{s['floor'][0]:7.2f} {s['floor'][1]:6.2f}-{s['floor'][2]:<6.2f} {s['file'][0]:7.2f} "
              f"{s['read'][0]:6.2f} {s['cat'][0]:5.2f} {kb / 1024:7.1f}MB "
              f"{na_linie(ins['npc'], n * o.lines):>10} {na_linie(ins['file'], n * o.lines):>16}",
              flush=True)
    for ile in o.crafted:
        komendy = {lista: [narzedzie] for lista in ("crafted", "random")}
        foldery = {lista: korpus(budowa, 1, 10, 0.01, "mixed", ile, lista) for lista in komendy}
        # Each in its own folder: one command per folder, timed in turn.
        for _ in range(2):
            for lista in komendy:
                czas(komendy[lista], foldery[lista])
        czasy = {lista: [] for lista in komendy}
        for r in range(max(3, o.runs // 3)):
            os.sync()
            for lista in (("crafted", "random") if r % 2 == 0 else ("random", "crafted")):
                czasy[lista].append(czas(komendy[lista], foldery[lista]))
        c, l = statistics.median(czasy["crafted"]), statistics.median(czasy["random"])
        print(f"list of {ile} 8-byte names: made to collide {c * 1e3:.1f} ms, random {l * 1e3:.1f} ms, "
              f"ratio {c / l:.2f}", flush=True)
    if not o.no_tenfold:
        folder = korpus(budowa, o.files * 10, o.lines, 0.01)
        kb = szczyt_kb(mierz, narzedzie, folder)
        folder1 = korpus(budowa, o.files, o.lines, 0.01)
        kb1 = szczyt_kb(mierz, narzedzie, folder1)
        print(f"peak RSS, {o.files * 10} files: {kb / 1024:.1f} MB "
              f"({kb / kb1:.2f}x the {o.files}-file corpus)")


if __name__ == "__main__":
    main()
