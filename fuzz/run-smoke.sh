#!/usr/bin/env bash
# Builds the libFuzzer harnesses (preset "fuzz") and runs each one briefly from its seed
# corpus. Any crash, sanitizer report or broken invariant fails the run. The seeds are
# copied first so that the checked-in corpus stays small.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
seconds=${LUMORA_FUZZ_SECONDS:-20}
harnesses=(fuzz_failure_log fuzz_sql_params fuzz_search fuzz_json_source fuzz_csv_source)

cmake --preset fuzz
cmake --build --preset fuzz -j"$(nproc)" --target "${harnesses[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for h in "${harnesses[@]}"; do
    cp -r "fuzz/corpus/$h" "$work/$h"
    echo "== $h: ${seconds} s"
    (cd "$work" && "$top/build/fuzz/fuzz/$h" -max_total_time="$seconds" -timeout=10 \
        -print_final_stats=1 "$work/$h" 2>"$work/$h.log") || {
        tail -n 60 "$work/$h.log"
        exit 1
    }
    grep -E '^stat::number_of_executed_units' "$work/$h.log" || true
done
