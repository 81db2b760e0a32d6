#!/usr/bin/env python3
"""Writes the tarvek and tarvek_poly program cases (tests/programs/<deliverable>/<case>/) from
tarvek_model.py. Run it after changing a case here, and review the difference of the written
bytes before committing them.
Run: python3 tests/gravity/make_program_cases.py [--check]
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import program_cases  # noqa: E402
from tarvek_model import (CRLF, MENU, PAUSE_START, Station, echo_lines, polyconic_wgs84,  # noqa: E402
                          run, window_echo)

write = program_cases.write


def par_file(lines):
    return "".join(line + "\r\n" for line in lines)


def case(deliverable, name, stdin, par, stations, expected, status=0, extra_given=None,
         origin_text=None, extra_expect=None):
    folder = program_cases.folder(deliverable, name)
    write(os.path.join(folder, "stdin"), stdin)
    if par is not None:
        write(os.path.join(folder, "given", "input", "tarvek.par"), par)
    if origin_text is None and stations is not None:
        origin_text = "".join(s.line() + "\r\n" for s in stations)
    if stations is not None:
        write(os.path.join(folder, "given", "origin.dat"), origin_text)
    for relative, data in (extra_given or {}).items():
        write(os.path.join(folder, "given", relative), data)
    stdout, listing, results = expected
    write(os.path.join(folder, "expect", "stdout"), stdout)
    if listing is not None:
        write(os.path.join(folder, "expect", "files", "tarvek.txt"), listing)
    if results is not None:
        write(os.path.join(folder, "expect", "files", "tarvek.dat"), results)
    for relative, data in (extra_expect or {}).items():
        write(os.path.join(folder, "expect", "files", relative), data)
    if status != 0:
        write(os.path.join(folder, "expect", "status"), "%d\n" % status)


TERRAIN = [0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 0.0, 0.5, 0.5, 0.5, 0.5, 0.0, 0.0, 0.0, 99.99]
WITH_T15 = TERRAIN[:14] + [1.25]
NOISY = [7.5, 1.0, 2.0, 3.0, 4.0, 5.0, 6.5, 0.5, 0.5, 0.5, 0.5, 8.25, 9.125, 3.0, 99.99]

# A window around Tokyo, origin 36N 139 50E.
TOKYO_WINDOW = (3500.0, 13900.0, 3600.0, 14000.0, 3600.0, 13950.0)


def tokyo_stations():
    return [
        Station(101, 35, 30.5, 139, 45.25, h=100.0, g=979780.0, code="A01"),
        Station(102, 35, 12.0, 139, 10.0, h=-50.0, g=979780.0, code="B02", listed=(12, 3, 45)),
        Station(103, 35, 45.125, 139, 55.5, h=250.5, g=979850.25, T=TERRAIN, code="C"),
        Station(104, 35, 20.0, 139, 30.0, h=1234.567, g=979450.0, T=WITH_T15, ground=1200.0),
        Station(105, 37, 0.0, 139, 30.0, h=10.0, g=979800.0),  # north of the window
        Station(1234567, 35, 59.9999, 139, 59.9999, h=12.0, g=979790.5, listed=(10000, 99, 7),
                T=NOISY),
        Station(107, 35, 40.0, 139, 50.0, h=0.0, g=980400.0),  # free-air anomaly above 500
    ]


def make_all():
    header = ["gravity reduction parameters, a header line longer than eight", "", "x"]
    tokyo_par = par_file(header + ["2.67,2,1,1,5", "3500.00 13900.00 3600.00", "",
                                   "14000.00,3600.00, 13950.00"])
    tokyo = tokyo_stations()
    # The echoes, the menu, the listing with its columns, the answer replacing ISLCT 2.
    case("tarvek", "bouguer_listing", "\n0\n\n", tokyo_par, tokyo,
         run(2.67, 2, 1, 1, TOKYO_WINDOW, 0, tokyo),
         extra_given={"tarvek.dat": "old results\r\n" * 40, "tarvek.txt": "old listing\r\n" * 3})
    case("tarvek_poly", "bouguer_listing", "\n0\n\n", tokyo_par, tokyo,
         run(2.67, 2, 1, 1, TOKYO_WINDOW, 0, tokyo, projection=polyconic_wgs84))
    for answer in (1, 2, 3, 4):
        case("tarvek", "quantity_%d" % answer, "\n%d\n\n" % answer, tokyo_par, tokyo,
             run(2.67, 2, 1, 1, TOKYO_WINDOW, answer, tokyo))

    # An answer outside 0-4 gives Bouguer anomalies without a mode line; LIST 0 lists nothing.
    quiet_par = par_file(header + ["2.3 0 0 0", "3500 13900 3600 14000 3600 13950"])
    case("tarvek", "answer_100_list_0", "\n100\n\n", quiet_par, tokyo,
         run(2.3, 0, 0, 0, TOKYO_WINDOW, 100, tokyo))
    case("tarvek", "answer_5", "\n5\n\n", tokyo_par, tokyo[:3],
         run(2.67, 2, 1, 1, TOKYO_WINDOW, 5, tokyo[:3]))

    # A slash leaves the values after it at their start, zero: density 0, no listing, and the
    # answer "/" is the Bouguer anomaly.
    slash_par = par_file(header + ["2.5 /", "3500 13900 3600 14000 3600 13950"])
    case("tarvek", "slash_values", "\n/\n\n", slash_par, tokyo,
         run(2.5, 0, 0, 0, TOKYO_WINDOW, 0, tokyo))

    # An empty station file: unset extremes, zero counts, old results cut away.
    case("tarvek", "empty_origin", "\n0\n\n", tokyo_par, [],
         run(2.67, 2, 1, 1, TOKYO_WINDOW, 0, []),
         extra_given={"tarvek.dat": "old results\r\n" * 5})

    # Geographic output: origin 90N 180E; decimal degrees with five decimals.
    geo_window = (3500.0, 13900.0, 3600.0, 14000.0, 9000.0, 18000.0)
    geo_par = par_file(header + ["2.67 0 1 1", "3500 13900 3600 14000 9000 18000"])
    case("tarvek", "geographic", "\n1\n\n", geo_par, tokyo,
         run(2.67, 0, 1, 1, geo_window, 1, tokyo))
    # An origin latitude of 89.99 degrees stays projected.
    near_pole = (3500.0, 13900.0, 3600.0, 14000.0, 8959.4, 18000.0)
    near_pole_par = par_file(header + ["2.67 0 1 1", "3500 13900 3600 14000 8959.4 18000"])
    case("tarvek", "origin_89_99_projected", "\n0\n\n", near_pole_par, tokyo[:2],
         run(2.67, 0, 1, 1, near_pole, 0, tokyo[:2]))

    # The window's bounds pass; the equator and the zero meridian are skipped; packed signs.
    zero_window = (-200.0, -200.0, 200.0, 200.0, 0.0, 0.0)
    zero_par = par_file(header + ["2.67 0 0 1", "-200 -200 200 200 0 0"])
    zero_stations = [
        Station(1, 0, 30.0, 0, 30.0, h=10.0, g=978100.0),
        Station(2, -2, 0.0, 1, 0.0, h=10.0, g=978100.0),      # LAT = ALAS
        Station(3, 2, 0.0, 1, 0.0, h=10.0, g=978100.0),       # LAT = ALAN
        Station(4, 1, 0.0, -2, 0.0, h=10.0, g=978100.0),      # LON = ALOW
        Station(5, 1, 0.0, 2, 0.0, h=10.0, g=978100.0),       # LON = ALOE
        Station(6, -2, 0.0001, 1, 0.0, h=10.0, g=978100.0),   # south of ALAS
        Station(7, 2, 0.0001, 1, 0.0, h=10.0, g=978100.0),    # north of ALAN
        Station(8, 1, 0.0, -2, 0.0001, h=10.0, g=978100.0),   # west of ALOW
        Station(9, 1, 0.0, 2, 0.0001, h=10.0, g=978100.0),    # east of ALOE
        Station(10, 0, 0.0, 1, 0.0, h=10.0, g=978100.0),      # on the equator
        Station(11, 1, 0.0, 0, 0.0, h=10.0, g=978100.0),      # on the zero meridian
        Station(12, 0, 0, 0, 0, raw=""),          # an empty line
        Station(13, -1, 30.0, -1, -30.0, h=10.0, g=978100.0),  # -1 30' and -0 30'... packed -130, -70
        Station(14, 0, -30.0, 0, 45.5, h=10.0, g=978100.0),   # -0 30'
        Station(15, 0, 0, 0, 0, raw="     15"),   # a short line: zeros, skipped
    ]
    case("tarvek", "window_bounds", "\n0\n\n", zero_par, zero_stations,
         run(2.67, 0, 0, 1, zero_window, 0, zero_stations))

    # Ground heights: -11000 and 9000 pass, beyond them only free-air output reduces.
    ground_stations = [
        Station(21, 35, 10.0, 139, 10.0, h=5.0, ground=-12000.0),
        Station(22, 35, 11.0, 139, 11.0, h=5.0, ground=-11000.0),
        Station(23, 35, 12.0, 139, 12.0, h=5.0, ground=9000.0),
        Station(24, 35, 13.0, 139, 13.0, h=5.0, ground=9000.5),
        Station(25, 35, 14.0, 139, 14.0, h=-40.0, ground=-40.0),
    ]
    ground_par = par_file(header + ["2.67 0 0 1", "3500 13900 3600 14000 3600 13950"])
    for answer in (0, 1, 3):
        case("tarvek", "ground_limits_%d" % answer, "\n%d\n\n" % answer, ground_par,
             ground_stations, run(2.67, 0, 0, 1, TOKYO_WINDOW, answer, ground_stations))

    # Absurd heights are dropped by the free-air limit; only the total counts them.
    def with_height(number, minutes, height_field):
        line = Station(number, 35, minutes, 139, minutes).line()
        return Station(number, 35, minutes, 139, minutes, raw=line[:28] + height_field + line[37:],
                       dropped=True)

    absurd = [
        Station(31, 35, 20.0, 139, 20.0, h=100.0),
        with_height(32, 21.0, "-3.40E+38"),
        with_height(33, 22.0, " -1.0E+25"),
        with_height(34, 23.0, "  1.0E+30"),
        Station(35, 35, 24.0, 139, 24.0, h=-9900000.0),
    ]
    expected = run(2.67, 0, 0, 1, TOKYO_WINDOW, 1, absurd)
    case("tarvek", "absurd_heights", "\n1\n\n", ground_par, absurd, expected)


    # Fields without a decimal point take their implied decimals; blanks inside a number count
    # for nothing; a line cut short reads its missing fields as blanks.
    plain = Station(41, 35, 30.5, 139, 45.25, h=100.0, g=979780.0, code="A01")
    line = plain.line()
    implied = line[:10] + " 305000" + line[17:21] + "45 2500" + line[28:]
    assert len(implied) == 249
    digits_only = Station(0, 0, 0, 0, 0, raw=implied)
    digits_only.decoded = plain.decoded
    short = Station(42, 35, 40.0, 139, 40.0, raw=Station(42, 35, 40.0, 139, 40.0).line()[:40],
                    dropped=True)
    case("tarvek", "implied_decimals", "\n0\n\n", tokyo_par, [digits_only, short],
         run(2.67, 2, 1, 1, TOKYO_WINDOW, 0, [digits_only, short]))

    # A station record that cannot be read ends the run with its error line and status 1; the
    # records before it stay, and a field that is never used is checked all the same.
    def spoiled(station, first, text):
        line = station.line()
        return Station(0, 0, 0, 0, 0, raw=line[:first - 1] + text + line[first - 1 + len(text):])

    bad = tokyo[:2] + [spoiled(tokyo[2], 68, "   979O00.0")] + tokyo[3:]
    case("tarvek", "bad_station_ignored_field", "\n0\n\n", tokyo_par, bad,
         run(2.67, 2, 1, 1, TOKYO_WINDOW, 0, bad, error_at=2,
             error_line="*ERR* IO-07 invalid character in a number"),
         status=1, extra_given={"tarvek.dat": "old results\r\n" * 40})
    # The first record too large for its single-precision height: nothing written, so the old
    # results stay whole.
    old_results = "old results\r\n" * 3
    too_large = [spoiled(tokyo[0], 29, "  1.0E+39")] + tokyo[1:]
    stdout, listing, _ = run(2.67, 2, 1, 1, TOKYO_WINDOW, 0, too_large, error_at=0,
                             error_line="*ERR* IO-38 real number out of range")
    case("tarvek", "bad_first_station", "\n0\n\n", tokyo_par, too_large,
         (stdout, listing, old_results), status=1, extra_given={"tarvek.dat": old_results})

    # Without the folder "input" nothing is opened or created, and no pause comes first.
    case("tarvek", "missing_input_folder", "\n0\n\n", None, None,
         ("*ERR* IO-09 No such file or directory: input/tarvek.par\r\n", None, None), status=1)
    # A missing parameter file is created empty; its first read meets the end of the file.
    case("tarvek", "missing_parameter_file", "\n0\n\n", None, None,
         (PAUSE_START + "*ERR* IO-09 end of file: input/tarvek.par\r\n", "", ""), status=1,
         extra_given={"input/readme.txt": "parameters go into tarvek.par\r\n"},
         extra_expect={"input/tarvek.par": "", "origin.dat": ""})
    # Too few values in the parameter file.
    short_par = par_file(header + ["2.67 0 0 1", "3500 13900 3600 14000 3600"])
    case("tarvek", "short_parameter_file", "\n0\n\n", short_par, tokyo,
         (PAUSE_START + "*ERR* IO-09 end of file: input/tarvek.par\r\n", "", ""), status=1)
    # A real number given for LIST.
    real_list_par = par_file(header + ["2.67 0 0 1.0", "3500 13900 3600 14000 3600 13950"])
    case("tarvek", "real_for_LIST", "\n0\n\n", real_list_par, tokyo,
         (PAUSE_START + "*ERR* IO-07 invalid character in a number\r\n", "", ""), status=1)

    # The console answer: missing, or not an integer.
    echo = echo_lines(2.67, 2, 1, 1)
    window_lines = window_echo(TOKYO_WINDOW)
    for name, answer, error in (("no_answer", "\n", "*ERR* IO-09 end of file: console"),
                                ("real_answer", "\n1.5\n\n",
                                 "*ERR* IO-07 invalid character in a number")):
        case("tarvek", name, answer, tokyo_par, tokyo,
             (PAUSE_START + CRLF.join(echo + MENU + [error]) + CRLF,
              CRLF.join(echo + window_lines) + CRLF, ""), status=1)


if __name__ == "__main__":
    make_all()
    program_cases.finish(["tarvek", "tarvek_poly"])
