#!/usr/bin/env python3
"""Writes a game data folder for timing npc-check: komendy.txt, npc/lista.ini
and NPC files with a short header section and a dialogue section.

Command names come in the shapes games spell them (--shape):
  short     3 to 8 bytes of letters and "_"
  mixed     snake_case of 1 to 3 English words, 3 to 24 bytes, about half
            of them longer than 8, as in the sample's give_item, start_quest
  long      12 to 32 bytes: 2 to 5 words
  syllable  2 to 4 two-letter syllables, at most 8 bytes (the old corpus)
A bad line's command is a listed one misspelt (a letter doubled at its end),
so it has the same shape.

--list crafted writes a command list of --commands distinct 8-byte names
that all fall in one slot of a table hashed by a fixed multiplier (the
golden ratio's), as a list made to collide would; --list random writes
the same number of random 8-byte names.

The same arguments always give the same bytes."""

import argparse
import os
import random

SYLABY = ["ka", "lo", "mi", "ne", "ra", "to", "su", "vi", "do", "ge", "ba", "zu"]
SLOWA = ("say ask give take item start end quest trade set flag camera fade out in add gold to "
         "player open door play sound music stop wait move walk run look at npc spawn kill heal "
         "damage show hide text menu shop buy sell reward xp level up down teleport enable "
         "disable timer count check has inventory remove spell cast light dark weather time "
         "day night sleep follow attack flee talk greet bye next page choice jump goto label "
         "random var inc dec if else map marker journal note emote anim face lock unlock").split()
LITERY = "abcdefghijklmnopqrstuvwxyz_"


def nazwa(los, ksztalt):
    if ksztalt == "syllable":
        return "".join(los.choice(SYLABY) for _ in range(los.randint(2, 4)))
    if ksztalt == "short":
        n = los.randint(3, 8)
        return los.choice(LITERY[:26]) + "".join(los.choice(LITERY) for _ in range(n - 1))
    if ksztalt == "mixed":
        while True:
            k = "_".join(los.choice(SLOWA) for _ in range(los.choice((1, 2, 2, 3))))
            if 3 <= len(k) <= 24:
                return k
    while True:  # long
        k = "_".join(los.choice(SLOWA) for _ in range(los.randint(2, 5)))
        if 12 <= len(k) <= 32:
            return k


def zderzone(ile):
    """8-byte names w with w * golden ratio < 2^32: one slot of any table
    of up to 2^32 slots picked by the product's top bits."""
    k = 0x9E3779B97F4A7C15
    odwr = pow(k, -1, 2**64)
    wynik, i = [], 0
    while len(wynik) < ile:
        i += 1
        b = ((i * odwr) % 2**64).to_bytes(8, "little")
        if any(c in b for c in b" \0\r\n"):
            continue
        wynik.append(b)
    return wynik


def main():
    a = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    a.add_argument("folder")
    a.add_argument("--files", type=int, default=2000)
    a.add_argument("--lines", type=int, default=1000, help="dialogue lines per file")
    a.add_argument("--commands", type=int, default=300)
    a.add_argument("--shape", choices=("short", "mixed", "long", "syllable"), default="mixed")
    a.add_argument("--list", choices=("words", "crafted", "random"), default="words")
    a.add_argument("--bad", type=float, default=0.01, help="share of lines with a bad command")
    a.add_argument("--seed", type=int, default=1)
    o = a.parse_args()
    los = random.Random(o.seed)

    os.makedirs(os.path.join(o.folder, "npc"), exist_ok=True)
    if o.list == "words":
        komendy, widziane = [], set()
        while len(komendy) < o.commands:
            k = nazwa(los, o.shape)
            if k not in widziane:
                widziane.add(k)
                komendy.append(k)
        zle = []
        for k in komendy:
            z = k + k[-1]
            while z in widziane:
                z += k[-1]
            zle.append(z)
        lista = " ".join(komendy).encode()
    else:
        if o.list == "crafted":
            nazwy = zderzone(o.commands)
        else:
            nazwy = []
            while len(nazwy) < o.commands:
                b = bytes(los.randrange(33, 127) for _ in range(8))
                nazwy.append(b)
        lista = b" ".join(nazwy)
        komendy = [n.decode("latin-1") for n in nazwy[:300]]
        zle = [k + "x" for k in komendy]
    with open(os.path.join(o.folder, "komendy.txt"), "wb") as f:
        f.write(lista + b"\n")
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
        with open(os.path.join(o.folder, "npc", f"n{i:05d}.ini"), "w", newline="\n",
                  encoding="latin-1") as f:
            f.write("".join(linie))


if __name__ == "__main__":
    main()
