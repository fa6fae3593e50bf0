#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs every test, then runs each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
jobs=$(nproc)

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLOMVEXARD_SANITIZE=ON
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs"

if [ -f fuzz/CMakeLists.txt ] && command -v clang++ >/dev/null; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DPLOMVEXARD_FUZZ=ON -DPLOMVEXARD_BENCH=OFF -DBUILD_TESTING=OFF
    cmake --build build-fuzz -j "$jobs" --target fuzz_targets
    tools/fuzz.sh build-fuzz "${FUZZ_SECONDS:-60}"
fi
