"""Writes the program case folders tests/programs/<deliverable>/<case>/ and checks them.

Every case generator is run the same way:

    python3 tests/<folder>/make_program_cases.py            writes its case folders anew
    python3 tests/<folder>/make_program_cases.py --check    changes nothing; fails on any difference

A generator asks folder() for each case's fresh folder, writes stdin, given/ and expect/ into it,
and calls finish() with the deliverables it owns. With --check the folders are made in a scratch
folder and compared byte for byte with the tree; a case folder of those deliverables that the
generator no longer makes counts as a difference too.
"""
import atexit
import filecmp
import os
import shutil
import sys
import tempfile

TREE = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "programs"))
CHECK = "--check" in sys.argv[1:]
ROOT = tempfile.mkdtemp(prefix="program-cases-") if CHECK else TREE
if CHECK:
    atexit.register(shutil.rmtree, ROOT, True)

made = []  # (deliverable, case) in the order made


def folder(deliverable, name):
    """A fresh, empty case folder."""
    path = os.path.join(ROOT, deliverable, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    made.append((deliverable, name))
    return path


def write(path, data):
    """Writes bytes, or a text encoded as Latin-1 (every byte as typed)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data.encode("latin-1") if isinstance(data, str) else data)


def write_case(deliverable, name, stdin, given, stdout, files, status=0):
    """One case folder: the answers, the files before the run ({relative name: content}), the
    expected standard output, the files expected afterwards, and the exit status."""
    path = folder(deliverable, name)
    write(os.path.join(path, "stdin"), stdin)
    for relative, content in given.items():
        write(os.path.join(path, "given", relative), content)
    write(os.path.join(path, "expect", "stdout"), stdout)
    for relative, content in files.items():
        write(os.path.join(path, "expect", "files", relative), content)
    if status != 0:
        write(os.path.join(path, "expect", "status"), "%d\n" % status)


def _same_tree(a, b):
    cmp = filecmp.dircmp(a, b)
    if cmp.left_only or cmp.right_only or cmp.funny_files:
        return False
    _, mismatch, errors = filecmp.cmpfiles(a, b, cmp.common_files, shallow=False)
    return not mismatch and not errors and all(
        _same_tree(os.path.join(a, d), os.path.join(b, d)) for d in cmp.common_dirs)


def finish(deliverables):
    """In check mode: compares the cases made with the tree's and exits non-zero on a difference."""
    if not CHECK:
        return
    names = {d: set() for d in deliverables}
    for d, c in made:
        if d not in names:
            sys.exit("a case of %s, which this generator does not own: %s" % (d, c))
        names[d].add(c)
    stale = []
    for d in deliverables:
        in_tree = os.path.join(TREE, d)
        committed = set(os.listdir(in_tree)) if os.path.isdir(in_tree) else set()
        stale += ["%s/%s (not made)" % (d, c) for c in sorted(committed - names[d])]
        stale += ["%s/%s" % (d, c) for c in sorted(names[d])
                  if c not in committed
                  or not _same_tree(os.path.join(ROOT, d, c), os.path.join(in_tree, c))]
    if stale:
        sys.exit("case folders differ from their generator: " + ", ".join(stale))
    print("%d case folders agree with their generator" % len(made))
