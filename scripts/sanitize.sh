#!/usr/bin/env bash
# Builds everything with clang, AddressSanitizer and UndefinedBehaviorSanitizer (with
# float-cast-overflow, which GCC lacks) in build-asan, runs every test there, then fuzzes each
# reader for a share of STILTCAR_FUZZ_SECONDS (default 60 in all). Non-zero on any failure or
# finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${STILTCAR_ASAN_BUILD:-build-asan}
jobs=${STILTCAR_JOBS:-$(nproc)}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DSTILTCAR_ASAN=ON -DSTILTCAR_UBSAN=ON -DSTILTCAR_FUZZ=ON -DSTILTCAR_WERROR=OFF -DSTILTCAR_BENCHMARKS=OFF \
    ${STILTCAR_CMAKE_ARGS:-}
fi
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

targets=(tests/fuzz/*.cpp)
share=$(( ${STILTCAR_FUZZ_SECONDS:-60} / ${#targets[@]} ))
[ "$share" -ge 1 ] || share=1
for t in "${targets[@]}"; do
  name=$(basename "$t" .cpp)
  log="$build/fuzz-$name.log"
  if ! STILTCAR_ASAN_BUILD=$build scripts/fuzz.sh "$name" "$share" > "$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "sanitize: fuzzing $name found a fault (the input is in $build/findings)" >&2
    exit 1
  fi
  echo "fuzz $name: $(grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE)' "$log" | tail -n 1)"
done
