#!/usr/bin/env bash
# Runs inside an X server: starts Lumora, waits for its error box, reports the box's title,
# closes the box with Return and reports the exit code.
set -u
exe=$1
"$exe" &
pid=$!
wid=$(timeout 20 xdotool search --sync --name '^Error$' 2>/dev/null | head -1)
if [ -z "$wid" ]; then
    echo "title="
    kill "$pid" 2>/dev/null
    wait "$pid"
    echo "rc=timeout"
    exit 0
fi
echo "title=$(xdotool getwindowname "$wid")"
# No window manager runs here: focus the box by hand so that it gets the key.
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key --window "$wid" Return 2>/dev/null || xdotool key Return
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    wait "$pid"
    echo "rc=hung"
    exit 0
fi
wait "$pid"
echo "rc=$?"
