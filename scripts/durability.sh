#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while it stores progress, again and again, and
# checks after each kill that the settings file passes SQLite's full integrity check and holds
# the last value the game said it had stored, or the one it was storing.
#   scripts/durability.sh [GAME] [RUNS]     (defaults: build/stiltcar, 30)
set -euo pipefail
game=${1:-build/stiltcar}
runs=${2:-30}
command -v sqlite3 > /dev/null || { echo "durability: needs the sqlite3 tool" >&2; exit 2; }
[ -x "$game" ] || { echo "durability: no game at $game" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data" script="$work/store.play" file="$work/data/settings.sqlite"
mkdir -p "$data"

# Each value is written, a frame runs (the write is on disk when it returns), then printed:
# a printed value is one the game has acknowledged.
for i in $(seq 1 3000); do
  printf 'setting int Progress %d\nframes 1\nprint setting Progress\n' "$i"
done > "$script"

previous=""
for run in $(seq 1 "$runs"); do
  out="$work/out-$run.txt"
  "$game" --headless --data-dir "$data" --script "$script" > "$out" 2> "$work/err-$run.txt" &
  pid=$!
  # From before the file is opened to well into the writes.
  sleep "$(awk -v s="$RANDOM" 'BEGIN { srand(s); printf "%.3f", 0.05 + rand() * 1.5 }')"
  kill -KILL "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true

  acked=$(awk -F': ' 'END { if (NR) print $NF }' "$out")
  if [ ! -f "$file" ]; then
    [ -z "$acked" ] || { echo "durability: run $run: $acked was acknowledged but there is no file" >&2; exit 1; }
    continue
  fi
  check=$(sqlite3 "$file" "PRAGMA integrity_check" 2>&1 || true)
  [ "$check" = ok ] || { echo "durability: run $run: the file fails the integrity check: $check" >&2; exit 1; }
  # A kill between creating the file and its table leaves no table yet: nothing stored.
  stored=$(sqlite3 "$file" "SELECT value FROM settings WHERE key = 'Progress'" 2> /dev/null || true)
  if [ -n "$acked" ]; then
    ok="$acked $((acked + 1))"
  else
    ok="$previous 1" # killed before the first acknowledgement
  fi
  case " $ok " in
    *" $stored "*) ;;
    *) echo "durability: run $run: the file holds '$stored', expected one of: $ok" >&2; exit 1 ;;
  esac
  echo "run $run: acknowledged ${acked:-nothing}, stored ${stored:-nothing}"
  previous=$stored
done
echo "durability: $runs kills, every file whole and up to date"
