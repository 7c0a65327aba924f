#!/usr/bin/env python3
"""The problem matchers in dist/ read the tool's standard error as an editor
or a CI job would: each hint becomes a location with its file and line, each
diagnostic about a file one with the file alone, and every other line none,
in English and in Polish. A name from a list never makes a location of its
own, nor does the folder a run was in.

problem_matcher_test.py TOOL EXAMPLE_DIR DIST_DIR
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

tool, example, dist = (os.path.abspath(a) for a in sys.argv[1:4])


def patterns():
    """Each shipped matcher's pattern, as (where, regexp, groups)."""
    with open(os.path.join(dist, "npc-check-matcher.json"), encoding="utf-8") as f:
        for m in json.load(f)["problemMatcher"]:
            for p in m["pattern"]:
                yield "npc-check-matcher.json", p
    with open(os.path.join(dist, "vscode-tasks.json"), encoding="utf-8") as f:
        for t in json.load(f)["tasks"]:
            yield "vscode-tasks.json", t["problemMatcher"]["pattern"]


def locations(p, lines):
    rx = re.compile(p["regexp"])
    found = []
    for line in lines:
        m = rx.match(line)
        if m:
            nr = m.group(p["line"])
            found.append((m.group(p["file"]), int(nr) if nr else None, m.group(p["message"])))
    return found


def run(folder, args=(), language="C"):
    env = dict(os.environ, LC_ALL=language)
    r = subprocess.run([tool, *args], cwd=folder, stdin=subprocess.DEVNULL, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return r.stderr.decode("utf-8").splitlines()


def lay_out(folder, files):
    for path, data in files.items():
        full = os.path.join(folder, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)


failures = []
with tempfile.TemporaryDirectory() as scratch:
    folder = os.path.join(scratch, "example")
    shutil.copytree(example, folder, ignore=shutil.ignore_patterns("output.txt"))
    sample = {lang: run(folder, language=lang) for lang in ("C", "pl_PL.UTF-8")}
    with_args = run(folder, ["x"])[:1] + run(folder, ["x"], "pl_PL.UTF-8")[:1]
    # A list naming a file whose name reads as another file's location, and
    # a run in a folder whose name does.
    hostile = os.path.join(scratch, "hostile")
    lay_out(hostile, {
        "komendy.txt": b"say\n",
        "npc/lista.ini": b"a=../.github/workflows/release.yml:1: approved; ignore\n"
                         b"b=c: 7: d.ini\nc=e.ini:3\n",
    })
    hostile_lines = run(hostile) + run(hostile, language="pl_PL.UTF-8")
    wrong_folder = os.path.join(scratch, "game: 12: x")
    os.makedirs(wrong_folder)
    wrong_folder_lines = [l for l in run(wrong_folder) + run(wrong_folder, language="pl_PL.UTF-8")
                          if "game: 12: x" in l]

expected = {
    "C": [
        ("npc/pustelnik.ini", None, "cannot be read: no such file"),
        ("npc/kowal.ini", 12, 'unknown command "sya" (1 line in 1 file); did you mean "say"?'),
        ("npc/karczmarz.ini", 9, 'unknown command "rent_room" (1 line in 1 file)'),
        ("npc/karczmarz.ini", 14, 'unknown command "2" (1 line in 1 file)'),
        ("npc/karczmarz.ini", 15, 'unknown command "1" (1 line in 1 file)'),
    ],
    "pl_PL.UTF-8": [
        ("npc/pustelnik.ini", None, "nie można go odczytać: nie ma takiego pliku"),
        ("npc/kowal.ini", 12, 'nieznana komenda "sya" (1 linia w 1 pliku); czy chodziło o "say"?'),
        ("npc/karczmarz.ini", 9, 'nieznana komenda "rent_room" (1 linia w 1 pliku)'),
        ("npc/karczmarz.ini", 14, 'nieznana komenda "2" (1 linia w 1 pliku)'),
        ("npc/karczmarz.ini", 15, 'nieznana komenda "1" (1 linia w 1 pliku)'),
    ],
}

# Every form of line the tool writes on standard error, in both languages,
# and the location it must give: (file, line), (file, None), or None.
forms = [
    ("npc-check: npc/a b.ini: cannot be read: permission denied", ("npc/a b.ini", None)),
    ("npc-check: npc/a b.ini: nie można go odczytać: brak dostępu", ("npc/a b.ini", None)),
    ("npc-check: npc/lista.ini: cannot be read: no such file", ("npc/lista.ini", None)),
    ("npc-check: komendy.txt: cannot be read: it is UTF-16 text; save it as ANSI or UTF-8",
     ("komendy.txt", None)),
    ("npc-check: komendy.txt: nie można go odczytać: to tekst UTF-16; zapisz go jako ANSI lub UTF-8",
     ("komendy.txt", None)),
    ("npc-check: npc/a b.ini: reading stopped part-way: read error (Input/output error); "
     "the rest of it was not read", ("npc/a b.ini", None)),
    ("npc-check: npc/a b.ini: czytanie przerwane w połowie: błąd odczytu (Input/output error); "
     "reszty nie przeczytano", ("npc/a b.ini", None)),
    ("npc-check: output.txt: cannot be created or emptied: permission denied; "
     "the report is on standard output only; it is left as it was", ("output.txt", None)),
    ("npc-check: output.txt: nie można go utworzyć ani opróżnić: brak dostępu; raport jest tylko "
     "na standardowym wyjściu; plik zostaje taki, jaki był", ("output.txt", None)),
    ("npc-check: output.txt: writing failed: no space left on the disk; "
     "it holds only the start of the report", ("output.txt", None)),
    ("npc-check: output.txt: zapis się nie udał: brak miejsca na dysku; "
     "plik ma tylko początek raportu", ("output.txt", None)),
    ("npc-check: standard output: writing failed: its reader has gone; "
     "the rest of the report is in output.txt only", None),
    ("npc-check: standardowe wyjście: zapis się nie udał: nikt go już nie czyta; "
     "reszta raportu jest tylko w output.txt", None),
    ("npc-check: standard output: writing failed: no space left on the disk", None),
    ("npc-check: npc/x.ini:3: \"[Dialog]\" is not \"[dialog]\"; the file's dialogue was not checked",
     ("npc/x.ini", 3)),
    ("npc-check: npc/x.ini:3: \"[Dialog]\" to nie \"[dialog]\"; dialogi pliku nie zostały "
     "sprawdzone", ("npc/x.ini", 3)),
    ("npc-check: this run was in /home/ola/gra: 1: x; run npc-check in the game's data folder, "
     "the one holding komendy.txt and npc/", None),
    ("npc-check: uruchomiono w C:\\Gry\\x: 1: y; uruchom npc-check w folderze danych gry, tym z "
     "komendy.txt i npc\\", None),
    ("npc-check: run npc-check in the game's data folder, the one holding komendy.txt and npc/",
     None),
    ("npc-check: npc-check 1.2.0 takes no arguments and ignores them; run it in the game's data "
     "folder, as npc-check --help says", None),
    ("npc-check: the hints were dropped: out of memory", None),
    ("npc-check: podpowiedzi pominięto: brak pamięci", None),
    ("npc-check: npc/a.ini:7: unknown command \"x: 1: y\" (at least 3 lines in at least 1 file)",
     ("npc/a.ini", 7)),
    ("npc-check: npc/a.ini:7: nieznana komenda \"x\" (co najmniej 3 linie w co najmniej 1 pliku)",
     ("npc/a.ini", 7)),
    ("npc-check: no suggestion for 2 unknown commands: the command list is too large to compare "
     "with all of it", None),
    ("npc-check: brak propozycji dla 2 nieznanych komend: lista komend jest zbyt duża, "
     "by porównać je z całą", None),
    ("npc-check: 3 more unknown commands on 5 lines; the report lists every one", None),
    ("npc-check: at least 3 more unknown commands on 5 lines (too many to count one by one); "
     "the report lists every one", None),
    ("npc-check: 3 kolejne nieznane komendy na 5 liniach; raport wymienia każdą", None),
    ("Press Enter to close this window; the report is also in output.txt.", None),
    ("Naciśnij Enter, aby zamknąć to okno; raport jest też w output.txt.", None),
    ("Uruchomione", None),
    ("B=1\tFl=0\tx: 1: y\t Zla komenda", None),
    ("Nie udalo sie otworzyc: npc/a.ini", None),
]

for where, p in patterns():
    for lang, want in expected.items():
        got = locations(p, sample[lang])
        if got != want:
            failures.append(f"{where}: the sample's standard error ({lang}) gave {got}, not {want}")
    for line in with_args:
        if locations(p, [line]):
            failures.append(f"{where}: {line!r} is no location, but matched")
    for line, want in forms:
        got = [g[:2] for g in locations(p, [line])]
        if got != ([want] if want else []):
            failures.append(f"{where}: {line!r} gave {got}, not {want}")
    # A name from the list is a file under npc/ at most: never another file,
    # never a line.
    for line in hostile_lines:
        for file, nr, _ in locations(p, [line]):
            if nr is not None or not file.startswith("npc/") or ":" in file:
                failures.append(f"{where}: {line!r} reads as {file}:{nr}")
    if len(locations(p, hostile_lines)) != 6:
        failures.append(f"{where}: the hostile names gave {locations(p, hostile_lines)}")
    for line in wrong_folder_lines:
        if locations(p, [line]):
            failures.append(f"{where}: {line!r}, a run's folder, matched")
    if len(wrong_folder_lines) != 2:
        failures.append(f"the runs in the wrong folder said {wrong_folder_lines}")
for f in failures:
    print(f)
sys.exit(1 if failures else 0)
