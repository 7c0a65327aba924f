#!/usr/bin/env bash
# Builds npc-check in Release with the benchmark's baselines (no GoogleTest
# needed) and times them side by side on corpora written into build-bench/.
# Arguments go to bench.py (say --files 20 --lines 50 for a quick look).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench -j2 --target npc-check mierz bench_czytaj bench_podloga >/dev/null
python3 bench/bench.py --build build-bench "$@"
