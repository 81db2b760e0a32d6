#!/usr/bin/env python3
"""Gathers each fuzz target's seed corpus from the program cases and samples of the repository.

Usage: seeds.py TOP OUT. Writes OUT/<target>/<hash> files, one per distinct seed.
"""
import hashlib
import pathlib
import sys

# The files that each target reads, by name; every one of them is a seed as it stands.
POINT_FILES = ("*.dat",)
TARGET_FILES = {
    "fuzz_read_layout": POINT_FILES + ("*.par",),
    "fuzz_point_record": POINT_FILES,
    "fuzz_free_format": POINT_FILES + ("*.par", "stdin"),
    "fuzz_station_record": ("origin.dat",),
    "fuzz_plot_record": ("*.vkm", "trazen1.dat", "trazen2.dat"),
    "fuzz_scan_metafile": ("*.vkm",),
}
FOLDERS = ("tests", "samples", "viewer/samples")
SEED_LIMIT = 1 << 16  # longer files would only slow every run of the corpus


def sources(top, patterns):
    for folder in FOLDERS:
        for pattern in patterns:
            for path in sorted((top / folder).rglob(pattern)):
                if path.is_file() and path.stat().st_size <= SEED_LIMIT:
                    yield path.read_bytes()


def number_seeds(top):
    """Each number text of the point files, behind a first byte choosing blanks and decimals."""
    tokens = set()
    for data in sources(top, POINT_FILES):
        for line in data.splitlines()[:20]:
            tokens.update(line.split())
            if len(line) >= 37:
                tokens.update(line[i:j] for i, j in ((0, 7), (7, 17), (17, 27), (27, 37)))
    # Every tenth token is enough to start from: the fuzzer makes the others.
    for index, token in enumerate(sorted(tokens)[::10]):
        yield bytes([index % 16]) + token


def write(out, target, seeds):
    folder = out / target
    folder.mkdir(parents=True, exist_ok=True)
    for seed in seeds:
        (folder / hashlib.sha1(seed).hexdigest()).write_bytes(seed)


def main():
    top, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    for target, patterns in TARGET_FILES.items():
        write(out, target, sources(top, patterns))
    write(out, "fuzz_number_text", number_seeds(top))


if __name__ == "__main__":
    main()
