# Shared by the end-to-end scripts that drive the built Lumora in a program folder of their
# own (source it). Such a script runs itself again inside xvfb-run with --inside.
#
#   require_tools <tool>...   exits 77 (reported as skipped) when one is not installed
#   start_inside <work>       inside the X server: starts <work>/Lumora, sets lumora (its pid)
#                             and wid (its focused main window); it is stopped on exit
#   fail <message>            reports a failure with the program's output and exits 1

source "$(dirname "${BASH_SOURCE[0]}")/../support/script_checks.sh"

start_inside() {
    work=$1
    cd "$work"
    export QT_QPA_PLATFORM=xcb
    ./Lumora >"$work/lumora.out" 2>&1 &
    lumora=$!
    trap 'kill "$lumora" 2>/dev/null || true; wait "$lumora" 2>/dev/null || true' EXIT
    wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^杏林拾珍$' | head -n 1)
    xdotool windowfocus --sync "$wid" || true
    sleep 1
}

# A failure shows what the program printed.
fail_details() {
    echo "--- program output:"
    cat "$work/lumora.out" || true
}
