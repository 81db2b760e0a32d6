"""An independent model of how the console programs read: text lines of files and the console,
fixed fields (I, F and E) and free format, with the run errors they end in. Written from the
reading rules in plain Python (exact decimals, single precision emulated with struct); it shares
no code with the C++ readers.
"""
import re
from decimal import Decimal

from survey_model import f32

SINGLE_MAX = 3.402823466e38
INT_MIN, INT_MAX = -2 ** 31, 2 ** 31 - 1

MESSAGES = {
    7: "invalid character in a number",
    11: "value of the wrong kind for a number",
    37: "integer out of range",
    38: "real number out of range",
}


class RunError(Exception):
    """A failure that ends the run with one error line."""

    def __init__(self, number, condition=None, source=None):
        super().__init__(number)
        if number == 9:
            self.line = "*ERR* IO-09 %s: %s" % (condition, source)
        else:
            self.line = "*ERR* IO-%02d %s" % (number, MESSAGES[number])


class Lines:
    """The lines of a file or of the console, read one at a time (LF ends a line, a CR right
    before it is dropped, character 26 ends the data; a file line keeps its first record-length
    characters)."""

    def __init__(self, name, data, record_length=1024, console=False):
        self.name = name
        self.lines = []
        text = data.decode("latin-1") if isinstance(data, bytes) else data
        pieces = text.split("\n")
        if pieces and pieces[-1] == "":
            pieces.pop()
        for piece in pieces:
            if piece.endswith("\r"):
                piece = piece[:-1]
            if "\x1a" in piece:
                if not console:
                    self.lines.append(piece[:piece.index("\x1a")])
                break
            if console:
                while len(piece) > record_length:
                    self.lines.append(piece[:record_length])
                    piece = piece[record_length:]
                self.lines.append(piece)
            else:
                self.lines.append(piece[:record_length])
        self.next = 0

    def read(self):
        """The next line, or None at the end of the input."""
        if self.next >= len(self.lines):
            return None
        self.next += 1
        return self.lines[self.next - 1]

    def read_or_fail(self):
        line = self.read()
        if line is None:
            raise RunError(9, "end of file", self.name)
        return line


# ---- numbers --------------------------------------------------------------------------------
REAL = re.compile(r"([+-]?)(\d*)(?:\.(\d*))?(?:[EeDdQq]([+-]?\d+)|\+([+-]?\d+)|-(\d+))?\Z")


def real(text, decimals, single):
    """A real number by the reading rule: implied decimals without a point, the first 20
    significant digits, nearest double (then nearest single)."""
    if text == "":
        return 0.0
    m = REAL.match(text)
    if not m or (m.group(2) == "" and not m.group(3)):
        raise RunError(7)
    sign, whole, frac = m.group(1), m.group(2), m.group(3)
    exp_text = m.group(4) or m.group(5) or (("-" + m.group(6)) if m.group(6) else None)
    if frac is None:
        digits, scale = whole, -decimals
    else:
        digits, scale = whole + frac, -len(frac)
    kept = digits.lstrip("0")
    if len(kept) > 20:
        scale += len(kept) - 20
        kept = kept[:20]
    exponent = int(exp_text) if exp_text is not None else 0
    value = Decimal(sign + (kept or "0")).scaleb(scale + exponent)
    try:
        x = float(value)
    except OverflowError:
        raise RunError(38)
    if x in (float("inf"), float("-inf")) or (single and abs(x) > SINGLE_MAX):
        raise RunError(38)
    return f32(x) if single else x


def integer(text):
    """An integer: an optional sign and digits."""
    if not re.fullmatch(r"[+-]?\d+", text):
        raise RunError(7)
    v = int(text)
    if not INT_MIN <= v <= INT_MAX:
        raise RunError(37)
    return v


# ---- fixed fields -----------------------------------------------------------------------------
def read_fields(line, fields, record_length):
    """The values of one line read through fixed fields, each (kind, width, decimals) with kind
    "i" (integer), "s" (single) or "d" (double); blanks count for nothing, a short line reads its
    missing columns as blanks."""
    line = line.ljust(record_length)
    values, column = [], 0
    for kind, width, decimals in fields:
        text = line[column:column + width].replace(" ", "")
        column += width
        if kind == "i":
            values.append(0 if text == "" else integer(text))
        else:
            values.append(real(text, decimals, kind == "s"))
    return values


# ---- free format ------------------------------------------------------------------------------
def read_free(source, kinds, values):
    """Reads values for the variables of the given kinds ("i" integer, "s" single, "d" double)
    into the list values, which holds their values before the read (kept where the input leaves
    them unchanged). Every read starts on a new line; the rest of its last line is dropped."""
    line = source.read_or_fail()
    p = 0
    i = 0
    while i < len(kinds):
        while p >= len(line):
            line = source.read_or_fail()
            p = len(line) - len(line.lstrip(" \t"))
        while p < len(line) and line[p] in " \t":
            p += 1
        repeat = None
        m = re.match(r"[+-]?\d+\*", line[p:])
        if m:
            repeat = int(line[p:p + m.end() - 1])
            if repeat < 1:
                raise RunError(7)
            if repeat > INT_MAX:
                raise RunError(37)
            p += m.end()
        r = repeat or 1
        if p >= len(line):
            if repeat is not None:
                i += r
                continue
            continue
        c = line[p]
        after = line[p + 1:p + 2].upper()
        if c == "/":
            return
        if c == "," or (repeat is not None and c == " "):
            i += r
            p += 1
            continue
        if c in "+-0123456789" or (c == "." and after not in ("T", "F")):
            end = p
            while end < len(line) and line[end] not in " \t,/)":
                end += 1
            text = line[p:end]
            for _ in range(r):
                if i >= len(kinds):
                    break
                kind = kinds[i]
                values[i] = integer(text) if kind == "i" else real(text, 0, kind == "s")
                i += 1
            p = end
            while p < len(line) and line[p] in " \t":
                p += 1
            if p < len(line) and line[p] == ",":
                p += 1
            continue
        if c in "'(TFtf" or c == ".":
            raise RunError(11)
        raise RunError(7)
