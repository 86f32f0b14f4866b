#!/usr/bin/env bash
# Checks the layout of the sources, then builds everything and runs every test: the normal
# build, then the same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash tools/install-deps.sh
bash tools/check-format.sh
jobs=$(nproc)
for preset in test asan; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j"$jobs"
    ctest --preset "$preset" -j"$jobs"
done
bash fuzz/run-smoke.sh
