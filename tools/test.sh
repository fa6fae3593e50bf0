#!/usr/bin/env bash
# Installs what is missing, checks the formatting (clang-format 14), builds everything with
# AddressSanitizer and UndefinedBehaviorSanitizer (warnings are errors), runs every test, then
# runs the fuzz targets in parallel within one total time budget (FUZZ_SECONDS, default 120).
set -euo pipefail
cd "$(dirname "$0")/.."
# The Japanese font: the window tests measure the translated texts in the font users see.
tools/deps.sh fonts-ipafont-gothic
jobs=$(nproc)

# Formatting first: it takes seconds and needs the git checkout.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    tools/format-check.sh
fi

# Sanitizer reports need line tables, not full debug information; -O1 is what the sanitizers
# are tuned for, and the test programs themselves are mostly glue, built without optimisation.
# Together they halve the build, which is most of CI's time.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLOMVEXARD_SANITIZE=ON \
    -DPLOMVEXARD_WERROR=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
    -DPLOMVEXARD_TEST_FLAGS=-O0
# One job more than the cores keeps them busy while another job reads or writes.
cmake --build build-test -j "$((jobs + 1))"
ctest --test-dir build-test --output-on-failure -j "$jobs"

if [ -f fuzz/CMakeLists.txt ] && command -v clang++ >/dev/null; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DPLOMVEXARD_FUZZ=ON -DPLOMVEXARD_BENCH=OFF -DBUILD_TESTING=OFF -DPLOMVEXARD_WERROR=ON \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG"
    cmake --build build-fuzz -j "$((jobs + 1))" --target fuzz_targets
    tools/fuzz.sh build-fuzz "${FUZZ_SECONDS:-120}"
fi
