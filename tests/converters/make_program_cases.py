#!/usr/bin/env python3
"""Writes the point converters' program cases under tests/programs/<deliverable>/<case>/.

Every expected byte comes from tests/support/survey_model.py (the formulas written out afresh)
and the texts below; nothing is taken from the programs' own output. Each pass's result is also checked to lie
clear of a rounding boundary, so that the last bits of a double cannot change a printed digit.
Run from anywhere: python3 tests/converters/make_program_cases.py [--check]
(--check compares the case folders in the tree with freshly made ones and changes nothing).
"""
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import program_cases  # noqa: E402
import survey_model as r  # noqa: E402

CRLF = "\r\n"
QUESTION = "=====>  press <1> (continue) or <0> (end), and <Enter>"
PAUSE = '*** Finish *** // <Enter>, later < close "Window" >'
NOT_CONVERGED = " *** No convergence: this point has no latitude and longitude about this origin ***"
# The wording of the error lines after the fixed "*ERR* IO-nn".
ERRORS = {
    "end_of_file": "*ERR* IO-09 end of file: console",
    "bad_character": "*ERR* IO-07 invalid character in a number",
    "directory": "*ERR* IO-09 Is a directory: {file}",
}

PLANE = dict(
    prompt="X(meter:easting) Y(meter:northing)  Lat.(Org/ddmm) Long.(Org/ddmm) ,and <Enter>",
    header=" Lat.(ddmm.mmmm) Long.(ddmm.mmmm) <-- X(m:easting) Y(m:northing)",
    origin=" " * 25 + "origin : Lat.(ddmm.mmm) Long.(ddmm.mmm)")
POLY_PLANE = dict(
    prompt="X(meter:easting) Y(meter:northing)  Lat.(Org/ddmm) Long.(Org/dddmm) ,and <Enter>",
    header=" Lat.(ddmm.mmmm) Long.(dddmm.mmmm) <-- X(m:easting) Y(m;northing)",
    origin=" " * 25 + "origin : Lat.(ddmm.mmm) Long.(dddmm.mmm)")
GEO = dict(
    prompt="Lat.(ddmm.m*) Long.(dddmm.m*) Lat.(Org/ddmm.m*) Long.(Org/dddmm.m*) ,and <Enter>",
    header="X(m:easting) Y(m:northing) <-- Lat.(ddmm.mmmm) Long.(dddmm.mmmm)",
    origin=" " * 25 + "origin : Lat.(ddmm.mmmm) Long.(dddmm.mmmm)")

assert len(PLANE["prompt"]) == 79 and len(POLY_PLANE["prompt"]) == 80
assert len(GEO["prompt"]) == 80
assert len(PLANE["header"]) == 64 and len(POLY_PLANE["header"]) == 65
assert len(GEO["header"]) == 64


# The converters take only an origin latitude of exactly zero as the equator (UTM case), and
# the polyconic ones hold the WGS84 arc coefficients as constants.
def tm_wgs(lat, lon, lat0, lon0):
    return r.tm(lat, lon, lat0, lon0, r.WGS84, r.EXACT_ZERO)


def tm_bessel(lat, lon, lat0, lon0):
    return r.tm(lat, lon, lat0, lon0, r.BESSEL, r.EXACT_ZERO)


def polyconic_held(lat, lon, lat0, lon0):
    return r.polyconic(lat, lon, lat0, lon0, r.WGS84, r.HELD_WGS84_ARC)


BUILDS = {
    "parvix": dict(texts=PLANE, file="parvix.txt", forward=tm_wgs, inverse=True),
    "parvix_bessel": dict(texts=PLANE, file="parvix.txt", forward=tm_bessel, inverse=True),
    "tessol": dict(texts=POLY_PLANE, file="tessol.txt", forward=polyconic_held, inverse=True),
    "quorel": dict(texts=GEO, file="quorel.txt", forward=tm_wgs, inverse=False),
    "quorel_bessel": dict(texts=GEO, file="quorel.txt", forward=tm_bessel, inverse=False),
    "mirvane": dict(texts=GEO, file="mirvane.txt", forward=polyconic_held, inverse=False),
}


def stable(fields):
    """Formats (value, w, d) fields; fails when a nudge of the value would change a digit."""
    out = []
    for value, w, d in fields:
        text = r.fixed(value, w, d)
        if math.isfinite(value):
            nudge = abs(value) * 1e-12 + 1e-12
            assert r.fixed(value + nudge, w, d) == text == r.fixed(value - nudge, w, d), \
                (value, w, d)
        out.append(text)
    return out


def inverse_result(build, x, y, lat0, lon0):
    """(lat, lon, converged) as the inverse iteration gives them, checked for stability."""
    try:
        lat, lon = r.inverse_chord(y, x, lat0, lon0, build["forward"])
    except (RuntimeError, ValueError, OverflowError):
        return math.nan, math.nan, False
    # A tiny change of the typed point must not move the point where the iteration stops.
    lat2, lon2 = r.inverse_chord(y + 1e-7, x + 1e-7, lat0, lon0, build["forward"])
    assert abs(lat2 - lat) < 1e-9 and abs(lon2 - lon) < 1e-9, (x, y, lat, lat2, lon, lon2)
    return lat, lon, True


def block(build, values):
    """The console lines of one pass's result block (header to the empty line)."""
    texts = build["texts"]
    a, b, c, d = values
    lines = []
    if build["inverse"]:
        x, y, LAT0, LONG0 = values
        lat, lon, converged = inverse_result(
            build, x, y, r.degmin_to_deg(LAT0), r.degmin_to_deg(LONG0))
        if not converged:
            lines.append(NOT_CONVERGED)
        LATO = r.deg_to_degmin(lat) if converged else math.nan
        LONGO = r.deg_to_degmin(lon) if converged else math.nan
        f = stable([(LATO, 11, 4), (LONGO, 11, 4), (x, 12, 3), (y, 12, 3),
                    (LAT0, 10, 3), (LONG0, 10, 3)])
        value_line = f[0] + " " + f[1] + " " + f[2] + " " + f[3]
        origin_line = " " * 35 + f[4] + " " + f[5]
    else:
        LAT, LONG, LAT0, LONG0 = values
        north, east = build["forward"](r.degmin_to_deg(LAT), r.degmin_to_deg(LONG),
                                       r.degmin_to_deg(LAT0), r.degmin_to_deg(LONG0))
        f = stable([(east, 12, 1), (north, 12, 1), (LAT, 11, 4), (LONG, 12, 4),
                    (LAT0, 11, 4), (LONG0, 12, 4)])
        value_line = f[0] + " " + f[1] + " " + f[2] + " " + f[3]
        origin_line = " " * 35 + f[4] + " " + f[5]
    return lines, [texts["header"], texts["origin"], value_line, origin_line, ""]


def write(path, text):
    program_cases.write(path, text.encode("ascii"))


def make_case(deliverable, name, stdin, passes, ending="pause", error=None, given=None,
              prompt_before_error=False, expect_files=None):
    """passes: the four values each pass works with, after the answer is read.
    ending: "pause" (closing pause) or "error" (error line after the last console line;
    with prompt_before_error, the run failed at a further four-value answer)."""
    build = BUILDS[deliverable]
    out = []
    logged = []
    for values in passes:
        out.append(build["texts"]["prompt"])
        console_only, lines = block(build, values)
        out += console_only + lines
        logged += lines
        out.append(QUESTION)
    if prompt_before_error:
        out.append(build["texts"]["prompt"])
    stdout = "".join(line + CRLF for line in out)
    if ending == "pause":
        stdout += PAUSE
    else:
        stdout += ERRORS[error].format(file=build["file"]) + CRLF
    folder = program_cases.folder(deliverable, name)
    write(os.path.join(folder, "stdin"), stdin)
    for file, content in (given or {}).items():
        write(os.path.join(folder, "given", file), content)
    write(os.path.join(folder, "expect", "stdout"), stdout)
    if ending != "pause":
        write(os.path.join(folder, "expect", "status"), "1\n")
    if expect_files is None:
        if logged:
            expect_files = {build["file"]: "".join(line + CRLF for line in logged)}
        else:
            expect_files = {build["file"]: (given or {}).get(build["file"], "")}
    for file, content in expect_files.items():
        write(os.path.join(folder, "expect", "files", file), content)


OLD = "".join(f"old line {i}\r\n" for i in range(1, 11))


def make_all():
    # parvix: transverse Mercator on WGS84, inverted.
    make_case("parvix", "origin_example", "0 0 3600 13900\n0\n\n", [(0, 0, 3600, 13900)])
    # One value per line; the fifth value (a 1) must not become the continue answer.
    make_case("parvix", "one_value_per_line", "0\n0\n3600\n13900 1\n0\n\n",
              [(0, 0, 3600, 13900)])
    make_case("parvix", "known_point", "-7560.027 -55468.447 3600 13950\r\n0\r\n\r\n",
              [(-7560.027, -55468.447, 3600, 13950)])
    # Answers 1, 2, -1 and a slash (keeping the -1 of the pass before) continue; 0 ends.
    # Empty lines before an answer are passed over. Old content does not survive.
    make_case("parvix", "continue_answers",
              "10000 20000 3600 13950\n1\n"
              "-7560.027 -55468.447 3600 13950\n\n  \n2\n"
              "0 0 3600 13900\n-1\n"
              "10000 20000 3600 13950\n/\n"
              "0 0 3600 13900\n0\n\n",
              [(10000, 20000, 3600, 13950), (-7560.027, -55468.447, 3600, 13950),
               (0, 0, 3600, 13900), (10000, 20000, 3600, 13950), (0, 0, 3600, 13900)],
              given={"parvix.txt": OLD})
    # A slash keeps the values after it; an empty place between commas keeps that one value.
    make_case("parvix", "slash_and_null",
              "10000 20000 3600 13950\n1\n"
              "-7560.027 -55468.447 /\n1\n"
              "5000,,3545,13945\n1\n"
              "/\n0\n\n",
              [(10000, 20000, 3600, 13950), (-7560.027, -55468.447, 3600, 13950),
               (5000, -55468.447, 3545, 13945), (5000, -55468.447, 3545, 13945)])
    # Before their first read the values are zero: origin (0, 0), the UTM case.
    make_case("parvix", "first_answer_slash", "/\n0\n\n", [(0, 0, 0, 0)])
    # Before the first continue answer it is 0: a slash there ends the loop.
    make_case("parvix", "first_continue_slash", "0 0 3600 13900\n/\n\n", [(0, 0, 3600, 13900)])
    make_case("parvix", "continue_decimal_point", "0 0 3600 13900\n1.0\n\n",
              [(0, 0, 3600, 13900)], ending="error", error="bad_character")
    make_case("parvix", "end_of_input_at_continue", "0 0 3600 13900\n", [(0, 0, 3600, 13900)],
              ending="error", error="end_of_file")
    make_case("parvix", "end_of_input_at_first_answer", "", [], ending="error",
              error="end_of_file", given={"parvix.txt": OLD}, prompt_before_error=True)
    make_case("parvix", "end_of_input_at_second_answer", "0 0 3600 13900\n1\n",
              [(0, 0, 3600, 13900)], ending="error", error="end_of_file",
              given={"parvix.txt": OLD}, prompt_before_error=True)
    make_case("parvix", "end_of_input_at_pause", "0 0 3600 13900\n0\n", [(0, 0, 3600, 13900)])
    make_case("parvix", "old_content_replaced", "0 0 3600 13900\n0\n\n", [(0, 0, 3600, 13900)],
              given={"parvix.txt": OLD})
    # An output file that cannot be opened ends the run before the first prompt.
    make_case("parvix", "output_file_is_a_folder", "0 0 3600 13900\n0\n\n", [], ending="error",
              error="directory", given={"parvix.txt/keep": "kept\r\n"},
              expect_files={"parvix.txt/keep": "kept\r\n"})
    make_case("parvix", "not_converged", "10000000 0 3600 13900\n0\n\n",
              [(10000000, 0, 3600, 13900)])

    # parvix_bessel: the Bessel pair (36, 141) about (36, 139 50') inverted; the longitude
    # comes back a few millionths of a minute below 141 degrees and shows as 14100.0000.
    make_case("parvix_bessel", "known_point", "105170.152 629.420 3600 13950\n0\n\n",
              [(105170.152, 629.420, 3600, 13950)])

    # tessol: polyconic, inverted; also about an origin on the equator.
    make_case("tessol", "known_point",
              "-7560.782 -55473.995 3600 13950\n1\n111319.491 0 0 14100\n0\n\n",
              [(-7560.782, -55473.995, 3600, 13950), (111319.491, 0, 0, 14100)])
    make_case("tessol", "not_converged", "20000000 0 3600 13900\n0\n\n",
              [(20000000, 0, 3600, 13900)])

    # quorel: transverse Mercator on WGS84.
    make_case("quorel", "origin_example", "3600 13900 3600 13900\n0\n\n",
              [(3600, 13900, 3600, 13900)])
    make_case("quorel", "equator_origin",
              "0 13900 0 13900\n1\n3600 13900 0 13900\n1\n30 14200 0 14100\n0\n\n",
              [(0, 13900, 0, 13900), (3600, 13900, 0, 13900), (30, 14200, 0, 14100)])
    make_case("quorel", "known_point", "3530 13945 3600 13950\n0\n\n",
              [(3530, 13945, 3600, 13950)])
    make_case("quorel", "first_answer_slash", "/\n0\n\n", [(0, 0, 0, 0)])
    make_case("quorel", "letter_in_answer", "3600 13900 3600 abc\n0\n\n", [], ending="error",
              error="bad_character", given={"quorel.txt": OLD}, prompt_before_error=True)

    make_case("quorel_bessel", "known_point", "3600 14100 3600 13950\n0\n\n",
              [(3600, 14100, 3600, 13950)])

    # mirvane: polyconic; the southern mirror image too.
    make_case("mirvane", "known_points",
              "3530 13945 3600 13950\n1\n3600 14100 3600 13950\n1\n-3530 13945 -3600 13950\n"
              "0\n\n",
              [(3530, 13945, 3600, 13950), (3600, 14100, 3600, 13950),
               (-3530, 13945, -3600, 13950)])


if __name__ == "__main__":
    make_all()
    program_cases.finish(list(BUILDS))
