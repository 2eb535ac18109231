#!/usr/bin/env bash
# Fuzzes one reader: scripts/fuzz.sh NAME SECONDS [libFuzzer options...]
# NAME is a target under tests/fuzz (build_settings, build_list, resources, scene, template,
# play_script, settings_file, xml, cipher; "list" prints them). Builds with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan, starts from the seed corpus in tests/fuzz/NAME and
# keeps what it finds in build-asan/corpus/NAME; a crashing input is written to
# build-asan/findings/ and the script exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = list ] || [ $# -lt 2 ]; then
  [ "${1:-}" = list ] || echo "usage: scripts/fuzz.sh NAME SECONDS [libFuzzer options...]" >&2
  for f in tests/fuzz/*.cpp; do basename "$f" .cpp; done
  [ "${1:-}" = list ]; exit
fi
name=$1 seconds=$2
shift 2
[ -f "tests/fuzz/$name.cpp" ] || { echo "fuzz: no target tests/fuzz/$name.cpp" >&2; exit 2; }

build=${STILTCAR_ASAN_BUILD:-build-asan}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DSTILTCAR_ASAN=ON -DSTILTCAR_UBSAN=ON -DSTILTCAR_FUZZ=ON -DSTILTCAR_WERROR=OFF -DSTILTCAR_BENCHMARKS=OFF \
    ${STILTCAR_CMAKE_ARGS:-}
fi
cmake --build "$build" -j "${STILTCAR_JOBS:-$(nproc)}" --target "fuzz_$name"

# The file under test lives in memory where it can: the settings file syncs every write.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
corpus="$build/corpus/$name" findings="$build/findings"
mkdir -p "$corpus" "$findings"
# The file readers are slow to start on a first input that is huge; 64 KB is plenty for ours.
exec "$build/fuzz_$name" "$corpus" "tests/fuzz/$name" -max_total_time="$seconds" -max_len=65536 \
  -artifact_prefix="$findings/$name-" -print_final_stats=1 "$@"
