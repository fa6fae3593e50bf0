#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time over its seed corpus; any crash,
# hang, leak or sanitizer report fails the run.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-60}
list="$build/fuzz-targets.txt"
[ -f "$list" ] || { echo "no fuzz targets"; exit 0; }
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0
export QT_QPA_PLATFORM=offscreen
status=0
while read -r name seeds; do
    work=$(mktemp -d)
    [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/
    echo "fuzz: $name for ${seconds}s"
    if ! (cd "$work" && "$build/$name" -max_total_time="$seconds" -timeout=10 \
            -rss_limit_mb=4096 -max_len=65536 -print_final_stats=0 "$work" >"$work.log" 2>&1); then
        echo "fuzz: $name FAILED"; tail -n 60 "$work.log"; status=1
    fi
    rm -rf "$work" "$work.log"
done < "$list"
exit $status
