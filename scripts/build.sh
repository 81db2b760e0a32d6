#!/usr/bin/env bash
# build.sh DIR [cmake options...]: configures and builds the project into DIR
# (JOBS sets the number of parallel jobs; all cores by default).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
cmake -S "$top" -B "$dir" "$@" >/dev/null
cmake --build "$dir" -j "${JOBS:-$(nproc)}"
