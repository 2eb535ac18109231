#!/bin/sh
# Installs the built game into a scratch prefix and plays it from there: the installed files
# alone must do, with the desktop entry pointing at the installed executable.
set -eu
build=$1
source=$2
prefix=$(mktemp -d)
data=$(mktemp -d)
trap 'rm -rf "$prefix" "$data"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "installed-game: $*" >&2; exit 1; }
[ -x "$prefix/bin/stiltcar" ] || fail "no bin/stiltcar"
[ -f "$prefix/share/stiltcar/build-settings.json" ] || fail "no share/stiltcar/build-settings.json"
[ -f "$prefix/share/icons/hicolor/scalable/apps/stiltcar.svg" ] || fail "no icon"
entry="$prefix/share/applications/stiltcar.desktop"
[ -f "$entry" ] || fail "no desktop entry"
grep -qx "Exec=$prefix/bin/stiltcar" "$entry" || fail "the desktop entry does not start $prefix/bin/stiltcar: $(grep Exec "$entry")"
grep -qx "Icon=stiltcar" "$entry" || fail "the desktop entry names no icon"
[ ! -e "$prefix/share/stiltcar/render-test" ] || fail "test assets were installed"

# Moved somewhere else, the installed tree still plays: nothing points back at the build.
mv "$prefix" "$prefix.moved"
prefix="$prefix.moved"
trap 'rm -rf "$prefix" "$data"' EXIT
printf 'frames 3\nexpect log "assets in %s/share/stiltcar"\n' "$prefix" > "$data/run.play"
"$prefix/bin/stiltcar" --headless --data-dir "$data" --level 1 --log "$data/game.log" --script "$data/run.play" ||
  fail "the installed game did not play: $(tail -3 "$data/game.log")"
if grep -q "$source" "$data/game.log"; then fail "the installed game read from the source tree: $(grep "$source" "$data/game.log" | head -1)"; fi
