#!/usr/bin/env bash
# The distribution as a user meets it: the .tar.gz made by CPack is unpacked into a fresh
# folder and started there; the per-user install goes into a temporary home (with a space in
# its path), its desktop entry and metainfo pass the validators and the entry's Exec command
# starts Lumora; a reinstall keeps a favourite and brings the formulas up to date; the
# uninstaller keeps the database.
#
# usage: package_test.sh <build folder> <source folder>
# exit 77: a tool this test needs is missing (reported as skipped)
set -euo pipefail

build=$(realpath "$1")
src=$(realpath "$2")
source "$src/tests/package/package_steps.sh"
require_tools cpack tar xvfb-run xdotool import convert identify sqlite3 python3 \
    desktop-file-validate appstreamcli

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pixel() { convert "$1" -alpha off -format "%[hex:p{$2,$3}]" info:; }

# The main window at its designed client size: the header is white; the first hit is selected
# (#D8E2F1) with its teal bar, which shows only when the database gave formulas.
check_window() {
    local shot=$1 who=$2 size
    size=$(identify -format '%wx%h' "$shot")
    [[ "$size" == 1264x792 ]] || fail "$who: window is $size, expected 1264x792"
    local -a checks=(
        "560 10 FFFFFF header"
        "536 286 D8E2F1 first-result-row"
        "237 240 17A693 selection-bar"
    )
    local check x y want name got
    for check in "${checks[@]}"; do
        read -r x y want name <<<"$check"
        got=$(pixel "$shot" "$x" "$y")
        [[ "${got^^}" == "$want" ]] || fail "$who: $name at ($x,$y) is #$got, expected #$want"
    done
}
screenshot() {
    local shot=$1
    shift
    if ! bash "$src/tools/screenshot.sh" "$shot" "$@"; then
        cat "$shot.log" 2>/dev/null || true
        fail "the window of $* did not show"
    fi
}

step "the tarball"
run_logged "cpack failed" "$work/cpack.log" cpack --config "$build/CPackConfig.cmake" -B "$work/pack"
shopt -s nullglob
tarballs=("$work"/pack/lumora-*.tar.gz)
[[ ${#tarballs[@]} -eq 1 ]] || fail "expected one lumora-*.tar.gz, found: ${tarballs[*]:-none}"
# Where users unpack things: a folder whose name has a space and Chinese characters.
unpacked="$work/下载 folder"
mkdir "$unpacked"
tar -xzf "${tarballs[0]}" -C "$unpacked"
tops=("$unpacked"/*)
[[ ${#tops[@]} -eq 1 && -d "${tops[0]}" ]] || fail "the tarball has no single top folder"
app=${tops[0]}
for f in Lumora lumora-db; do
    [[ -x "$app/$f" ]] || fail "tarball: $f is missing or not executable"
done
for f in tcm.sqlite README.txt; do
    [[ -f "$app/$f" ]] || fail "tarball: $f is missing"
done
sources=("$app"/formulas/*.json)
[[ ${#sources[@]} -gt 0 ]] || fail "tarball: formulas/*.json are missing"
for f in uninstall.sh desktop-files.txt; do
    [[ ! -e "$app/$f" ]] || fail "tarball: $f belongs to the per-user install only"
done
bundled=$(sqlite3 "$app/tcm.sqlite" "select count(*) from recipe")
[[ "$bundled" -gt 0 ]] || fail "tarball: tcm.sqlite holds no formulas"

step "the unpacked program"
screenshot "$work/portable.png" "$app/Lumora"
check_window "$work/portable.png" "unpacked program"
[[ ! -d "$app/logs" ]] || fail "unpacked program logged failures: $(cat "$app"/logs/*)"

step "the per-user install"
home="$work/a home"
prefix="$home/.local/opt/lumora"
mkdir -p "$home"
install_into_home() {
    run_logged "cmake --install failed" "$work/install.log" \
        env -u XDG_DATA_HOME HOME="$home" cmake --install "$build" --prefix "$prefix"
}
install_into_home
id=$(grep -o -m1 '<id>[^<]*</id>' "$build"/resources/linux/*.metainfo.xml | sed 's/<[^>]*>//g')
entry="$home/.local/share/applications/$id.desktop"
metainfo="$home/.local/share/metainfo/$id.metainfo.xml"
[[ -f "$entry" ]] || fail "no desktop entry at $entry"
[[ -f "$metainfo" ]] || fail "no metainfo at $metainfo"
validate_desktop_files "$entry" "$metainfo"
grep -qx 'Name=杏林拾珍' "$entry" || fail "the entry is not named 杏林拾珍"
grep -qx "Icon=$id" "$entry" || fail "the entry does not name the icon $id"
for size in 16 24 32 48 64 128 256; do
    icon="$home/.local/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [[ -f "$icon" ]] || fail "no ${size}x${size} icon"
    [[ "$(identify -format '%wx%h' "$icon")" == "${size}x${size}" ]] || fail "$icon has the wrong size"
done
[[ "$(readlink "$home/.local/bin/lumora")" == "$prefix/Lumora" ]] || fail "launcher does not point at $prefix/Lumora"

step "the desktop entry's Exec command"
mapfile -d '' command < <(python3 "$src/tests/package/desktop_exec.py" "$entry")
[[ "${command[0]}" == "$prefix/Lumora" ]] || fail "Exec starts '${command[0]}', not $prefix/Lumora"
screenshot "$work/exec.png" "${command[@]}"
check_window "$work/exec.png" "desktop entry's Exec"

step "the launcher"
screenshot "$work/launcher.png" "$home/.local/bin/lumora"
check_window "$work/launcher.png" "launcher"
[[ ! -d "$prefix/logs" ]] || fail "installed program logged failures: $(cat "$prefix"/logs/*)"

step "a reinstall keeps the favourites and updates the formulas"
db="$prefix/tcm.sqlite"
kept=$(sqlite3 "$db" "select min(id) from recipe")
dropped=$(sqlite3 "$db" "select max(id) from recipe")
sqlite3 "$db" "insert into favorite(recipe_id, note, created_at) values ($kept, '', '2026-01-02 03:04:05');
    insert into search_history(keyword, scope, hit_count, searched_at) values ('桂枝', 0, 3, '2026-01-02 03:04:06');
    delete from recipe_detail where recipe_id = $dropped; delete from recipe where id = $dropped;"
install_into_home
[[ "$(sqlite3 "$db" "select recipe_id from favorite")" == "$kept" ]] || fail "the favourite is lost"
[[ "$(sqlite3 "$db" "select keyword from search_history")" == "桂枝" ]] || fail "the search history is lost"
[[ "$(sqlite3 "$db" "select count(*) from recipe where id = $dropped")" == 1 ]] ||
    fail "the reinstall did not bring back formula $dropped"
[[ "$(sqlite3 "$db" "select count(*) from recipe")" == "$bundled" ]] || fail "the reinstall left a different collection"

step "the uninstaller keeps the database"
run_logged "uninstall.sh failed" "$work/uninstall.log" env HOME="$home" sh "$prefix/uninstall.sh"
for f in "$entry" "$metainfo" "$home/.local/bin/lumora" "$prefix/Lumora" "$prefix/lumora-db"; do
    [[ ! -e "$f" && ! -L "$f" ]] || fail "uninstall left $f"
done
[[ "$(sqlite3 "$db" "select recipe_id from favorite")" == "$kept" ]] || fail "uninstall lost the favourites"
echo "PASS"
