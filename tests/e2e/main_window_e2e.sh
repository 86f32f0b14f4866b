#!/usr/bin/env bash
# Starts the built Lumora on a small database in a real X server, waits for its window,
# takes a screenshot and checks the colours of the header, the navigation column, the
# selected scope button and the selected first result. Run inside xvfb-run.
set -uo pipefail
program=$1
export LC_ALL=C.UTF-8
work=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

cp "$program" "$work/Lumora"
sqlite3 "$work/tcm.sqlite" <<'SQL'
create table recipe(id integer primary key, name text, source text, effect text,
    ingredients text, preparation text, usage text, caution text, initials text,
    search_text text);
create table recipe_detail(id integer primary key, recipe_id integer references recipe(id),
    herb text, dose text, remark text, herb_initials text);
create table favorite(id integer primary key, recipe_id integer references recipe(id),
    note text not null, created_at text);
create table search_history(id integer primary key autoincrement, keyword text,
    scope integer, hit_count integer, searched_at text);
create table meta(key text primary key, value);
insert into recipe(id, name, source, effect, ingredients, initials) values
    (1, '桂枝汤', '伤寒论', '解肌发表', '桂枝 芍药', 'GZT'),
    (2, '麻黄汤', '伤寒论', '发汗解表', '麻黄 桂枝', 'MHT'),
    (3, '小柴胡汤', '伤寒论', '和解少阳', '柴胡 黄芩', 'XCHT');
insert into recipe_detail(recipe_id, herb, dose, remark) values (1, '桂枝', '9g', '');
insert into meta values ('recipe_count', '3'), ('detail_count', '1');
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
import -window root "$work/shot.png"

failures=0
# check <what> <x> <y> <RRGGBB>, in the window's client coordinates
check() {
    local what=$1 x=$(( X + $2 )) y=$(( Y + $3 )) want=$4
    local got
    got=$(convert "$work/shot.png" -format "%[hex:u.p{$x,$y}]" info: | cut -c1-6)
    if [ "${got^^}" != "$want" ]; then
        echo "FAIL: $what at ($2, $3): $got, expected $want"
        failures=$((failures + 1))
    else
        echo "ok: $what"
    fi
}

check "header" 600 10 FFFFFF
check "header's bottom line" 600 83 E8E2DC
check "navigation column" 5 100 182A3F
check "selected scope button" 194 250 17A693
check "other scope button" 194 302 213A55
check "selected first result" 636 286 D8E2F1
check "selection bar of the first result" 237 236 17A693
check "second result" 636 394 FFFFFF
check "status bar" 700 780 FFFFFF

[ "$failures" = 0 ]
