# Shared by the window tests that run the built Lumora in a real X server (source it):
# a program folder with a small database, the started program, its window and a colour
# check of a screenshot.
#
#   start_lumora <program> <sql inserts>   sets work, pid, wid and X, Y (the client origin)
#   shoot                                   takes a screenshot of the screen
#   check <what> <x> <y> <RRGGBB> [not]     compares a pixel in client coordinates
#   finish                                  exits 0 when every check passed
export LC_ALL=C.UTF-8
# The formula file's own schema, the one lumora-db writes.
schema_sql="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/data/FormulaSchema.sql"
work=$(mktemp -d)
pid=""
failures=0
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_lumora() {
    cp "$1" "$work/Lumora"
    sqlite3 "$work/tcm.sqlite" <"$schema_sql"
    sqlite3 "$work/tcm.sqlite" <<SQL
$2
SQL
    "$work/Lumora" >"$work/out.txt" 2>&1 &
    pid=$!
    wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^杏林拾珍$' | head -n1)
    if [ -z "$wid" ]; then
        echo "FAIL: no main window"
        cat "$work/out.txt"
        exit 1
    fi
    sleep 2
    eval "$(xdotool getwindowgeometry --shell "$wid")"
}

shoot() {
    import -window root "$work/shot.png"
}

check() {
    local what=$1 x=$((X + $2)) y=$((Y + $3)) want=$4 negate=${5:-}
    local got
    got=$(convert "$work/shot.png" -format "%[hex:u.p{$x,$y}]" info: | cut -c1-6)
    if { [ -z "$negate" ] && [ "${got^^}" != "$want" ]; } ||
        { [ -n "$negate" ] && [ "${got^^}" = "$want" ]; }; then
        echo "FAIL: $what at ($2, $3): $got, expected ${negate:+not }$want"
        failures=$((failures + 1))
    else
        echo "ok: $what"
    fi
}

finish() {
    [ "$failures" = 0 ]
}
