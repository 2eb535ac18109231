#!/usr/bin/env bash
# Builds the game and starts it; any arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target stiltcar
# A plain start begins at the first scene of the build, as the game ships; --level N or
# --scene NAME go straight there.
exec build/stiltcar "$@"
