#!/usr/bin/env bash
# Builds the libFuzzer harnesses (preset "fuzz") and runs each one briefly from its seed
# corpus. Any crash, sanitizer report or broken invariant fails the run. The seeds are
# copied first so that the checked-in corpus stays small. The run uses a fixed seed and a
# fixed number of inputs, so that a CI result can be replayed exactly; long runs with fresh
# seeds are for a developer's machine (fuzz/README.md).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
runs=${LUMORA_FUZZ_RUNS:-30000}
seed=${LUMORA_FUZZ_SEED:-1}
ceiling=${LUMORA_FUZZ_SECONDS:-60}
harnesses=(fuzz_failure_log fuzz_search fuzz_like fuzz_json_source fuzz_csv_source
           fuzz_herb_query_text)

cmake --preset fuzz
cmake --build --preset fuzz -j"$(nproc)" --target "${harnesses[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for h in "${harnesses[@]}"; do
    cp -r "fuzz/corpus/$h" "$work/$h"
    echo "== $h: ${runs} runs, seed ${seed}"
    (cd "$work" && "$top/build/fuzz/fuzz/$h" -runs="$runs" -seed="$seed" -max_total_time="$ceiling" -timeout=10 \
        -print_final_stats=1 "$work/$h" 2>"$work/$h.log") || {
        tail -n 60 "$work/$h.log"
        exit 1
    }
    grep -E '^stat::number_of_executed_units' "$work/$h.log" || true
done
