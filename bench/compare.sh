#!/usr/bin/env bash
# bench/compare.sh: every program timed as a user runs it (its own process, answers on standard
# input, files on disk) beside the tool a user would run instead, on the same data.
#
# Prints one line per pair: records per second of each, and how many times faster or slower ours
# is (median of REPEATS runs each); then the peak resident size of each program for inputs of
# each size in MEMORY_RECORDS.
#
# Settings (environment): BUILD (build folder, default build/release, built first unless
# SKIP_BUILD=1), RECORDS (default 1000000), REPEATS (default 5), MEMORY_RECORDS (default
# "1000000 10000000"), TMPDIR (scratch space: the 10 million station file alone is 2.5 GB).
#
# The two PROJ pairs need the Debian package proj-bin (`apt-get install -y proj-bin`), which only
# this script uses; without it they show our figures alone and say so.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$top/build/release}
records=${RECORDS:-1000000}
repeats=${REPEATS:-5}
memory_records=${MEMORY_RECORDS:-"1000000 10000000"}

if [ "${SKIP_BUILD:-0}" != 1 ]; then
    bash "$top/scripts/build.sh" "$build" >&2  # its progress lines are not figures
fi
bin=$build/bin
for program in trazen selmora tarvek bench_generate_inputs bench_measure; do
    if [ ! -x "$bin/$program" ]; then
        echo "compare.sh: $bin/$program is missing; build the project first" >&2
        exit 1
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/compare.XXXXXX")
trap 'rm -rf "$work"' EXIT

generate() {  # KIND COUNT FILE
    "$bin/bench_generate_inputs" "$1" "$2" "$3"
}

# Prints "median-seconds peak-KiB" of COMMAND run in DIR with standard input from STDIN.
measure() {  # DIR STDIN RUNS COMMAND...
    local dir=$1 stdin=$2 runs=$3
    shift 3
    "$bin/bench_measure" "$dir" "$stdin" "$dir/stdout.txt" "$runs" "$@"
}

# Working folders of the programs, each with its parameter file, answers and input.
make_trazen() {  # DIR PARAMETERS ANSWERS KIND COUNT
    mkdir -p "$1/input"
    printf '%b' "$2" >"$1/input/trazen.par"
    printf '%b' "$3" >"$1/answers"
    generate "$4" "$5" "$1/trazen1.dat"
}
make_selmora() {  # DIR COUNT
    mkdir -p "$1/input"
    # Factors 1, a void value no record holds, every ordinal, no window: every record is copied.
    printf 'BENCH\r\n1.0 1.0 -999.0\r\n0 0 0 1\r\nAREA\r\n0 0 0 0 0\r\n' >"$1/input/selmora.par"
    printf '0\n\n' >"$1/answers"
    generate plane "$2" "$1/selmora1.dat"
}
make_tarvek() {  # DIR COUNT
    mkdir -p "$1/input"
    # Bouguer anomalies, no listing, a window holding every generated station, projected output.
    printf 'BENCH\r\nBENCH\r\nBENCH\r\n2.67 0 0 0\r\n3500 13850 3700 14100 3600 13950\r\n' \
        >"$1/input/tarvek.par"
    printf '\n0\n\n' >"$1/answers"
    generate stations "$2" "$1/origin.dat"
}

# Answers of trazen: the opening pause, input code, geodetic system, output code, datum shift,
# closing pause.
GEO_TO_PLANE_PAR='BENCH\r\nBENCH\r\n0 0 0\r\n9000 18000 3600 13950\r\n'
GEO_TO_PLANE_ANSWERS='\n3\n1\n0\n0\n\n'
PLANE_TO_PLANE_PAR='BENCH\r\nBENCH\r\n0 0 0\r\n3600 13950 3530 14000\r\n'
PLANE_TO_PLANE_ANSWERS='\n0\n1\n0\n0\n\n'
GEO_ONLY_PAR='BENCH\r\nBENCH\r\n0 0 0\r\n9000 18000 9000 18000\r\n'
GEO_ONLY_ANSWERS='\n3\n1\n3\n0\n\n'
# The same projections in PROJ's terms: transverse Mercator, scale 0.9999, no false easting,
# origins 36 N 139 50 E and 35 30 N 140 E, WGS84.
TM_A='+proj=tmerc +lat_0=36 +lon_0=139.83333333333333 +k=0.9999 +x_0=0 +y_0=0 +ellps=WGS84'
TM_B='+proj=tmerc +lat_0=35.5 +lon_0=140 +k=0.9999 +x_0=0 +y_0=0 +ellps=WGS84'

rate() {  # SECONDS: records per second
    awk -v n="$records" -v s="$1" 'BEGIN { printf "%d", n / s }'
}
compare_line() {  # NAME PEER OURS-SECONDS PEER-SECONDS
    awk -v name="$1" -v peer="$2" -v ours="$3" -v theirs="$4" -v n="$records" 'BEGIN {
        ratio = theirs / ours
        verdict = ratio >= 1 ? sprintf("%6.2fx faster", ratio) : sprintf("%6.2fx slower", 1 / ratio)
        printf "%-32s %11d/s   %-6s %11d/s   ours %s\n", name, n / ours, peer, n / theirs, verdict
    }'
}

echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "Build: $build ($(grep -m1 '^CMAKE_BUILD_TYPE' "$build/CMakeCache.txt" 2>/dev/null | cut -d= -f2))"
echo "Records: $records, median of $repeats runs, wall-clock time of the whole process"
echo

have_proj=1
if ! command -v proj >/dev/null || ! command -v cs2cs >/dev/null; then
    have_proj=0
fi

# trazen beside a PROJ tool given the same points as plain text.
trazen_beside_proj() {  # NAME FOLDER PARAMETERS ANSWERS KIND PEER-KIND PEER-COMMAND...
    local name=$1 d=$work/$2 peer_kind=$6 ours peer
    make_trazen "$d" "$3" "$4" "$5" "$records"
    read -r ours _ < <(measure "$d" "$d/answers" "$repeats" "$bin/trazen")
    shift 6
    if [ $have_proj = 1 ]; then
        generate "$peer_kind" "$records" "$d/points.txt"
        read -r peer _ < <(measure "$d" "$d/points.txt" "$repeats" "$@")
        compare_line "$name" "$1" "$ours" "$peer"
    else
        printf '%-32s %11d/s   %s: not installed\n' "$name" "$(rate "$ours")" "$1"
    fi
}
# shellcheck disable=SC2086
trazen_beside_proj "trazen geographic -> plane" geo_to_plane "$GEO_TO_PLANE_PAR" \
    "$GEO_TO_PLANE_ANSWERS" geographic geographic-lonlat proj $TM_A -f '%.1f'
# shellcheck disable=SC2086
trazen_beside_proj "trazen plane -> plane" plane_to_plane "$PLANE_TO_PLANE_PAR" \
    "$PLANE_TO_PLANE_ANSWERS" plane plane-xy cs2cs $TM_A +to $TM_B -f '%.1f'

# trazen code 3 -> code 3, no projection: the cost of reading and writing records alone.
d=$work/geo_only
make_trazen "$d" "$GEO_ONLY_PAR" "$GEO_ONLY_ANSWERS" geographic "$records"
read -r ours _ < <(measure "$d" "$d/answers" "$repeats" "$bin/trazen")
read -r peer _ < <(measure "$d" "$d/trazen1.dat" "$repeats" cat)
compare_line "trazen code 3 -> code 3" cat "$ours" "$peer"

# selmora copying every record beside cat of the same file.
d=$work/selmora
make_selmora "$d" "$records"
read -r ours _ < <(measure "$d" "$d/answers" "$repeats" "$bin/selmora")
read -r peer _ < <(measure "$d" "$d/selmora1.dat" "$repeats" cat)
compare_line "selmora copy-all" cat "$ours" "$peer"

# tarvek without the listing beside cat of the same station file.
d=$work/tarvek
make_tarvek "$d" "$records"
read -r ours _ < <(measure "$d" "$d/answers" "$repeats" "$bin/tarvek")
read -r peer _ < <(measure "$d" "$d/origin.dat" "$repeats" cat)
compare_line "tarvek LIST 0" cat "$ours" "$peer"

# The viewer's scan pass (bench_scan_file: the scan routine of quandel in a process of its own)
# beside wc -l of the same metafile.
if [ -x "$bin/bench_scan_file" ]; then
    d=$work/viewer
    mkdir -p "$d"
    generate metafile "$records" "$d/plot.vkm"
    : >"$d/empty"
    read -r ours _ < <(measure "$d" "$d/empty" "$repeats" "$bin/bench_scan_file" plot.vkm)
    read -r peer _ < <(measure "$d" "$d/empty" "$repeats" wc -l plot.vkm)
    compare_line "viewer scan (bench_scan_file)" "wc -l" "$ours" "$peer"
else
    echo "viewer scan: bench_scan_file not built (configured without the viewer)"
fi
rm -rf "${work:?}"/*

if [ $have_proj = 0 ]; then
    echo
    echo "proj and cs2cs are missing: apt-get install -y proj-bin (a benchmark-only dependency)"
fi

echo
echo "Peak resident size (KiB), one run each:"
printf '%-22s' "input records"
for n in $memory_records; do printf '%14s' "$n"; done
echo
memory_line() {  # NAME MAKE-FUNCTION COMMAND...
    local name=$1 make=$2
    shift 2
    printf '%-22s' "$name"
    for n in $memory_records; do
        local d=$work/memory
        rm -rf "$d"
        "$make" "$d" "$n"
        local kib
        read -r _ kib < <(measure "$d" "$d/answers" 1 "$@")
        printf '%14s' "$kib"
        rm -rf "$d"
    done
    echo
}
make_trazen_plane() { make_trazen "$1" "$PLANE_TO_PLANE_PAR" "$PLANE_TO_PLANE_ANSWERS" plane "$2"; }
make_metafile() {
    mkdir -p "$1"
    : >"$1/answers"
    generate metafile "$2" "$1/plot.vkm"
}
memory_line "trazen plane -> plane" make_trazen_plane "$bin/trazen"
memory_line "selmora copy-all" make_selmora "$bin/selmora"
memory_line "tarvek LIST 0" make_tarvek "$bin/tarvek"
if [ -x "$bin/bench_scan_file" ]; then
    memory_line "viewer scan" make_metafile "$bin/bench_scan_file" plot.vkm
fi
