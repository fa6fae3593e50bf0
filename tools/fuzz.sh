#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build: first each seed corpus is replayed input by input,
# then the targets fuzz in parallel (FUZZ_JOBS at a time, default: the cores) so that all of
# them together take about the total budget in seconds (default 120). Any crash, hang, leak or
# sanitizer report fails the run.
#   tools/fuzz.sh <fuzz build folder> [total seconds]
set -euo pipefail
build=$(cd "$1" && pwd)
budget=${2:-120}
jobs=${FUZZ_JOBS:-$(nproc)}
list="$build/fuzz-targets.txt"
[ -f "$list" ] || { echo "no fuzz targets"; exit 0; }
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0
export QT_QPA_PLATFORM=offscreen

targets=$(grep -c . "$list")
[ "$targets" -gt 0 ] || { echo "no fuzz targets"; exit 0; }
# Each target's share of the budget: the targets run in waves of $jobs.
waves=$(( (targets + jobs - 1) / jobs ))
seconds=$(( budget / waves ))
[ "$seconds" -ge 10 ] || seconds=10
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A unit slower than the timeout fails the run: it is set well above what any input needs (a
# few seconds for the longest) so that a busy machine's scheduling alone never trips it.
# Replays the seeds, then fuzzes a copy of them with inputs up to the target's longest (from
# the list; 64 KiB when it names none) for what is left of its share, so that long seeds do
# not lengthen the run; writes the log and, on failure, the crashing input beside it. Prints
# nothing on success.
fuzz_one() {
    local name=$1 seeds=$2 maxlen=${3:-65536} dir="$work/$1" started=$SECONDS
    mkdir -p "$dir/corpus" "$dir/artifacts"
    local opts=(-timeout=25 -rss_limit_mb=4096 "-max_len=$maxlen" -print_final_stats=0
                "-artifact_prefix=$dir/artifacts/")
    if [ -d "$seeds" ] && [ -n "$(ls -A "$seeds")" ]; then
        cp -r "$seeds"/. "$dir/corpus"/
        if ! (cd "$dir" && find "$seeds" -type f -print0 | xargs -0 "$build/$name" "${opts[@]}" \
                >"$dir/replay.log" 2>&1); then
            echo "fuzz: $name FAILED on a seed input"; tail -n 60 "$dir/replay.log"; return 1
        fi
    fi
    local left=$(( seconds - (SECONDS - started) ))
    [ "$left" -ge 1 ] || left=1
    if ! (cd "$dir" && "$build/$name" "${opts[@]}" -max_total_time="$left" "$dir/corpus" \
            >"$dir/fuzz.log" 2>&1); then
        echo "fuzz: $name FAILED"; tail -n 60 "$dir/fuzz.log"; ls "$dir/artifacts"; return 1
    fi
}
export -f fuzz_one
export build work seconds

echo "fuzz: $targets targets, ${seconds}s each, $jobs at a time (budget ${budget}s)"
status=0
xargs -P "$jobs" -L 1 bash -c 'fuzz_one "$0" "$1" "$2"' < "$list" || status=1
[ $status -eq 0 ] && echo "fuzz: all $targets targets clean"
exit $status
