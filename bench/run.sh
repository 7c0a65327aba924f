#!/usr/bin/env bash
# Builds npc-check in Release and times it against a bare reader of the same
# files (bench/samo_czytanie.cpp) and against cat. Arguments go to bench.py
# (say --files 20 --lines 50 for a quick look).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j2 --target npc-check mierz >/dev/null
"${CXX:-c++}" -std=c++17 -O2 -o build-bench/samo_czytanie bench/samo_czytanie.cpp
python3 bench/bench.py build-bench/npc-check build-bench/tests/mierz build-bench/samo_czytanie "$@"
