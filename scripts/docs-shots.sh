#!/bin/sh
# Takes the README's pictures of the gameplay scene on a virtual display (scripts/with-xvfb.sh):
# every level at its start and while driving raised, and every dialog, at 640 × 360 into docs/.
#
#     scripts/docs-shots.sh [BUILD_DIR]     # default build; OUT=DIR writes them elsewhere
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
game=${GAME:-${1:-$here/build}/stiltcar}
out=${OUT:-$here/docs}
[ -x "$game" ] || { echo "docs-shots.sh: $game is not built" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/settings.json" <<EOF2
{ "applicationId": "com.stiltcar.game", "displayName": "Stiltcar", "version": "0.1.0", "targetFrameRate": 60,
  "fixedTimestep": 0.02, "assets": "$here/assets", "buildList": "scenes/build-list.json",
  "window": {"width": 640, "height": 360} }
EOF2
run() { # NAME: plays $work/NAME.play
    mkdir -p "$work/$1.data"
    "$here/scripts/with-xvfb.sh" "$game" --config "$work/settings.json" --data-dir "$work/$1.data" \
        --script "$work/$1.play" >"$work/$1.out" 2>&1 || { echo "docs-shots.sh: $1 failed:" >&2; tail -n 3 "$work/$1.out" >&2; exit 1; }
}
for n in 0 1 2 3 4 5 6 7; do
    cat >"$work/level$n.play" <<EOF2
setting int level_number $n
load GamePlay
frames 2
click PlayButton
click StartButton
frames 20
screenshot $out/level$n-start.png
frames 1
key tap LeftShift
wait 2
press Throttle
wait 3
screenshot $out/level$n-drive.png
frames 1
EOF2
    run "level$n"
done
# Level 1's nitro burning on the highway, and its offer once the count runs out.
cat >"$work/nitro.play" <<EOF2
setting int level_number 1
setting int Stars 12
load GamePlay
frames 2
click PlayButton
click StartButton
frames 20
key down Up
wait 0.6
key down N
wait 0.5
screenshot $out/level1-nitro.png
frames 1
until active GetMoreNitros true within 4
key up N
key up Up
frames 3
screenshot $out/dialog-nitro.png
frames 1
EOF2
run nitro
# The dialogs: the briefing and the mission, then each result opened as the game opens it.
cat >"$work/dialogs.play" <<EOF2
setting int level_number 0
load GamePlay
frames 3
screenshot $out/dialog-how-to-drive.png
frames 1
click PlayButton
frames 3
screenshot $out/dialog-mission.png
frames 1
click StartButton
frames 10
key tap Escape
frames 3
screenshot $out/dialog-pause.png
frames 1
EOF2
run dialogs
for d in Success Failed GameOver; do
    cat >"$work/$d.play" <<EOF2
setting int level_number 0
load GamePlay
frames 2
click PlayButton
click StartButton
frames 10
call "Main Camera" PanelsHandler_GGegone.Dia_$d
frames 150
screenshot $out/dialog-$(echo $d | tr 'A-Z' 'a-z').png
frames 1
EOF2
    run "$d"
done
cat >"$work/timeup.play" <<EOF2
setting int level_number 0
load GamePlay
frames 2
click PlayButton
click StartButton
frames 30
place car1 -3 0.6 -120
until active TimesUpDialog true within 80
frames 150
screenshot $out/dialog-time-up.png
frames 1
EOF2
run timeup
echo "pictures in $out"
