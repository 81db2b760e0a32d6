#!/usr/bin/env python3
"""Writes selmora's program cases under tests/programs/selmora/<case>/; every expected byte comes
from selmora_model.py, nothing from the program's own output.
Run: python3 tests/selection/make_program_cases.py [--check]
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_cases  # noqa: E402
from selmora_model import INPUT, OUTPUT, PARAMETERS, run  # noqa: E402


def lines(*texts):
    return "".join(t + "\r\n" for t in texts)


def par(factors, counts, area, heading="SELMORA PARAMETERS"):
    """A parameter file: heading, factors line, counts line, second heading, area line."""
    return lines(heading, factors, counts, "AREA", area)


def points(rows):
    """Point lines as typed in the input layout (I7,2F10.1,F10.3)."""
    return "".join("%7d%10.1f%10.1f%10.3f\r\n" % row for row in rows)


OLD = lines("old line one", "old line two", "old line three", "old line four")
PLAIN = "1.0 1.0 -999.0"
ALL = "0 0 0 1"
NO_AREA = "0 0.0 0.0 0.0 0.0"
# Ten points along a line, and six around the window 100..200 x 300..400.
TEN = points([(i, 100.0 * i, -10.0 * i, 0.5 * i) for i in range(1, 11)])
EDGE = points([(1, 100.0, 300.0, 1.0), (2, 200.0, 400.0, 2.0), (3, 150.0, 300.0, 3.0),
               (4, 99.9, 350.0, 4.0), (5, 150.0, 400.1, 5.0), (6, 200.0, 350.0, 6.0)])


def case(name, stdin, given, check_unchanged=(), check_created=True, status=0):
    """A case whose expected output, files and status the model gives. The output point file
    is always compared; the parameter and input files when named, or when the run creates them
    (unless check_created is off)."""
    stdout, after, expected_status = run(stdin, given)
    assert expected_status == status, (name, expected_status)
    shown = [n for n in (PARAMETERS, INPUT, OUTPUT) if n in after and (
        n == OUTPUT or n in check_unchanged or (n not in given and check_created))]
    program_cases.write_case("selmora", name, stdin, given, stdout,
                             {n: after[n] for n in shown}, status)


def make_all():
    # Every record copied and written anew through the output layout: blanks inside a number
    # count for nothing, implied decimals, z through single precision, the void value dropped,
    # columns after the 37th ignored.
    copy_all = ("    101   35123.4   -1234.5    12.500\r\n"
                "    102   1234567  -12345  123456.789\r\n"
                "    103   -0.04       99.95999999.999\r\n"
                "    104    5000.0    6000.0     1.000EXTRA TEXT AFTER COLUMN 37\r\n"
                "    105    7000.0    8000.0  -999.000\r\n"
                "  1 0 6     123.5    -200.0     0.001\r\n")
    case("copy_all", "0\n", {PARAMETERS: par(PLAIN, ALL, "0 0.0 0.0 1000.0 1000.0"),
                             INPUT: copy_all, OUTPUT: OLD}, check_unchanged=[INPUT])
    case("empty_input", "0\n", {PARAMETERS: par(PLAIN, ALL, NO_AREA), OUTPUT: OLD})
    case("empty_line_is_zero_record", "0\n",
         {PARAMETERS: par(PLAIN, ALL, "0 0.0 0.0 1000.0 1000.0"),
          INPUT: "      1     100.0     200.0     1.000\n\n      3     300.0      50.0     2.000\n"})

    # The output layouts.
    case("answer_slash_is_format_0", "/\n", {PARAMETERS: par(PLAIN, ALL, NO_AREA),
                                             INPUT: TEN[:2 * 39]})
    case("format_1_exponent_z", "1\n", {
        PARAMETERS: par(PLAIN, ALL, NO_AREA),
        INPUT: points([(12, 12345.6, -2345.5, 12.25), (13, 1.0, 2.0, -12.34),
                       (14, 1.0, 2.0, 0.0)]) + "     15       1.0       2.0   9.99996\r\n"})
    case("format_2_five_decimals", "2\n", {
        PARAMETERS: par(PLAIN, ALL, NO_AREA),
        INPUT: "      1 139.12345  35.67890     1.500\r\n"
               + points([(2, 10000.0, -999.5, 2.0), (3, 9999.5, -1000.0, 3.0)])})
    case("format_3_writes_nothing", "3\n", {PARAMETERS: par(PLAIN, "0 0 0 2", NO_AREA),
                                            INPUT: TEN, OUTPUT: OLD})
    # Echo fields too narrow for their values show asterisks.
    case("echo_too_wide", "100\n", {
        PARAMETERS: par("1000.0 -1.0 -999.0", "100 100000000 -9999999 1000",
                        "-10 -1000000000 0.0 12345678.9 0.0"),
        INPUT: TEN[:2 * 39], OUTPUT: OLD})

    # Ordinals: skip step and count window.
    case("count_window_11_to_20", "0\n", {
        PARAMETERS: par(PLAIN, "1 11 20 1", NO_AREA),
        INPUT: points([(i, 1000.0 + i, 2000.0 - i, 0.25 * i) for i in range(1, 101)])})
    case("skip_2_window_1_to_5", "0\n", {PARAMETERS: par(PLAIN, "1 1 5 2", NO_AREA),
                                         INPUT: TEN})
    case("negative_skip", "0\n", {PARAMETERS: par(PLAIN, "0 0 0 -3", NO_AREA), INPUT: TEN})
    case("top_above_end", "0\n", {
        PARAMETERS: par(PLAIN, "1 8 3 3", NO_AREA),
        INPUT: points([(i, 10.0 * i, 5.0 * i, 1.0) for i in range(1, 21)]), OUTPUT: OLD})
    case("count_7_area_5", "0\n", {
        PARAMETERS: par(PLAIN, "7 2 4 1", "5 0.0 0.0 100.0 100.0"),
        INPUT: points([(1, 10.0, 10.0, 1.0), (2, 20.0, 20.0, 2.0), (3, 500.0, 30.0, 3.0),
                       (4, 40.0, 40.0, 4.0), (5, 50.0, 50.0, 5.0), (6, 60.0, 60.0, 6.0)])})
    # A skip step of 0, typed or left out, is refused before the menu.
    case("skip_zero_refused", "0\n", {PARAMETERS: par(PLAIN, "0 0 0 0", NO_AREA),
                                      INPUT: EDGE, OUTPUT: OLD})
    case("skip_left_out", "0\n", {PARAMETERS: par(PLAIN, "1 5 9 /", NO_AREA),
                                  INPUT: EDGE, OUTPUT: OLD})

    # The window: edges inside, a window that is a line, reversed bounds.
    case("edge_points_pick", "0\n", {PARAMETERS: par(PLAIN, ALL, "1 100.0 300.0 200.0 400.0"),
                                     INPUT: EDGE})
    case("edge_points_remove", "0\n", {PARAMETERS: par(PLAIN, ALL, "2 100.0 300.0 200.0 400.0"),
                                       INPUT: EDGE})
    case("line_window", "0\n", {PARAMETERS: par(PLAIN, ALL, "1 150.0 0.0 150.0 1000.0"),
                                INPUT: EDGE})
    case("reversed_x_pick", "0\n", {PARAMETERS: par(PLAIN, ALL, "1 200.0 300.0 100.0 400.0"),
                                    INPUT: EDGE, OUTPUT: OLD})
    case("reversed_x_remove", "0\n", {PARAMETERS: par(PLAIN, ALL, "2 200.0 300.0 100.0 400.0"),
                                      INPUT: EDGE})
    case("reversed_y", "0\n", {PARAMETERS: par(PLAIN, ALL, "1 100.0 400.0 200.0 300.0"),
                               INPUT: EDGE, OUTPUT: OLD}, check_unchanged=[INPUT])
    case("reversed_x_and_y", "", {PARAMETERS: par(PLAIN, ALL, "1 200.0 400.0 100.0 300.0")})
    # An XST of 0.1 is held as a single slightly above one tenth.
    case("single_precision_bound", "0\n", {
        PARAMETERS: par(PLAIN, ALL, "1 0.1 0.0 10.0 10.0"),
        INPUT: "      1       0.1       1.0     1.000\r\n"
               "      20.10000002       1.0     2.000\r\n"
               "      3       0.2       1.0     3.000\r\n"})
    case("window_on_scaled_coordinates", "0\n", {
        PARAMETERS: par("2.0 1.0 -999.0", ALL, "1 0.0 0.0 100.0 100.0"),
        INPUT: points([(1, 0.0, 10.0, 1.0), (2, 50.0, 50.0, 2.0), (3, 50.1, 10.0, 3.0),
                       (4, 25.0, -0.1, 4.0), (5, 25.0, 25.0, 5.0)])})
    case("void_before_scaling", "0\n", {
        PARAMETERS: par("1.0 2.0 10.0", ALL, NO_AREA),
        INPUT: points([(1, 10.0, 20.0, 10.0), (2, 30.0, 40.0, 5.0), (3, 50.0, 60.0, 7.5)])})

    # Runs that end with an error line.
    case("letter_in_point_line", "0\n", {
        PARAMETERS: par(PLAIN, ALL, NO_AREA),
        INPUT: TEN[:2 * 39] + "      3     3O0.0     -30.0     1.500\r\n" + TEN[3 * 39:4 * 39],
        OUTPUT: OLD}, status=1)
    case("console_ends_at_menu", "", {PARAMETERS: par(PLAIN, ALL, NO_AREA), INPUT: TEN,
                                      OUTPUT: OLD}, status=1)
    case("short_parameter_file", "0\n", {
        PARAMETERS: lines("HEAD", PLAIN, ALL), OUTPUT: OLD}, check_created=False, status=1)
    case("missing_parameter_file", "0\n",
         {"input/trazen.par": "not this program's parameters\n"}, status=1)
    case("no_input_folder", "0\n", {"readme.txt": "no input folder here\n"}, status=1)


if __name__ == "__main__":
    make_all()
    program_cases.finish(["selmora"])
