#!/usr/bin/env bash
# Runs one test executable inside a fresh directory that is also its HOME and TMPDIR.
set -eu
dir=$1; shift
rm -rf "$dir"
mkdir -p "$dir/tmp"
cd "$dir"
export HOME="$dir" TMPDIR="$dir/tmp" XDG_CONFIG_HOME="$dir/.config" XDG_RUNTIME_DIR="$dir/tmp"
exec "$@"
