#!/usr/bin/env bash
# Starts Lumora in a virtual X server of its own (Xvfb), waits for the main window, saves a
# picture of the window and closes the program again.
#
# usage: tools/screenshot.sh OUT.png [PROGRAM [ARGUMENT...]]
#        PROGRAM defaults to build/release/bin/Lumora (made by tools/run.sh)
# The program's output goes to OUT.png.log. Exit code 1 when no window shows within 60 s.
set -euo pipefail

if [[ "${1:-}" == --inside ]]; then
    shift
    out=$1
    shift
    QT_QPA_PLATFORM=xcb "$@" >"$out.log" 2>&1 &
    pid=$!
    trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
    wid=""
    for _ in $(seq 1 120); do
        wid=$(xdotool search --onlyvisible --name '^杏林拾珍$' 2>/dev/null | head -n 1 || true)
        [[ -n "$wid" ]] && break
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "screenshot: the program ended before showing its window" >&2
            exit 1
        fi
        sleep 0.5
    done
    if [[ -z "$wid" ]]; then
        echo "screenshot: no window titled 杏林拾珍 within 60 s" >&2
        exit 1
    fi
    # Give the first search and the owner-drawn lists time to paint.
    sleep 2
    import -window "$wid" "$out"
    exit 0
fi

if [[ $# -lt 1 ]]; then
    echo "usage: $0 OUT.png [PROGRAM [ARGUMENT...]]" >&2
    exit 2
fi
out=$(realpath -m "$1")
shift
if [[ $# -eq 0 ]]; then
    set -- "$(cd "$(dirname "$0")/.." && pwd)/build/release/bin/Lumora"
fi
for tool in xvfb-run xdotool import; do
    command -v "$tool" >/dev/null || { echo "screenshot: $tool is not installed" >&2; exit 1; }
done
# No window manager runs, so the picture is the window's client area, 1:1.
exec timeout 120 xvfb-run -a -s "-screen 0 1600x1000x24" bash "$0" --inside "$out" "$@"
