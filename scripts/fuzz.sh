#!/usr/bin/env bash
# fuzz.sh [SECONDS]: fuzzes for about SECONDS in all (60 by default) and exits non-zero on any
# finding.
# - Builds the libFuzzer targets with clang into build/fuzz (address and undefined-behaviour
#   sanitizers, only the libraries they read through), gathers their seed corpora from the
#   program cases and samples, replays every kept regression input (fuzz/regressions/<target>/),
#   then runs each target for its share of the time on top of its corpus (build/fuzz/corpus
#   grows from run to run).
# - Meanwhile runs the whole-program driver (fuzz/program_fuzz.py) on the sanitizer build's
#   programs (build/sanitize, built when absent) for PROGRAM_MUTANTS mutants (300), or, when
#   PROGRAM_SECONDS is set, for that long.
# FUZZ_JOBS (1) targets run at once, beside the driver; findings land in <fuzz build>/findings.
# FUZZ_BUILD (build/fuzz) and PROGRAM_BIN (build/sanitize/bin) choose other builds, so that a
# long run can go on while the usual builds change.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
seconds=${1:-60}
jobs=${FUZZ_JOBS:-1}
targets=(fuzz_read_layout fuzz_free_format fuzz_point_record fuzz_station_record
         fuzz_plot_record fuzz_scan_metafile fuzz_number_text)
build=${FUZZ_BUILD:-build/fuzz}
program_bin=${PROGRAM_BIN:-build/sanitize/bin}
findings=$build/findings
mkdir -p "$findings"

CXX=clang++-14 CC=clang-14 bash scripts/build.sh "$build" -DFUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
rm -rf "$build/seeds"
python3 fuzz/seeds.py "$top" "$build/seeds"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0

# Every kept finding still passes.
for target in "${targets[@]}"; do
    regressions=fuzz/regressions/$target
    if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
        "$build/bin/$target" "$regressions"/* >"$findings/$target.regressions.log" 2>&1 ||
            { echo "$target: a kept regression input fails again"; status=1; }
    fi
done

# The real programs on mutated inputs, beside the targets on a core of their own.
if [ ! -x "$program_bin/trazen" ]; then
    bash scripts/build.sh build/sanitize -DCMAKE_BUILD_TYPE=Debug -DWARNINGS_AS_ERRORS=ON \
        -DSANITIZE=ON -DBUILD_BENCHMARKS=OFF
fi
program_args=(--bin "$program_bin" --findings "$findings/programs" --jobs 1
              --seed "${PROGRAM_SEED:-1}")
if [ -n "${PROGRAM_SECONDS:-}" ]; then
    program_args+=(--seconds "$PROGRAM_SECONDS")
else
    program_args+=(--mutants "${PROGRAM_MUTANTS:-300}")
fi
python3 fuzz/program_fuzz.py "${program_args[@]}" >"$findings/programs.log" 2>&1 &
programs=$!

# Each target's share of the time, FUZZ_JOBS of them at once.
share=$(( seconds * jobs / ${#targets[@]} ))
[ "$share" -ge 1 ] || share=1
fuzz_one() {
    local target=$1 corpus=$build/corpus/$1
    mkdir -p "$corpus"
    local dirs=("$corpus" "$build/seeds/$target")
    [ -d "fuzz/regressions/$target" ] && dirs+=("fuzz/regressions/$target")
    if "$build/bin/$target" -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 \
        -max_len=4096 -print_final_stats=1 -artifact_prefix="$findings/$target-" \
        "${dirs[@]}" >"$findings/$target.log" 2>&1; then
        echo "$target: $(grep -E '^stat::number_of_executed_units' "$findings/$target.log" |
            awk '{print $2}') runs, $(grep -E '^#[0-9]+' "$findings/$target.log" |
            tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+'), no finding"
    else
        echo "$target: FINDING, see $findings/$target.log"
        return 1
    fi
}
export -f fuzz_one
export share findings build
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_one {}' || status=1

wait "$programs" || status=1
tail -n 20 "$findings/programs.log"
exit $status
