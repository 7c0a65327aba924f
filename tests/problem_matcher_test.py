#!/usr/bin/env python3
"""The problem matchers in dist/ read the tool's standard error as an editor
or a CI job would: each hint becomes a location with its file and line, each
diagnostic about a file one with the file alone, and every other line none.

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


failures = []
with tempfile.TemporaryDirectory() as scratch:
    folder = os.path.join(scratch, "example")
    shutil.copytree(example, folder, ignore=shutil.ignore_patterns("output.txt"))
    sample = subprocess.run([tool], cwd=folder, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True)
    with_args = subprocess.run([tool, "x"], cwd=folder, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True)
stderr = sample.stderr.decode("utf-8").splitlines()
expected = [
    ("npc/pustelnik.ini", None, "cannot be read: no such file"),
    ("npc/kowal.ini", 12, 'unknown command "sya" (1 line in 1 file); did you mean "say"?'),
    ("npc/karczmarz.ini", 9, 'unknown command "rent_room" (1 line in 1 file)'),
    ("npc/karczmarz.ini", 14, 'unknown command "2" (1 line in 1 file)'),
    ("npc/karczmarz.ini", 15, 'unknown command "1" (1 line in 1 file)'),
]
# Lines that name no file in the project's folder: none is a location.
no_location = with_args.stderr.decode("utf-8").splitlines()[:1] + [
    "npc-check: 3 more unknown commands on 5 lines; the report lists every one",
    "npc-check: standard output: writing failed: its reader has gone; "
    "the rest of the report is in output.txt only",
    "Uruchomione",
]
file_only = [
    ("npc-check: output.txt: cannot be created or emptied: permission denied; "
     "the report is on standard output only",
     ("output.txt", None)),
    ("npc-check: npc/a b.ini: reading stopped part-way: read error (Input/output error); "
     "the rest of it was not read",
     ("npc/a b.ini", None)),
    ("npc-check: npc/x.ini:3: line 3 is \"[Dialog]\", not \"[dialog]\"; its dialogue was not checked",
     ("npc/x.ini", 3)),
]

for where, p in patterns():
    got = locations(p, stderr)
    if got != expected:
        failures.append(f"{where}: the sample's standard error gave {got}, not {expected}")
    for line in no_location:
        if locations(p, [line]):
            failures.append(f"{where}: {line!r} is no location, but matched")
    for line, want in file_only:
        got = [g[:2] for g in locations(p, [line])]
        if got != [want]:
            failures.append(f"{where}: {line!r} gave {got}, not {[want]}")
for f in failures:
    print(f)
sys.exit(1 if failures else 0)
