#!/usr/bin/env python3
"""Fault tests: the console programs on real files that fail.

Each program runs one of its own cases (tests/programs/<program>/<case>/) in a scratch folder in
which one file is made to fail: a full disk at an output file, an output or input name that is a
folder or a FIFO, an input that vanishes or shrinks after the opening, a console pipe closed by
its reader, standard descriptors closed at the start, a file-size limit, standard input that is a
folder. Each run must end with its error line and exit status 1 and keep every line written
before: the console output and every other file are the case's expected bytes, or a start of them
when the failure came before the end. A console pipe that is not read, or that is non-blocking,
must neither end the run nor keep an ending signal from ending it.

Usage: fault_tests.py BIN_DIR GROUP   (GROUP: one of the functions named in GROUPS)
"""
import fcntl
import os
import pathlib
import re
import resource
import signal
import subprocess
import sys
import tempfile
import termios
import time

TOP = pathlib.Path(__file__).resolve().parent.parent.parent
CASES = TOP / "tests" / "programs"
RUN_SECONDS = 60

# program: (its case, its output files, its input files)
PROGRAMS = {
    "parvix": ("slash_and_null", ["parvix.txt"], []),
    "parvix_bessel": ("known_point", ["parvix.txt"], []),
    "quorel": ("origin_example", ["quorel.txt"], []),
    "quorel_bessel": ("known_point", ["quorel.txt"], []),
    "tessol": ("not_converged", ["tessol.txt"], []),
    "mirvane": ("known_points", ["mirvane.txt"], []),
    "trazen": ("plane_to_plane", ["trazen2.dat", "trazen.wrk"],
               ["input/trazen.par", "trazen1.dat"]),
    "trazen_poly": ("plane_to_plane", ["trazen2.dat", "trazen.wrk"],
                    ["input/trazen.par", "trazen1.dat"]),
    "tarvek": ("bouguer_listing", ["tarvek.dat", "tarvek.txt"],
               ["input/tarvek.par", "origin.dat"]),
    "tarvek_poly": ("bouguer_listing", ["tarvek.dat", "tarvek.txt"],
                    ["input/tarvek.par", "origin.dat"]),
    "selmora": ("copy_all", ["selmora2.dat"], ["input/selmora.par", "selmora1.dat"]),
}
# The data file of each batch program, and the console text after which it waits for an answer
# before it reads that file.
DATA_FILES = {
    "trazen": ("trazen1.dat", b"press <Enter>"),
    "trazen_poly": ("trazen1.dat", b"press <Enter>"),
    "tarvek": ("origin.dat", b"press <Enter>"),
    "tarvek_poly": ("origin.dat", b"press <Enter>"),
    "selmora": ("selmora1.dat", b"2 : 2f10.5,f10.3\r\n"),
}
ERROR_LINE = re.compile(rb"\*ERR\* IO-09 ([^\r\n]*)\r\n")
# The file-size limit of a batch queue or hosted shell (`ulimit -f 40`), in bytes.
FILE_SIZE_LIMIT = 40 * 1024
# How long a program may take to end once a signal has been sent: a bound on "did it end", far
# above what the closing takes.
ENDING_SECONDS = 10
ENDING_SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)

failures = []
runs = [0]


def fail(what):
    failures.append(what)
    print("FAIL", what, flush=True)


class Case:
    def __init__(self, program):
        self.program = program
        name, self.outputs, self.inputs = PROGRAMS[program]
        folder = CASES / program / name
        self.stdin = (folder / "stdin").read_bytes() if (folder / "stdin").is_file() else b""
        self.given = {}
        if (folder / "given").is_dir():
            for path in (folder / "given").rglob("*"):
                if path.is_file():
                    self.given[str(path.relative_to(folder / "given"))] = path.read_bytes()
        self.stdout = (folder / "expect" / "stdout").read_bytes()
        self.files = {}
        for path in (folder / "expect" / "files").rglob("*"):
            if path.is_file():
                self.files[str(path.relative_to(folder / "expect" / "files"))] = path.read_bytes()
        if (folder / "expect" / "status").is_file():
            raise ValueError(f"{folder}: a fault test starts from a case that ends normally")

    def place(self, work, leave_out=()):
        for name, data in self.given.items():
            if name in leave_out:
                continue
            (work / name).parent.mkdir(parents=True, exist_ok=True)
            (work / name).write_bytes(data)
        (work / "input").mkdir(exist_ok=True)


def binary(bin_dir, program):
    return str(bin_dir / program)


def run(bin_dir, program, work, answers, **options):
    runs[0] += 1
    streams = {"stdout": subprocess.PIPE, "stderr": subprocess.PIPE}
    streams.update(options)
    return subprocess.run([binary(bin_dir, program)], cwd=work, input=answers, timeout=RUN_SECONDS,
                          **streams)


def read(work, name):
    path = work / name
    return path.read_bytes() if path.is_file() else b""


def check_error_end(label, result, case, error_pattern):
    """Status 1 and console output that is a start of the case's, then the error line."""
    if result.returncode != 1:
        fail(f"{label}: exit status {result.returncode}, expected 1")
    match = ERROR_LINE.search(result.stdout)
    if match is None or not re.fullmatch(error_pattern, match.group(1)):
        fail(f"{label}: no error line matching {error_pattern!r} in {result.stdout[-300:]!r}")
        return False
    # Files that fail again at the closing add their own error lines, and nothing else follows.
    if ERROR_LINE.sub(b"", result.stdout[match.start():]) != b"":
        fail(f"{label}: output after the error line")
    before = result.stdout[:match.start()]
    if not case.stdout.startswith(before):
        fail(f"{label}: the console output before the error line is not the case's")
    return before == case.stdout


def check_kept(label, work, case, skip, complete):
    """Every file but `skip` holds the case's bytes, or a start of them when the run failed
    early; files that the case leaves as they were are untouched."""
    for name, expected in case.files.items():
        if name == skip:
            continue
        actual = read(work, name)
        if complete and actual != expected:
            fail(f"{label}: {name} is not the case's ({len(actual)} of {len(expected)} bytes)")
        if not complete and not expected.startswith(actual) and actual != case.given.get(name):
            fail(f"{label}: {name} holds what the case does not write")


def scratch():
    return tempfile.TemporaryDirectory(prefix="fault-")


def large(program, count=3000):
    """The program's case with its data file repeated to about `count` records or, for a
    converter, its first point typed `count` times; its expected bytes are those of the small
    case until expect_normal_run replaces them."""
    case = Case(program)
    if program in DATA_FILES:
        data_file = DATA_FILES[program][0]
        lines = case.given[data_file].splitlines(keepends=True)
        case.given[data_file] = b"".join(lines * (count // max(len(lines), 1) + 1))
    else:
        point = case.stdin.splitlines(keepends=True)[0]
        case.stdin = (point + b"1\n") * (count - 1) + point + b"0\n\n"
    return case


def expect_normal_run(bin_dir, case):
    """Takes as the case's expected bytes those of its run with nothing failing."""
    with scratch() as folder:
        work = pathlib.Path(folder)
        case.place(work)
        result = run(bin_dir, case.program, work, case.stdin)
        if result.returncode != 0:
            fail(f"{case.program}: the run with nothing failing ends with {result.returncode}")
        case.stdout = result.stdout
        case.files = {name: read(work, name) for name in case.outputs}


def check_whole_start(label, name, actual, expected):
    """`actual` is a start of `expected` that ends with a whole line."""
    if not expected.startswith(actual):
        fail(f"{label}: {name} is not a start of what the run writes")
    elif actual and not actual.endswith(b"\r\n"):
        fail(f"{label}: {name} ends inside a line")


def blocks(text):
    """The converter result blocks in console output or a result log, each whole up to the
    empty line that ends it (no other line of either is empty)."""
    return text.count(b"\r\n\r\n")


# ---- the fault groups ----

def disk_full_device(bin_dir):
    """Every output file of every program on /dev/full."""
    for program in PROGRAMS:
        case = Case(program)
        for output in case.outputs:
            with scratch() as folder:
                work = pathlib.Path(folder)
                case.place(work, leave_out=[output])
                os.symlink("/dev/full", work / output)
                result = run(bin_dir, program, work, case.stdin)
                label = f"{program} with {output} on /dev/full"
                complete = check_error_end(label, result, case,
                                           re.escape(b"No space left on device: " +
                                                     output.encode()))
                check_kept(label, work, case, output, complete)


def can_mount():
    if os.geteuid() != 0:
        return False
    with scratch() as folder:
        done = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", folder],
                              capture_output=True)
        if done.returncode != 0:
            return False
        subprocess.run(["umount", folder], check=True)
    return True


class SmallDisk:
    """A tmpfs of `size` bytes holding the case's files, filled until `free` bytes are left."""

    def __init__(self, case, size, free):
        self.case, self.size, self.free = case, size, free

    def __enter__(self):
        self.folder = tempfile.mkdtemp(prefix="fault-disk-")
        subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={self.size}", "tmpfs",
                        self.folder], check=True)
        work = pathlib.Path(self.folder)
        self.case.place(work)
        for output in self.case.outputs:
            (work / output).unlink(missing_ok=True)
        with open(work / "filler", "wb") as filler:
            block = b"\0" * 4096
            try:
                while os.statvfs(self.folder).f_bavail * 4096 > self.free:
                    filler.write(block)
                    filler.flush()
            except OSError:
                pass
        return work

    def __exit__(self, *exc):
        subprocess.run(["umount", self.folder], check=True)
        os.rmdir(self.folder)


def disk_full_tmpfs(bin_dir):
    """Every program on a disk with no room left, and the batch programs on a disk that fills
    in the middle of a large output."""
    if not can_mount():
        print("no tmpfs can be mounted here: /dev/full stands in (disk_full_device)")
        return
    disk_error = rb"(disk full|No space left on device): (" + b"|".join(
        re.escape(name.encode()) for names in PROGRAMS.values() for name in names[1]) + rb")"
    for program in PROGRAMS:
        case = Case(program)
        with SmallDisk(case, 1 << 20, 0) as work:
            result = run(bin_dir, program, work, case.stdin)
            label = f"{program} on a full disk"
            complete = check_error_end(label, result, case, disk_error)
            check_kept(label, work, case, ERROR_LINE.search(result.stdout).group(1).split(
                b": ")[-1].decode() if ERROR_LINE.search(result.stdout) else None, complete)
    for program in DATA_FILES:
        big = large(program, 4000)
        expect_normal_run(bin_dir, big)  # the same run with room enough
        free = 64 * 1024
        with SmallDisk(big, 2 << 20, free) as work:
            result = run(bin_dir, program, work, big.stdin)
            label = f"{program} on a disk that fills"
            if result.returncode != 1 or not re.search(rb"\*ERR\* IO-09 " + disk_error,
                                                        result.stdout):
                fail(f"{label}: status {result.returncode}, output {result.stdout[-200:]!r}")
            if not big.stdout.startswith(ERROR_LINE.split(result.stdout)[0]):
                fail(f"{label}: the console output before the error line is not the run's")
            total = 0
            for name, expected in big.files.items():
                actual = read(work, name)
                total += len(actual)
                if not expected.startswith(actual):
                    fail(f"{label}: {name} is not a start of what the run writes")
            # Everything that found room is kept: a few blocks of the disk at most stay empty.
            if total < free - 3 * 4096:
                fail(f"{label}: only {total} bytes kept of {free} free")


def name_is_not_a_file(bin_dir, what, make, error_text):
    """Every input and output name of every program, in turn, made by `make` into something other
    than a regular file: the run ends at once with `error_text` for that name and keeps the rest."""
    for program in PROGRAMS:
        case = Case(program)
        for name in case.inputs + case.outputs:
            with scratch() as folder:
                work = pathlib.Path(folder)
                case.place(work, leave_out=[name])
                make(work / name)
                label = f"{program} with a {what} {name}"
                try:
                    result = run(bin_dir, program, work, case.stdin)
                except subprocess.TimeoutExpired:
                    fail(f"{label}: no end within {RUN_SECONDS} s")
                    continue
                check_error_end(label, result, case, re.escape(error_text + name.encode()))
                check_kept(label, work, case, name, False)


def name_is_folder(bin_dir):
    """A folder where a program opens an input or an output file."""
    name_is_not_a_file(bin_dir, "folder", pathlib.Path.mkdir, b"Is a directory: ")


def name_is_fifo(bin_dir):
    """A FIFO where a program opens an input or an output file: refused at once, no hang."""
    name_is_not_a_file(bin_dir, "FIFO", os.mkfifo, b"Illegal seek: ")


def run_changing(bin_dir, program, work, stdin, marker, change):
    """Runs the program, makes the change once it waits for the console after `marker`, then
    gives it its answers."""
    runs[0] += 1
    process = subprocess.Popen([binary(bin_dir, program)], cwd=work, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    shown = b""
    while marker not in shown:
        piece = os.read(process.stdout.fileno(), 65536)
        if not piece:
            break
        shown += piece
    change()
    out, err = process.communicate(stdin, timeout=RUN_SECONDS)
    return subprocess.CompletedProcess(process.args, process.returncode, shown + out, err)


def input_vanishes_or_shrinks(bin_dir):
    """The data file removed or cut short after the program opened it: a removed file is still
    read whole through the open file, a shorter one reads as the shorter file would."""
    for program, (data_file, marker) in DATA_FILES.items():
        case = Case(program)
        with scratch() as folder:
            work = pathlib.Path(folder)
            case.place(work)
            result = run_changing(bin_dir, program, work, case.stdin, marker,
                                  lambda: (work / data_file).unlink())
            label = f"{program} with {data_file} removed"
            if result.returncode != 0 or result.stdout != case.stdout:
                fail(f"{label}: status {result.returncode}, not the case's console output")
            for name in case.outputs:
                if read(work, name) != case.files[name]:
                    fail(f"{label}: {name} is not the case's")
        data = case.given[data_file]
        for cut in (0, data.find(b"\n") + 1, data.find(b"\n") + 5):
            shorter = Case(program)
            shorter.given[data_file] = data[:cut]
            with scratch() as folder:  # the shorter file from the start
                reference_dir = pathlib.Path(folder)
                shorter.place(reference_dir)
                reference = run(bin_dir, program, reference_dir, case.stdin)
                expected = {name: read(reference_dir, name) for name in case.outputs}
            with scratch() as folder:
                work = pathlib.Path(folder)
                case.place(work)
                path = work / data_file
                result = run_changing(bin_dir, program, work, case.stdin, marker,
                                      lambda: os.truncate(path, cut))
                label = f"{program} with {data_file} cut to {cut} bytes"
                if (result.returncode, result.stdout) != (reference.returncode, reference.stdout):
                    fail(f"{label}: the run is not that of the shorter file")
                for name, content in expected.items():
                    if read(work, name) != content:
                        fail(f"{label}: {name} is not that of the shorter file")


def console_pipe_closed(bin_dir):
    """Standard output a pipe whose reader has gone: the error line on standard error, status 1,
    no file losing what was written before."""
    for program in PROGRAMS:
        case = Case(program)
        with scratch() as folder:
            work = pathlib.Path(folder)
            case.place(work)
            reader, writer = os.pipe()
            os.close(reader)
            runs[0] += 1
            try:
                result = subprocess.run([binary(bin_dir, program)], cwd=work, input=case.stdin,
                                        stdout=writer, stderr=subprocess.PIPE,
                                        timeout=RUN_SECONDS)
            finally:
                os.close(writer)
            label = f"{program} writing to a closed pipe"
            if result.returncode != 1:
                fail(f"{label}: exit status {result.returncode}"
                     f"{' (signal ' + signal.Signals(-result.returncode).name + ')' if result.returncode < 0 else ''}, expected 1")
            if not re.fullmatch(rb"\*ERR\* IO-09 [^\r\n]*: console\r\n", result.stderr):
                fail(f"{label}: standard error {result.stderr[-200:]!r}")
            check_kept(label, work, case, None, False)


def standard_descriptors_closed(bin_dir):
    """A program started with standard input, output or error closed: no data file takes the
    place of the console. A closed input is an empty console, so the first answer ends the run
    with its error line and status 1; a closed output or error discards what goes there and the
    run is the case's."""
    for program in PROGRAMS:
        case = Case(program)
        for closed in (0, 1, 2):
            with scratch() as folder:
                work = pathlib.Path(folder)
                case.place(work)
                (work / "answers").write_bytes(case.stdin)
                streams = ["<answers", ">stdout", "2>stderr"]
                streams[closed] = ["<&-", ">&-", "2>&-"][closed]
                runs[0] += 1
                done = subprocess.run(f"exec '{binary(bin_dir, program)}' {' '.join(streams)}",
                                      shell=True, cwd=work, timeout=RUN_SECONDS)
                out = read(work, "stdout")
                label = f"{program} with descriptor {closed} closed"
                for name in case.inputs:
                    if read(work, name) != case.given.get(name, b""):
                        fail(f"{label}: {name} was written")
                if closed == 0:
                    if done.returncode != 1:
                        fail(f"{label}: exit status {done.returncode}, expected 1")
                    if not re.search(rb"\*ERR\* IO-09 end of file: console\r\n$", out):
                        fail(f"{label}: no error line for the console in {out[-200:]!r}")
                    check_kept(label, work, case, None, False)
                    continue
                if done.returncode != 0 or (closed == 2 and out != case.stdout):
                    fail(f"{label}: status {done.returncode}, not the case's run")
                check_kept(label, work, case, None, True)


def limited_file_size():
    resource.setrlimit(resource.RLIMIT_FSIZE, (FILE_SIZE_LIMIT, FILE_SIZE_LIMIT))


def file_size_limit(bin_dir):
    """A file-size limit crossed by an output file of a batch program or a converter, and by
    standard output redirected to a file: the write fails like any other (File too large), with
    its error line and status 1; the file holds all the limit lets in, every other file whole
    lines, and the result log every block the console showed."""
    for program in ("trazen", "selmora", "parvix"):
        case = large(program)
        expect_normal_run(bin_dir, case)
        if max(len(data) for data in case.files.values()) <= FILE_SIZE_LIMIT:
            fail(f"{program}: no output file passes the limit")
        with scratch() as folder:
            work = pathlib.Path(folder)
            case.place(work)
            result = run(bin_dir, program, work, case.stdin, preexec_fn=limited_file_size)
            label = f"{program} under a file-size limit"
            names = b"|".join(re.escape(name.encode()) for name in case.outputs)
            check_error_end(label, result, case, rb"File too large: (" + names + rb")")
            match = ERROR_LINE.search(result.stdout)
            too_large = match.group(1).split(b": ", 1)[1].decode() if match else None
            for name, expected in case.files.items():
                actual = read(work, name)
                if name != too_large:
                    check_whole_start(label, name, actual, expected)
                elif len(actual) != FILE_SIZE_LIMIT or not expected.startswith(actual):
                    fail(f"{label}: {name} holds {len(actual)} bytes, not all the limit lets in")
    case = large("parvix")
    expect_normal_run(bin_dir, case)
    with scratch() as folder:
        work = pathlib.Path(folder)
        case.place(work)
        with open(work / "console", "wb") as console:
            result = run(bin_dir, "parvix", work, case.stdin, stdout=console,
                         preexec_fn=limited_file_size)
        label = "parvix with standard output a file under a file-size limit"
        shown = read(work, "console")
        log = read(work, "parvix.txt")
        if result.returncode != 1 or result.stderr != b"*ERR* IO-09 File too large: console\r\n":
            fail(f"{label}: status {result.returncode}, standard error {result.stderr[-200:]!r}")
        if len(shown) != FILE_SIZE_LIMIT or not case.stdout.startswith(shown):
            fail(f"{label}: the console file holds {len(shown)} bytes, not all the limit lets in")
        check_whole_start(label, "parvix.txt", log, case.files["parvix.txt"])
        if blocks(log) < blocks(shown):
            fail(f"{label}: parvix.txt holds {blocks(log)} blocks, the console showed "
                 f"{blocks(shown)}")


# File-size limits below the first flush of every output file: its first byte, and a few lines.
SMALL_FILE_SIZE_LIMITS = (1, 100)


def earlier_run(name):
    """The content an output file holds from an earlier run: 20 lines, 800 bytes."""
    return b"".join(b"OLD LINE %02d %-26s\r\n" % (i, name.encode()[:26]) for i in range(1, 21))


def file_size_limit_over_old_content(bin_dir):
    """Every output file holding an earlier run's lines, longer than a file-size limit that the
    run's first write to it crosses: a file whose write fails holds exactly the bytes of this run
    that the limit let in and nothing of the old content; a file that the run never wrote keeps
    its old content, any other holds whole lines of this run. Each output file must fail in one
    of the runs, during the run or only at the closing."""
    failed = set()
    for program in PROGRAMS:
        case = Case(program)
        for name in case.outputs:
            case.given[name] = earlier_run(name)
        expect_normal_run(bin_dir, case)  # the old lines go, as in every run that writes
        names = b"|".join(re.escape(name.encode()) for name in case.outputs)
        for limit in SMALL_FILE_SIZE_LIMITS:
            with scratch() as folder:
                work = pathlib.Path(folder)
                case.place(work)
                result = run(bin_dir, program, work, case.stdin,
                             preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE,
                                                                   (limit, limit)))
                label = f"{program} with old output files under a {limit}-byte file-size limit"
                check_error_end(label, result, case, rb"File too large: (" + names + rb")")
                too_large = {error.split(b": ", 1)[1].decode()
                             for error in ERROR_LINE.findall(result.stdout)}
                for name in case.outputs:
                    actual, expected = read(work, name), case.files[name]
                    if name in too_large:
                        failed.add(name)
                        if actual != expected[:limit]:
                            kept = "with old lines" if b"OLD LINE" in actual else "without them"
                            fail(f"{label}: {name} holds {len(actual)} bytes {kept}, not the "
                                 f"first {limit} of the run's {len(expected)}")
                    elif actual != case.given[name]:
                        check_whole_start(label, name, actual, expected)
    for name in sorted({name for names in PROGRAMS.values() for name in names[1]} - failed):
        fail(f"{name} never crossed a limit: nothing showed what it keeps")


def default_ending_signals():
    """In the child before it starts: the ending signals at their default action, whatever the
    test runner was started with (a background job ignores SIGINT)."""
    for number in ENDING_SIGNALS:
        signal.signal(number, signal.SIG_DFL)


def console_pipe(nonblocking):
    """A pipe for standard output: its reading end, and its writing end, non-blocking if asked."""
    reader, writer = os.pipe()
    if nonblocking:
        fcntl.fcntl(writer, fcntl.F_SETFL, fcntl.fcntl(writer, fcntl.F_GETFL) | os.O_NONBLOCK)
    return reader, writer


def start(bin_dir, program, work, answers, stdout):
    """Starts the program with its answers from a file, so that only its output can hold it up."""
    runs[0] += 1
    (work / "answers").write_bytes(answers)
    with open(work / "answers", "rb") as stdin:
        process = subprocess.Popen([binary(bin_dir, program)], cwd=work, stdin=stdin,
                                   stdout=stdout, stderr=subprocess.PIPE,
                                   preexec_fn=default_ending_signals)
    os.close(stdout)
    return process


def queued(reader):
    return int.from_bytes(fcntl.ioctl(reader, termios.FIONREAD, b"\0" * 4), sys.byteorder)


def wait_until_held_up(process, reader):
    """Waits until the program has filled the unread pipe and writes no more; false when it
    ended first."""
    deadline = time.monotonic() + RUN_SECONDS
    last, steady = -1, 0
    while process.poll() is None and time.monotonic() < deadline:
        now = queued(reader)
        steady = steady + 1 if now == last and now > 0 else 0
        if steady == 10:
            return True
        last = now
        time.sleep(0.02)
    return False


def read_all(reader, pause=0.0):
    """What the pipe gives until its end, read in pieces with a pause before each."""
    pieces = []
    while True:
        time.sleep(pause)
        piece = os.read(reader, 16384)
        if not piece:
            os.close(reader)
            return b"".join(pieces)
        pieces.append(piece)


def signal_while_console_waits(bin_dir):
    """SIGINT, SIGTERM or SIGHUP while the converter's output waits on a pipe that is not read,
    blocking or non-blocking: the run ends by that signal at once, and the result log holds
    whole lines and every block that reached the console."""
    case = large("parvix")
    expect_normal_run(bin_dir, case)
    for nonblocking in (False, True):
        for number in ENDING_SIGNALS:
            label = (f"parvix sent {signal.Signals(number).name} while its "
                     f"{'non-blocking ' if nonblocking else ''}output pipe is full")
            with scratch() as folder:
                work = pathlib.Path(folder)
                case.place(work)
                reader, writer = console_pipe(nonblocking)
                process = start(bin_dir, "parvix", work, case.stdin, writer)
                if not wait_until_held_up(process, reader):
                    fail(f"{label}: the run was never held up by its output")
                process.send_signal(number)
                try:
                    process.wait(timeout=ENDING_SECONDS)
                except subprocess.TimeoutExpired:
                    fail(f"{label}: no end within {ENDING_SECONDS} s of the signal")
                    process.kill()
                    process.wait()
                shown = read_all(reader)
                err = process.stderr.read()
                process.stderr.close()
                if process.returncode != -number or err:
                    fail(f"{label}: status {process.returncode}, standard error {err[-200:]!r}")
                if not case.stdout.startswith(shown):
                    fail(f"{label}: the console output is not a start of the run's")
                log = read(work, "parvix.txt")
                check_whole_start(label, "parvix.txt", log, case.files["parvix.txt"])
                if blocks(log) < blocks(shown):
                    fail(f"{label}: parvix.txt holds {blocks(log)} blocks, the console showed "
                         f"{blocks(shown)}")


def nonblocking_console(bin_dir):
    """Standard output a non-blocking pipe that is read slowly: the program waits whenever the
    pipe is full, and its run, complete or ended by an error line, is byte for byte that with a
    blocking pipe."""
    case = large("parvix")
    ending = b"0\n\n"
    for answers in (case.stdin, case.stdin[:-len(ending)]):  # the second ends at a question
        with scratch() as folder:
            work = pathlib.Path(folder)
            case.place(work)
            expected = run(bin_dir, "parvix", work, answers)
            expected_log = read(work, "parvix.txt")
        with scratch() as folder:
            work = pathlib.Path(folder)
            case.place(work)
            reader, writer = console_pipe(True)
            process = start(bin_dir, "parvix", work, answers, writer)
            shown = read_all(reader, pause=0.005)
            process.wait(timeout=RUN_SECONDS)
            err = process.stderr.read()
            process.stderr.close()
            label = f"parvix on a non-blocking output pipe, {len(answers)} bytes of answers"
            if (process.returncode, shown, err) != (expected.returncode, expected.stdout,
                                                    expected.stderr):
                fail(f"{label}: status {process.returncode}, not the run of a blocking pipe "
                     f"({len(shown)} of {len(expected.stdout)} bytes, error {err[-200:]!r})")
            if read(work, "parvix.txt") != expected_log:
                fail(f"{label}: parvix.txt is not that of a blocking pipe")


def console_input_is_folder(bin_dir):
    """Standard input opened on a folder: the first console read ends the run with the system's
    reason for the console."""
    for program in PROGRAMS:
        case = Case(program)
        with scratch() as folder:
            work = pathlib.Path(folder)
            case.place(work)
            folder_fd = os.open(work, os.O_RDONLY | os.O_DIRECTORY)
            try:
                result = run(bin_dir, program, work, None, stdin=folder_fd)
            finally:
                os.close(folder_fd)
            label = f"{program} with standard input a folder"
            check_error_end(label, result, case, re.escape(b"Is a directory: console"))
            check_kept(label, work, case, None, False)


GROUPS = {f.__name__: f for f in (disk_full_device, disk_full_tmpfs, name_is_folder, name_is_fifo,
                                   input_vanishes_or_shrinks, console_pipe_closed,
                                   standard_descriptors_closed, file_size_limit,
                                   file_size_limit_over_old_content, signal_while_console_waits,
                                   nonblocking_console, console_input_is_folder)}


def main():
    bin_dir = pathlib.Path(sys.argv[1]).resolve()
    GROUPS[sys.argv[2]](bin_dir)
    print(f"{sys.argv[2]}: {runs[0]} runs, {len(failures)} failures")
    if failures:
        print(f"{len(failures)} failures")
        sys.exit(1)


if __name__ == "__main__":
    main()
