#!/bin/sh
# Draws docs/architecture.svg from the build's target graph; with --check, fails instead when
# the committed picture no longer matches the build.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A configure of its own, so that an existing build directory is left alone.
cmake -S "$root" -B "$work/build" -G Ninja -DSTILTCAR_BENCHMARKS=OFF --graphviz="$work/targets.dot" >"$work/cmake.log" 2>&1 ||
  { cat "$work/cmake.log" >&2; exit 1; }
python3 "$root/scripts/architecture-figure.py" "$work/targets.dot" "$work/architecture.svg"
if [ "${1:-}" = "--check" ]; then
  if ! cmp -s "$work/architecture.svg" "$root/docs/architecture.svg"; then
    echo "docs/architecture.svg does not match the build's libraries and links any more:" >&2
    echo "run scripts/architecture-figure.sh and commit the new picture" >&2
    exit 1
  fi
  echo "docs/architecture.svg matches the build"
else
  cp "$work/architecture.svg" "$root/docs/architecture.svg"
  echo "wrote docs/architecture.svg"
fi
