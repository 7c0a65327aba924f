#!/usr/bin/env bash
# Builds npc-check in Release with the benchmark's baselines (no GoogleTest
# needed) and times them side by side on corpora written into build-bench/.
# Arguments go to bench.py (say --files 20 --lines 50 for a quick look).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
python3 bench/bench.py --build build-bench "$@"
