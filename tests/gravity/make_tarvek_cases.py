#!/usr/bin/env python3
"""Writes the tarvek and tarvek_poly program cases (tests/programs/<deliverable>/<case>/) from
tarvek_model.py. Run it after changing a case here, and review the difference of the written
bytes before committing them."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tarvek_model import Station, run, polyconic_wgs84, tm_gravity, field_f  # noqa: E402

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data.encode("latin-1") if isinstance(data, str) else data)


def par_file(lines):
    return "".join(line + "\r\n" for line in lines)


def case(deliverable, name, stdin, par, stations, expected, status=0, extra_given=None,
         origin_text=None):
    folder = os.path.join(TOP, "tests", "programs", deliverable, name)
    shutil.rmtree(folder, ignore_errors=True)
    write(os.path.join(folder, "stdin"), stdin)
    write(os.path.join(folder, "given", "input", "tarvek.par"), par)
    if origin_text is None:
        origin_text = "".join(s.line() + "\r\n" for s in stations)
    write(os.path.join(folder, "given", "origin.dat"), origin_text)
    for relative, data in (extra_given or {}).items():
        write(os.path.join(folder, "given", relative), data)
    stdout, listing, results = expected
    write(os.path.join(folder, "expect", "stdout"), stdout)
    write(os.path.join(folder, "expect", "files", "tarvek.txt"), listing)
    write(os.path.join(folder, "expect", "files", "tarvek.dat"), results)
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


def main():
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


if __name__ == "__main__":
    main()
