#!/usr/bin/env bash
# Fails, naming the files, when a tracked C++ source is not laid out as .clang-format says.
# Fix with: git ls-files '*.cpp' '*.h' | xargs clang-format-14 -i
set -euo pipefail
cd "$(dirname "$0")/.."
if report=$(git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run -Werror 2>&1); then
    exit 0
fi
echo "Not clang-format-14 clean (run clang-format-14 -i on them):" >&2
grep -oE '^[^ :]+\.(cpp|h):[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2 ||
    printf '%s\n' "$report" >&2
exit 1
