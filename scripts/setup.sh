#!/usr/bin/env bash
# Installs, as root on Debian, whatever the build and the tests need and the machine lacks.
set -euo pipefail
# cups-daemon, cups-client and printer-driver-cups-pdf: the printing test's own CUPS server with a
# PDF queue; poppler-utils: pdftoppm, which rasterizes the printed pages for the tests;
# qt6-translations-l10n: Qt's own dialogs in Japanese under the Japanese menus; libcups2-dev: the
# viewer asks CUPS whether a queue takes jobs and how a job handed to it fared.
# xvfb, openbox and metacity: the window tests' own X server and two window managers (metacity
# keeps the GNOME family's rules for dialogs' frames); libxcb1-dev: those tests read the X
# server through libxcb.
packages=(g++ cmake make libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev qt6-translations-l10n fonts-ipafont-gothic libuemf-dev emf2svg librsvg2-bin
          python3 clang-format
          cups-daemon cups-client printer-driver-cups-pdf poppler-utils libcups2-dev
          xvfb openbox metacity libxcb1-dev
          clang-14 libclang-rt-14-dev)  # libFuzzer and its sanitizer runtimes
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # Another apt may hold the package locks for a while (a new machine's unattended upgrades):
    # apt-get install waits for the dpkg lock by itself; apt-get update does not wait for the
    # lists lock, so it is tried again every few seconds while that lock is what stops it.
    wait=600
    for ((waited = 0; ; waited += 5)); do
        if out=$(apt-get update -q 2>&1); then
            printf '%s\n' "$out"
            break
        fi
        printf '%s\n' "$out" >&2
        if ! grep -q 'Could not get lock' <<<"$out" || ((waited >= wait)); then
            exit 1
        fi
        echo "waiting for another apt to finish..." >&2
        sleep 5
    done
    apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout="$wait" "${missing[@]}"
fi
