#!/usr/bin/env bash
# Builds the game and starts it; any arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target stiltcar
# Until the menus exist, a plain start goes straight to the level stored as "level_number".
[ $# -gt 0 ] || set -- --scene GamePlay
exec build/stiltcar "$@"
