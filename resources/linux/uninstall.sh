#!/bin/sh
# Removes Lumora: the desktop entry, icons, metainfo and launcher listed in desktop-files.txt,
# then the program files of this folder. The database (favourites, search history) and the
# logs stay unless --purge is given.
#
# usage: uninstall.sh [--purge]
set -eu
dir=$(cd "$(dirname "$0")" && pwd -P)
purge=no
case "${1:-}" in
    "") ;;
    --purge) purge=yes ;;
    *) echo "usage: $0 [--purge]" >&2; exit 2 ;;
esac

if [ -f "$dir/desktop-files.txt" ]; then
    while IFS= read -r file; do
        [ -n "$file" ] || continue
        if [ "${file##*/}" = lumora ]; then
            # Only our own link: someone else's lumora on PATH is not ours to remove.
            [ -L "$file" ] && [ "$(readlink -f "$file")" = "$dir/Lumora" ] && rm -f "$file"
        else
            rm -f "$file"
        fi
    done <"$dir/desktop-files.txt"
    if command -v update-desktop-database >/dev/null 2>&1; then
        update-desktop-database -q "${XDG_DATA_HOME:-$HOME/.local/share}/applications" || true
    fi
fi

rm -f "$dir/Lumora" "$dir/lumora-db" "$dir/README.txt" "$dir/desktop-files.txt"
rm -rf "$dir/formulas"
if [ "$purge" = yes ]; then
    rm -rf "$dir/logs"
    rm -f "$dir/tcm.sqlite" "$dir/tcm.sqlite-journal" "$dir/tcm.sqlite-wal" "$dir/tcm.sqlite-shm"
fi
rm -f "$dir/uninstall.sh"
if rmdir "$dir" 2>/dev/null; then
    echo "Lumora is removed."
else
    echo "Lumora is removed; $dir keeps your database and logs (remove them with --purge)."
fi
