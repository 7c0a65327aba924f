#!/usr/bin/env python3
"""Writes a game data folder for timing npc-check: komendy.txt, npc/lista.ini
and NPC files with a short header section and a dialogue section.

The same arguments always give the same bytes."""

import argparse
import os
import random

SYLABY = ["ka", "lo", "mi", "ne", "ra", "to", "su", "vi", "do", "ge", "ba", "zu"]


def main():
    a = argparse.ArgumentParser(description=__doc__)
    a.add_argument("folder")
    a.add_argument("--files", type=int, default=2000)
    a.add_argument("--lines", type=int, default=1000, help="dialogue lines per file")
    a.add_argument("--commands", type=int, default=300)
    a.add_argument("--bad", type=float, default=0.01, help="share of lines with a bad command")
    a.add_argument("--seed", type=int, default=1)
    o = a.parse_args()
    los = random.Random(o.seed)

    komendy = []
    while len(komendy) < o.commands:
        k = "".join(los.choice(SYLABY) for _ in range(los.randint(2, 4)))
        if k not in komendy:
            komendy.append(k)
    zle = [k[::-1] + "x" for k in komendy]  # never in the list: it ends in 'x'

    os.makedirs(os.path.join(o.folder, "npc"), exist_ok=True)
    with open(os.path.join(o.folder, "komendy.txt"), "w", newline="\n") as f:
        f.write(" ".join(komendy) + "\n")
    with open(os.path.join(o.folder, "npc", "lista.ini"), "w", newline="\n") as f:
        f.write("[npc]\n")
        for i in range(o.files):
            f.write(f"npc{i}=n{i:05d}.ini\n")

    for i in range(o.files):
        linie = [f"[main]\nname=Npc {i}\nmodel=m{i % 37}\nlevel={i % 50}\n\n[dialog]\n"]
        for n in range(o.lines):
            zly = los.random() < o.bad
            k = los.choice(zle if zly else komendy)
            arg = f" {los.choice(('txt', 'snd', 'anim'))}_{los.randint(0, 9999)}"
            linie.append(f"{100 + n} {n % 7}={k}{arg}\n")
        with open(os.path.join(o.folder, "npc", f"n{i:05d}.ini"), "w", newline="\n") as f:
            f.write("".join(linie))


if __name__ == "__main__":
    main()
