#!/usr/bin/env bash
# Installs what is missing, builds the application without sanitizers and starts it. Every
# argument goes to the application, for example: bash tools/run.sh -c my.cfg -e
# The application runs in the caller's working directory (its fixed-name files go there).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The platform plugins show the windows; the Japanese font shows the built-in translation.
"$root/tools/deps.sh" qt6-qpa-plugins fonts-ipafont-gothic
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$root/build-release" --target plomvexard
exec "$root/build-release/app/plomvexard" "$@"
