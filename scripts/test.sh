#!/usr/bin/env bash
# Installs what is missing, checks the C++ formatting, builds twice (warnings as errors; address
# and undefined-behaviour sanitizers) and runs every test in both builds, then the fuzz smoke:
# every fuzz target for about a minute in all and the real programs on a few hundred mutated
# inputs. Exits non-zero on any failure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/setup.sh
jobs=${JOBS:-$(nproc)}

# Every C++ file in the style of .clang-format.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z '*.cpp' '*.h'
else
    find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0
fi | xargs -0 clang-format --dry-run --Werror

bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWARNINGS_AS_ERRORS=ON
(cd build/release && ctest --output-on-failure --no-tests=error -j "$jobs")

bash scripts/build.sh build/sanitize -DCMAKE_BUILD_TYPE=Debug -DWARNINGS_AS_ERRORS=ON \
    -DSANITIZE=ON -DBUILD_BENCHMARKS=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build/sanitize && ctest --output-on-failure --no-tests=error -j "$jobs")

bash scripts/fuzz.sh 60
