#!/usr/bin/env bash
# Installs what is missing, builds, and runs every program that has a sample under samples/:
# each sample folder is copied to build/demo/<name>, the program runs there with the sample's
# answers on standard input, and its console output and the files it wrote are shown.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/setup.sh
bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
ran=0
for sample in samples/*/; do
    name=$(basename "$sample")
    program=$(cat "$sample/program")
    [ -x "build/release/bin/$program" ] || continue
    work=build/demo/$name
    rm -rf "$work" && mkdir -p "$work"
    cp -r "$sample/files/." "$work/" 2>/dev/null || true
    echo "===== $name: $program < answers"
    (cd "$work" && "$top/build/release/bin/$program" < "$top/$sample/answers")
    echo
    for f in $(cat "$sample/shows" 2>/dev/null); do
        echo "----- $name: $f"
        cat "$work/$f"
    done
    ran=$((ran + 1))
done
if [ "$ran" -eq 0 ]; then
    echo "Built the project; no program with a sample exists yet."
fi
