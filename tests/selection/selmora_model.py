"""An independent model of a selmora run, written from the point selection's own rules (record
ordinals, the rectangle, the void value, scaling, totals and extents): given the answers typed and the files before the run, it gives the console output, the files
afterwards and the exit status. It shares no code with the C++ program; numbers are read by
tests/support/record_model.py and written by tests/support/survey_model.py.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from record_model import Lines, RunError, read_fields, read_free  # noqa: E402
from survey_model import exponent, f32, fixed, integer  # noqa: E402

CRLF = "\r\n"
PARAMETERS = "input/selmora.par"
INPUT = "selmora1.dat"
OUTPUT = "selmora2.dat"
POINT_LENGTH = 37
PAUSE = '*** Finish *** // < ENTER >, later < close "Window" >'
POINT_FIELDS = [("i", 7, 0), ("d", 10, 1), ("d", 10, 1), ("s", 10, 3)]


def I(w, v):
    return integer(w, v)


def F(w, d, x):
    return fixed(x, w, d)


def E(w, d, x):
    return exponent(x, w, d)


def echo(FACXY, FACZ, Icount, ITOP, IEND, ISKIP, IAREA, XST, YST, XEN, YEN):
    return [
        "  FACTER OF COORDINATE = " + E(9, 2, FACXY),
        "  FACTER OF Z-VALUE    = " + E(9, 2, FACZ),
        "  Icount =" + I(2, Icount) + "  (0;ALL / 1;PICK)",
        " " + " " * 5 + "top of data :" + I(8, ITOP) + " " * 5 + "end of data :" + I(8, IEND),
        " " + " " * 5 + "Skip number :" + I(3, ISKIP),
        "  IAREA =" + I(2, IAREA) + "  (0;ALL / 1;PICK / 2;REMOVE)",
        " " + " " * 5 + "XST =" + F(12, 2, XST) + " " * 5 + "XEN =" + F(12, 2, XEN),
        " " + " " * 5 + "YST =" + F(12, 2, YST) + " " * 5 + "YEN =" + F(12, 2, YEN),
        "",
    ]


MENU = [
    " Input( 0, 1 or 2 )=???   ,Data Format:",
    " " + " " * 30 + "0 : 2F10.1,F10.3",
    " " + " " * 30 + "1 : 2f10.1,E10.4",
    " " + " " * 30 + "2 : 2f10.5,f10.3",
]


def record_line(Ifmt, number, x, y, z):
    """The output record for the answer Ifmt, or None when that answer writes none."""
    if Ifmt == 0:
        return I(7, number) + F(10, 1, x) + F(10, 1, y) + F(10, 3, z)
    if Ifmt == 1:
        return I(7, number) + F(10, 1, x) + F(10, 1, y) + E(10, 4, z)
    if Ifmt == 2:
        return I(7, number) + F(10, 5, x) + F(10, 5, y) + F(10, 3, z)
    return None


def run(stdin, given):
    """(stdout, files afterwards {name: text}, exit status) of one run in a folder holding the
    given files ({relative name: text}); the folder "input" exists when a given file lies in it."""
    files = dict(given)
    out = []
    written = None  # the lines the output point file receives since its last rewind

    def result(ending, status):
        if written is not None:
            files[OUTPUT] = "".join(line + CRLF for line in written)
        return "".join(line + CRLF for line in out) + ending, files, status

    # Opening: a missing file is created empty; without the folder "input" nothing opens.
    if not any(name.startswith("input/") for name in given):
        return result("*ERR* IO-09 No such file or directory: %s" % PARAMETERS + CRLF, 1)
    for name in (PARAMETERS, INPUT, OUTPUT):
        files.setdefault(name, "")
    parameters = Lines(PARAMETERS, files[PARAMETERS])
    points = Lines(INPUT, files[INPUT], POINT_LENGTH)
    console = Lines("console", stdin, console=True)

    try:
        out += [" Selmora1.dat ---> Selmora2.dat", ""]
        parameters.read_or_fail()  # heading
        p = [0.0, 0.0, 0.0]
        read_free(parameters, "sss", p)
        FACXY, FACZ, ZNULL = p
        c = [0, 0, 0, 0]
        read_free(parameters, "iiii", c)
        Icount, ITOP, IEND, ISKIP = c
        parameters.read_or_fail()  # second heading
        a = [0, 0.0, 0.0, 0.0, 0.0]
        read_free(parameters, "issss", a)
        IAREA, XST, YST, XEN, YEN = a
        out += echo(FACXY, FACZ, Icount, ITOP, IEND, ISKIP, IAREA, XST, YST, XEN, YEN)
        if XST > XEN:
            out.append("  XST MUST BE LESS THAN XEN.")
        if YST > YEN:
            out.append("  YST MUST BE LESS THAN YEN.")
            return result(PAUSE, 0)
        if ISKIP == 0:
            # refused: the skip step divides every ordinal
            out.append("  ISKIP MUST NOT BE 0.")
            return result(PAUSE, 0)

        written = None  # rewound: the first line written cuts the file
        out += MENU
        answer = [0]
        read_free(console, "i", answer)
        Ifmt = answer[0]
        out += [" Ifmt =" + I(2, Ifmt) + " (0:2f10.1,F10.3 / 1:2f10.1,E10.4 / 2:2f10.5,f10.3)", ""]

        IRead = ISelect = 0
        xmin = ymin = xmax = ymax = 0.0
        while True:
            line = points.read()
            if line is None:
                break
            number, x, y, z = read_fields(line, POINT_FIELDS, POINT_LENGTH)
            IRead += 1
            xs, ys = f32(x), f32(y)
            if IRead == 1:
                xmin = xmax = xs
                ymin = ymax = ys
            xmin, xmax = min(xmin, xs), max(xmax, xs)
            ymin, ymax = min(ymin, ys), max(ymax, ys)
            if IRead % abs(ISKIP) != 0:
                continue
            if Icount != 0:
                if IRead < ITOP:
                    continue
                if IRead > IEND:
                    break
            x *= FACXY
            y *= FACXY
            if z == ZNULL:
                continue
            z = f32(FACZ * z)
            inside = XST <= x <= XEN and YST <= y <= YEN
            if (IAREA == 2 and inside) or (IAREA not in (0, 2) and not inside):
                continue
            line = record_line(Ifmt, number, x, y, z)
            if line is not None:
                written = (written or []) + [line]
            ISelect += 1
            if IRead % 100000 == 0:
                out.append(" " + "  IRead =" + I(8, IRead) + " " * 5 + " ISelect =" + I(8, ISelect))
                out.append(" " + " " * 5 + I(7, number) + F(10, 1, x) + F(10, 1, y)
                           + F(10, 3, z))
                out.append("")
        written = written or []  # ended: the file holds exactly this run's records
        out += ["   TOTAL   DATA = " + I(8, IRead),
                "  SELECTED DATA = " + I(8, ISelect),
                "  REJECTED DATA = " + I(8, IRead - ISelect),
                " xmin,ymin,xmax,ymax" + F(10, 1, xmin) + F(10, 1, ymin) + F(10, 1, xmax)
                + F(10, 1, ymax)]
        return result(PAUSE, 0)
    except RunError as error:
        out.append(error.line)
        return result("", 1)
