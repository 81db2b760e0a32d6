#!/usr/bin/env python3
"""Whole-program fuzzing: the real console programs on mutated inputs and answers.

Each mutant starts from a program case (tests/programs/<program>/<case>/: stdin and given/),
changes the answers or one given file in one to three ways (bytes flipped, digits, signs,
exponents, asterisks, slashes, repeats, NUL, character 26, CR, long lines, truncated and empty
files), and runs the program in a scratch folder with a time bound. A mutant fails on:
- a sanitizer report, or a run that the time bound ends;
- an exit status other than 0 or 1, exit 0 after an error line, exit 1 without one;
- an output file that lost lines: the same case with the changed file cut at the last line end
  before the first changed byte is run as well; when that run ends with an error, every file it
  wrote must stand at the start of the same file of the mutant, whose run was the same up to
  that read.

Usage: program_fuzz.py --bin DIR [--mutants N | --seconds S] [--seed N] [--jobs N]
                       [--findings DIR]
Exit status 0 when no mutant failed; failing mutants are kept in the findings folder as case
folders (stdin, given/, and what the run showed).
"""
import argparse
import concurrent.futures
import os
import pathlib
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

TOP = pathlib.Path(__file__).resolve().parent.parent
CASES = TOP / "tests" / "programs"
RUN_SECONDS = 30
SIZE_LIMIT = 1 << 18  # mutants stay small enough for a quick run
ERROR_LINE = re.compile(rb"\*ERR\* [A-Z][A-Z]-\d\d ")  # may follow a pause text
SANITIZER = re.compile(rb"(ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|"
                       rb"SUMMARY: UndefinedBehaviorSanitizer)")
SANITIZER_STATUS = 86
NUMBER = re.compile(rb"[-+]?\d+(\.\d*)?([EeDd][-+]?\d+)?")


# ---- mutations: each takes the bytes and a random source and returns new bytes ----

def _at(data, rng):
    return rng.randrange(len(data) + 1)


def _insert(data, rng, piece):
    i = _at(data, rng)
    return data[:i] + piece + data[i:]


def _number_spans(data):
    return [m.span() for m in NUMBER.finditer(data)]


def flip_byte(data, rng):
    if not data:
        return bytes([rng.randrange(256)])
    i = rng.randrange(len(data))
    value = data[i] ^ (1 << rng.randrange(8)) if rng.random() < 0.5 else rng.randrange(256)
    return data[:i] + bytes([value]) + data[i + 1:]


def change_digit(data, rng):
    digits = [i for i, c in enumerate(data) if 48 <= c <= 57]
    if not digits:
        return _insert(data, rng, b"7")
    i = rng.choice(digits)
    if rng.random() < 0.3:
        return data[:i] + b"9" * rng.randrange(8, 40) + data[i:]
    return data[:i] + bytes([48 + rng.randrange(10)]) + data[i + 1:]


def change_sign(data, rng):
    spans = _number_spans(data)
    if not spans:
        return _insert(data, rng, rng.choice([b"-", b"+"]))
    start, _ = rng.choice(spans)
    if data[start:start + 1] in (b"-", b"+"):
        return data[:start] + rng.choice([b"", b"+", b"-", b"--", b"+-"]) + data[start + 1:]
    return data[:start] + rng.choice([b"-", b"+", b"- ", b"-."]) + data[start:]


def add_exponent(data, rng):
    piece = rng.choice([b"E", b"D", b"Q", b"e+", b"E99", b"E-99", b"D400", b"D-400", b"E39",
                        b"+3", b"-3", b"E+", b"Q-4000000000"])
    spans = _number_spans(data)
    if not spans:
        return _insert(data, rng, piece)
    _, end = rng.choice(spans)
    return data[:end] + piece + data[end:]


def add_asterisk(data, rng):
    return _insert(data, rng, rng.choice([b"*", b"2*", b"3*", b"0*", b"2147483648*", b"*4",
                                          b"2*,", b"9999*"]))


def add_slash(data, rng):
    return _insert(data, rng, rng.choice([b"/", b" /", b",/", b"//"]))


def repeat_piece(data, rng):
    if not data:
        return b"1 2 3 4\r\n" * rng.randrange(1, 50)
    lines = data.splitlines(keepends=True)
    i = rng.randrange(len(lines))
    count = rng.choice([2, 3, 10, 100, 1000])
    return b"".join(lines[:i] + [lines[i]] * count + lines[i:])


def add_nul(data, rng):
    return _insert(data, rng, b"\0")


def add_end_of_data(data, rng):
    return _insert(data, rng, b"\x1a")


def change_line_end(data, rng):
    ends = [i for i, c in enumerate(data) if c == 10]
    choice = rng.randrange(3)
    if choice == 0 or not ends:
        return _insert(data, rng, b"\r")
    i = rng.choice(ends)
    if choice == 1:
        return data[:i] + b"\r" + data[i + 1:]  # a bare CR instead of the LF
    return data[:i] + b"\r\r\n" + data[i + 1:]


def long_line(data, rng):
    fill = rng.choice([b" ", b"1", b"12345.678 ", b","])
    return _insert(data, rng, fill * (rng.randrange(1000, 3000) // len(fill)))


def truncate(data, rng):
    return data[:_at(data, rng)]


def empty(data, rng):
    return b""


def delete_piece(data, rng):
    if not data:
        return data
    i = rng.randrange(len(data))
    return data[:i] + data[i + rng.randrange(1, 20):]


def add_separator(data, rng):
    return _insert(data, rng, rng.choice([b",", b" ", b"\t", b".", b",,", b"\n", b"\r\n"]))


MUTATIONS = [flip_byte, change_digit, change_sign, add_exponent, add_asterisk, add_slash,
             repeat_piece, add_nul, add_end_of_data, change_line_end, long_line, truncate,
             empty, delete_piece, add_separator]


# ---- cases and runs ----

def case_folders(programs):
    folders = []
    for program_dir in sorted(CASES.iterdir()):
        if programs and program_dir.name not in programs:
            continue
        folders.extend(sorted(p for p in program_dir.iterdir() if p.is_dir()))
    return folders


def given_files(case):
    """Relative name to bytes of every file the case places in the working folder."""
    given = case / "given"
    files = {}
    if given.is_dir():
        for path in sorted(given.rglob("*")):
            if path.is_file():
                files[str(path.relative_to(given))] = path.read_bytes()
    return files


class Run:
    def __init__(self, status, out, err, timed_out, files):
        self.status, self.out, self.err, self.timed_out, self.files = (
            status, out, err, timed_out, files)

    @property
    def errored(self):
        return self.status == 1 and ERROR_LINE.search(self.out) is not None


def snapshot(folder):
    files = {}
    for path in folder.rglob("*"):
        if path.is_file():
            files[str(path.relative_to(folder))] = path.read_bytes()
    return files


def run_program(binary, given, stdin):
    with tempfile.TemporaryDirectory(prefix="program-fuzz-") as work:
        folder = pathlib.Path(work)
        for name, data in given.items():
            (folder / name).parent.mkdir(parents=True, exist_ok=True)
            (folder / name).write_bytes(data)
        env = dict(os.environ)
        env["ASAN_OPTIONS"] = f"detect_leaks=1:exitcode={SANITIZER_STATUS}"
        env["UBSAN_OPTIONS"] = f"print_stacktrace=1:halt_on_error=1:exitcode={SANITIZER_STATUS}"
        try:
            done = subprocess.run([str(binary)], cwd=folder, input=stdin, capture_output=True,
                                  timeout=RUN_SECONDS, env=env)
            return Run(done.returncode, done.stdout, done.stderr, False, snapshot(folder))
        except subprocess.TimeoutExpired as expired:
            return Run(None, expired.stdout or b"", expired.stderr or b"", True,
                       snapshot(folder))


def problems_of(run, given):
    problems = []
    if SANITIZER.search(run.err) or run.status == SANITIZER_STATUS:
        problems.append("sanitizer report")
    if run.timed_out:
        problems.append(f"no end within {RUN_SECONDS} s")
        return problems
    if run.status not in (0, 1):
        problems.append(f"exit status {run.status}")
    has_error_line = ERROR_LINE.search(run.out) is not None or ERROR_LINE.search(run.err)
    if run.status == 0 and has_error_line:
        problems.append("exit status 0 after an error line")
    if run.status == 1 and not has_error_line:
        problems.append("exit status 1 without an error line")
    for name, data in run.files.items():
        if data and data != given.get(name, b"") and not data.endswith(b"\n"):
            problems.append(f"{name} ends inside a line")
    return problems


def lost_lines(mutant_run, prefix_run, given):
    """Files that the prefix run wrote before its error but the mutant's run does not hold."""
    if not prefix_run.errored:
        return []
    lost = []
    for name, data in prefix_run.files.items():
        if data == given.get(name, b""):
            continue  # not written by the prefix run
        if not mutant_run.files.get(name, b"").startswith(data):
            lost.append(f"{name} lost lines that a run with the input cut before the change wrote")
    return lost


class Mutant:
    def __init__(self, case, target, original, data, steps):
        self.case, self.target, self.original, self.data, self.steps = (
            case, target, original, data, steps)

    def inputs(self, data):
        given = given_files(self.case)
        stdin_path = self.case / "stdin"
        stdin = stdin_path.read_bytes() if stdin_path.is_file() else b""
        if self.target == "stdin":
            stdin = data
        else:
            given[self.target] = data
        return given, stdin

    def prefix(self):
        """The original cut after the last line end before the first changed byte."""
        same = 0
        limit = min(len(self.original), len(self.data))
        while same < limit and self.original[same] == self.data[same]:
            same += 1
        if same == len(self.original) == len(self.data):
            return None
        cut = self.original.rfind(b"\n", 0, same) + 1
        return self.original[:cut]


def make_mutant(rng, cases):
    case = rng.choice(cases)
    targets = ["stdin"] + list(given_files(case))
    target = rng.choice(targets)
    if target == "stdin":
        path = case / "stdin"
        original = path.read_bytes() if path.is_file() else b""
    else:
        original = given_files(case)[target]
    data = original
    steps = []
    for _ in range(rng.choice([1, 1, 2, 3])):
        mutation = rng.choice(MUTATIONS)
        data = mutation(data, rng)[:SIZE_LIMIT]
        steps.append(mutation.__name__)
    return Mutant(case, target, original, data, steps)


def check_mutant(binary_dir, mutant):
    binary = binary_dir / mutant.case.parent.name
    given, stdin = mutant.inputs(mutant.data)
    run = run_program(binary, given, stdin)
    problems = problems_of(run, given)
    prefix = mutant.prefix()
    if not problems and prefix is not None:
        prefix_given, prefix_stdin = mutant.inputs(prefix)
        prefix_run = run_program(binary, prefix_given, prefix_stdin)
        problems = [f"cut input: {p}" for p in problems_of(prefix_run, prefix_given)]
        problems += lost_lines(run, prefix_run, given)
    return run, problems


def keep_finding(findings, number, mutant, run, problems):
    folder = findings / f"{mutant.case.parent.name}-{number:06d}"
    if folder.exists():
        shutil.rmtree(folder)
    given, stdin = mutant.inputs(mutant.data)
    for name, data in given.items():
        (folder / "given" / name).parent.mkdir(parents=True, exist_ok=True)
        (folder / "given" / name).write_bytes(data)
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "stdin").write_bytes(stdin)
    (folder / "stdout").write_bytes(run.out)
    (folder / "stderr").write_bytes(run.err)
    (folder / "finding").write_text(
        f"program {mutant.case.parent.name}, case {mutant.case.name}, changed {mutant.target} "
        f"by {', '.join(mutant.steps)}\nexit status {run.status}\n" +
        "".join(p + "\n" for p in problems))
    return folder


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bin", required=True, type=pathlib.Path)
    parser.add_argument("--mutants", type=int, default=300)
    parser.add_argument("--seconds", type=float, default=0,
                        help="run for this long instead of a number of mutants")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--findings", type=pathlib.Path, default=pathlib.Path("fuzz-findings"))
    parser.add_argument("--programs", nargs="*", default=[])
    args = parser.parse_args()
    args.bin = args.bin.resolve()

    cases = [c for c in case_folders(args.programs) if (args.bin / c.parent.name).is_file()]
    if not cases:
        sys.exit(f"no program of {CASES} in {args.bin}")
    rng = random.Random(args.seed)
    lock = threading.Lock()
    deadline = time.monotonic() + args.seconds if args.seconds > 0 else None
    counts = {"runs": 0, "errored": 0, "findings": 0}

    def next_mutant(number):
        with lock:
            if deadline is None and number >= args.mutants:
                return None
            if deadline is not None and time.monotonic() > deadline:
                return None
            return make_mutant(rng, cases)

    def work(worker):
        number = worker
        while True:
            mutant = next_mutant(number)
            if mutant is None:
                return
            run, problems = check_mutant(args.bin, mutant)
            with lock:
                counts["runs"] += 1
                counts["errored"] += run.errored
                if problems:
                    counts["findings"] += 1
                    folder = keep_finding(args.findings, number, mutant, run, problems)
                    print(f"FINDING {folder}: {'; '.join(problems)}", flush=True)
            number += args.jobs

    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        list(pool.map(work, range(args.jobs)))
    print(f"program fuzz: {counts['runs']} mutants (seed {args.seed}), {counts['errored']} ended "
          f"with an error line, {counts['findings']} findings")
    sys.exit(1 if counts["findings"] else 0)


if __name__ == "__main__":
    main()
