#!/usr/bin/env bash
# Starts the real program in three broken set-ups and checks that each reports its
# start-up failure in a box (closed here with xdotool), logs it and exits with code 0
# without showing the main window. Run inside an X server (xvfb-run).
set -uo pipefail
program=$1
export LC_ALL=C.UTF-8
# The formula file's own schema, the one lumora-db writes.
schema_sql="$(cd "$(dirname "$0")/../.." && pwd)/data/FormulaSchema.sql"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run_case <name> <prepare-command> <expected log text>
run_case() {
    local name=$1 prepare=$2 expected=$3
    local dir="$work/$name"
    mkdir -p "$dir"
    cp "$program" "$dir/Lumora"
    (cd "$dir" && eval "$prepare")
    "$dir/Lumora" >"$dir/out.txt" 2>&1 &
    local pid=$!
    local box
    box=$(timeout 60 xdotool search --sync --onlyvisible --name '^Error' | head -n1)
    if [ -z "$box" ]; then
        fail "$name: no error box"
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        return
    fi
    if xdotool search --onlyvisible --name '^杏林拾珍$' >/dev/null 2>&1; then
        fail "$name: the main window was shown"
    fi
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key --clearmodifiers Return
    local code=""
    for _ in $(seq 1 100); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            code=$?
            break
        fi
        sleep 0.1
    done
    if [ -z "$code" ]; then
        fail "$name: still running after the box was closed"
        kill "$pid" 2>/dev/null
        return
    fi
    [ "$code" = 0 ] || fail "$name: exit code $code"
    local log="$dir/logs/log_$(date +%Y%m%d).txt"
    if [ ! -f "$log" ]; then
        fail "$name: no log file"
        return
    fi
    grep -qF -- "$expected" "$log" || { fail "$name: log lacks '$expected'"; cat "$log"; }
    [ "$(grep -c '启动失败：' "$log")" = 1 ] || fail "$name: not exactly one log entry"
    echo "ok: $name"
}

run_case no_database "true" "启动失败：找不到数据库文件：$work/no_database/tcm.sqlite"
cat "$work/no_database/logs/"log_*.txt 2>/dev/null | tr -d '\r' | grep -qx "请把 tcm.sqlite 放在程序同一目录。" \
    || fail "no_database: second line of the message missing"

run_case no_meta "sqlite3 tcm.sqlite <'$schema_sql' && sqlite3 tcm.sqlite 'drop table meta'" \
    "no such table: meta"

run_case not_a_database "printf 'this is no database, only some text\n%.0s' {1..200} > tcm.sqlite" \
    "启动失败："
grep -q "not a database" "$work/not_a_database/logs/"log_*.txt 2>/dev/null \
    || fail "not_a_database: the engine's message is missing"

[ "$failures" = 0 ]
