#!/usr/bin/env bash
# The Debian package as a system install: CPack's .deb holds the program under /usr/lib/lumora,
# the bundled database under /usr/share/lumora, the lumora command, the desktop entry, icons,
# metainfo and the documentation Debian asks for, depends on what the program needs and passes
# lintian without errors. Unpacked into a scratch root, `lumora KEYWORD` searches, and the
# database and logs go into the user's data folder, never under /usr.
#
# usage: deb_test.sh <build folder> <source folder>
# exit 77: a tool this test needs is missing (reported as skipped)
set -euo pipefail

build=$(realpath "$1")
src=$(realpath "$2")
source "$src/tests/package/package_steps.sh"
require_tools cpack dpkg dpkg-deb lintian sqlite3 python3 desktop-file-validate appstreamcli

work=$(mktemp -d)
pid=""
cleanup() {
    [[ -z "$pid" ]] || kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

step "cpack -G DEB"
run_logged "cpack failed" "$work/cpack.log" \
    cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pack"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
deb="$work/pack/lumora_${version}_${arch}.deb"
[[ -f "$deb" ]] || fail "no $(basename "$deb"); cpack wrote: $(ls "$work/pack")"

step "the control fields"
[[ "$(dpkg-deb -f "$deb" Package)" == lumora ]] || fail "the package is not named lumora"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libsqlite3-0 \
    qt6-qpa-plugins fonts-wqy-microhei; do
    [[ ",$depends," =~ [,\ ]$needed[\ ,\(] ]] || fail "Depends lacks $needed: $depends"
done

step "the files"
dpkg-deb -c "$deb" | awk '{ print $6 ($7 == "->" ? " -> " $8 : "") }' | sed 's|^\./|/|' \
    >"$work/contents.txt"
id=$(grep -o -m1 '<id>[^<]*</id>' "$build"/resources/linux/*.metainfo.xml | sed 's/<[^>]*>//g')
expected=(
    /usr/lib/lumora/Lumora /usr/lib/lumora/lumora-db /usr/lib/lumora/system-install
    "/usr/bin/lumora -> ../lib/lumora/Lumora"
    /usr/share/lumora/tcm.sqlite
    "/usr/share/applications/$id.desktop" "/usr/share/metainfo/$id.metainfo.xml"
    /usr/share/doc/lumora/copyright /usr/share/doc/lumora/changelog.gz
    /usr/share/man/man1/lumora.1.gz
)
for size in 16 24 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for path in "${expected[@]}"; do
    grep -qxF "$path" "$work/contents.txt" || fail "the package lacks $path"
done
grep -q '^/usr/share/lumora/formulas/.*\.json$' "$work/contents.txt" || fail "no formulas/*.json"
outside=$(grep -v -e '^/$' -e '^/usr/' "$work/contents.txt" || true)
[[ -z "$outside" ]] || fail "files outside /usr: $outside"
for portable in README.txt uninstall.sh; do
    ! grep -q "/$portable\$" "$work/contents.txt" || fail "$portable belongs to the portable folder"
done

step "unpacked into a scratch root"
root="$work/root"
dpkg -x "$deb" "$root"
head -n1 "$root/usr/share/doc/lumora/copyright" | grep -q '^Format: .*copyright-format/1.0/' ||
    fail "copyright is not in the machine-readable format"
# gzip -9n: no file name and no time stamp in the header, the best compression flag.
header=$(od -An -tx1 -N10 "$root/usr/share/doc/lumora/changelog.gz" | tr -d ' \n')
[[ "${header:6:10}" == 0000000000 && "${header:16:2}" == 02 ]] ||
    fail "changelog.gz is not compressed with gzip -9n (header $header)"
zcat "$root/usr/share/doc/lumora/changelog.gz" | head -n1 | grep -q "^lumora ($version) " ||
    fail "the changelog does not start with this version"
entry="$root/usr/share/applications/$id.desktop"
validate_desktop_files "$entry" "$root/usr/share/metainfo/$id.metainfo.xml"
mapfile -d '' command < <(python3 "$src/tests/package/desktop_exec.py" "$entry")
[[ "${command[*]}" == lumora ]] || fail "Exec should be the bare lumora command: ${command[*]}"
! grep -q '^Exec=.*%' "$entry" || fail "Exec has a field code"

step "lumora --version"
[[ "$("$root/usr/bin/lumora" --version)" == "Lumora $version" ]] || fail "--version"

step "lumora KEYWORD: a per-user copy, nothing written under /usr"
home="$work/home"
runtime="$work/runtime"
mkdir -p "$home" "$runtime"
chmod 700 "$runtime"
touch "$work/before"
sleep 1
env -u XDG_DATA_HOME HOME="$home" XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen \
    "$root/usr/bin/lumora" --scope herb 桂枝 >"$work/lumora.log" 2>&1 &
pid=$!
copy="$home/.local/share/lumora/tcm.sqlite"
for _ in $(seq 1 120); do
    [[ -f "$copy" ]] && [[ "$(sqlite3 "$copy" "select keyword || '|' || scope from search_history" 2>/dev/null)" == "桂枝|2" ]] && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/lumora.log"; fail "lumora ended"; }
    sleep 0.5
done
[[ "$(sqlite3 "$copy" "select keyword || '|' || scope from search_history")" == "桂枝|2" ]] ||
    fail "the search was not recorded in $copy"
[[ "$(sqlite3 "$copy" "select value from meta where key = 'copied_from_bundled'")" == "$version" ]] ||
    fail "the copy does not say it came from the bundled $version"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""
written=$(find "$root" -newer "$work/before" -print)
[[ -z "$written" ]] || fail "written under the installed root: $written"

step "lintian"
# Exit status 0: no error (warnings are listed, not fatal).
if ! lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1; then
    cat "$work/lintian.log"
    fail "lintian reports errors"
fi
cat "$work/lintian.log"
echo "PASS"
