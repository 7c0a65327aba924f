#!/usr/bin/env bash
# Builds npc-check in Release with the benchmark's baselines (no GoogleTest
# needed) and times them side by side on corpora written into build-bench/.
# Arguments go to bench.py (say --files 20 --lines 50 for a quick look).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
python3 bench/bench.py --build build-bench "$@"
# The editor server's figures, where it is built (nlohmann/json installed).
if cmake --build build-bench --target npc-check-lsp bench_json >/dev/null 2>&1; then
  korpusy=()
  for k in build-bench/corpus-2000x*-bad0.01-mixed300-words build-bench/corpus-2000x*-bad0.01-mixed5000-words; do
    if [ -d "$k" ]; then korpusy+=(--corpus "$k"); fi
  done
  python3 bench/lsp.py --build build-bench "${korpusy[@]}"
else
  echo "the editor server is not built here (nlohmann/json): its figures are left out"
fi
