# Writes the trazen and trazen_poly program cases under tests/programs/ with their expected bytes,
# from the Python model beside this file: python3 tests/pointfile/trazen_cases/make_cases.py
import os, sys
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from case_writer import *

ten = [(i, 35.0 + i / 10.0, 139.0 + i / 20.0, float(i)) for i in range(1, 11)]
def geo_file(code, recs): return "".join(record(code, *r) for r in recs)
ten3 = geo_file(3, ten)

# Geographic input, degrees and minutes out: 35.5 -> 3530.0000, 139.75 -> 13945.0000.
recs = [(1, 35.5, 139.75, 12.5), (2, -35.25, -139.5, -1.0), (3, 0.0, 0.0, 0.0)]
simple_case('trazen', 'geographic_to_degmin', 0, 0, 0, GEO, 3, 1, 6, 0, geo_file(3, recs), "", 3, 3, geo_file(6, recs))

# Counting mode.
simple_case('trazen', 'counting_3_to_5', 1, 3, 5, GEO, 3, 1, 3, 0, ten3, "", 6, 3, geo_file(3, ten[2:5]))
simple_case('trazen', 'counting_start_after_end', 1, 8, 5, GEO, 3, 1, 3, 0, ten3, "", 8, 0, OLD)
simple_case('trazen', 'counting_end_past_file', 1, 3, 20, GEO, 3, 1, 3, 0, ten3, "", 10, 8, geo_file(3, ten[2:]))
simple_case('trazen', 'counting_start_zero', 1, 0, 4, GEO, 3, 1, 3, 0, ten3, "", 5, 4, geo_file(3, ten[:4]))
simple_case('trazen', 'select_zero_converts_all', 0, 3, 5, GEO, 3, 1, 3, 0, ten3, "", 10, 10, ten3)
simple_case('trazen', 'select_two_converts_all', 2, 3, 5, GEO, 3, 1, 5, 0, ten3, "", 10, 10, geo_file(5, ten))

# Empty and absent input files: nothing converted, the output keeps its old content.
simple_case('trazen', 'empty_input', 0, 0, 0, GEO, 3, 1, 3, 0, "", "", 0, 0, OLD)
simple_case('trazen', 'absent_input', 0, 0, 0, GEO, 3, 1, 3, 0, None, "", 0, 0, OLD)

# Datum shift, Tokyo to WGS84 and back, one work-file line per point.
pts = [(1, 35.6, 139.7, 1.0), (2, 0.0, 0.0, 2.0)]
shifted = [(n, *shift(a, b, 1), z) for n, a, b, z in pts]
simple_case('trazen', 'shift_tokyo_to_wgs84', 0, 0, 0, GEO, 3, 2, 3, 1, geo_file(3, pts),
            "".join(shift_line(a, b, *shift(a, b, 1), 1) for _, a, b, _ in pts), 2, 2, geo_file(3, shifted))
pts = [(1, 35.6, 139.7, 1.0), (2, 0.0, 180.0, 2.0)]
shifted = [(n, *shift(a, b, 2), z) for n, a, b, z in pts]
simple_case('trazen', 'shift_wgs84_to_tokyo', 0, 0, 0, GEO, 3, 1, 3, 2, geo_file(3, pts),
            "".join(shift_line(a, b, *shift(a, b, 2), 2) for _, a, b, _ in pts), 2, 2, geo_file(3, shifted))
# Geodetic System 2 with the "(invalid)" choice 2: the shift is made all the same.
simple_case('trazen', 'shift_marked_invalid_is_applied', 0, 0, 0, GEO, 3, 2, 3, 2, geo_file(3, pts[:1]),
            shift_line(35.6, 139.7, *shift(35.6, 139.7, 2), 2), 1, 1, geo_file(3, [(1, *shift(35.6, 139.7, 2), 1.0)]))

# Plane input about (36, 139 50) to latitude and longitude.
A = (3600.0, 13950.0)
o = (36.0, 139.0 + 50 / 60)
plane_in = L("1 -7560.0274 -55468.4474 5.0") + L("2 105182.7168 629.4949 6.0") + L("3 10000 20000 7")
xy = [(1, -7560.0274, -55468.4474, 5.0), (2, 105182.7168, 629.4949, 6.0), (3, 10000.0, 20000.0, 7.0)]
def inv(fwd, code=1): return [(n, *inverse(y, x, *o, fwd, code), z) for n, x, y, z in xy]
simple_case('trazen', 'plane_to_geographic', 0, 0, 0, A + GEO[2:], 2, 1, 3, 0, plane_in, "", 3, 3, geo_file(3, inv(tm)))
simple_case('trazen_poly', 'plane_to_geographic', 0, 0, 0, A + GEO[2:], 2, 1, 3, 0, plane_in, "", 3, 3, geo_file(3, inv(poly)))

# Latitude and longitude to plane about (36, 139 50), WGS84 and Bessel.
pts = [(1, 35.5, 139.75, 1.0), (2, 36.0, 141.0, 2.0)]
def fwd(f, code): return [(n, *reversed(f(a, b, *o, code)), z) for n, a, b, z in pts]
simple_case('trazen', 'geographic_to_plane', 0, 0, 0, GEO[:2] + A, 3, 1, 0, 0, geo_file(3, pts), "", 2, 2, "".join(record(0, *r) for r in fwd(tm, 1)))
simple_case('trazen', 'geographic_to_plane_bessel', 0, 0, 0, GEO[:2] + A, 3, 2, 0, 0, geo_file(3, pts), "", 2, 2, "".join(record(0, *r) for r in fwd(tm, 2)))
simple_case('trazen_poly', 'geographic_to_plane', 0, 0, 0, GEO[:2] + A, 3, 1, 0, 0, geo_file(3, pts), "", 2, 2, "".join(record(0, *r) for r in fwd(poly, 1)))
simple_case('trazen_poly', 'geographic_to_plane_bessel', 0, 0, 0, GEO[:2] + A, 3, 2, 0, 0, geo_file(3, pts), "", 2, 2, "".join(record(0, *r) for r in fwd(poly, 2)))

# Plane about one origin to plane about another: (36, 139 50) to (35 30, 140 00).
B = (3530.0, 14000.0)
ob = (35.5, 140.0)
plane_recs = [(1, 1234.5, -2345.6, 1.0), (2, -50000.0, 80000.0, 2.0), (3, 120000.0, -90000.0, 3.0)]
plane0 = "".join(record(0, *r) for r in plane_recs)
def chain(f):
    out = []
    for n, x, y, z in plane_recs:
        lat, lon = inverse(y, x, *o, f)
        north, east = f(lat, lon, *ob)
        out.append((n, east, north, z))
    return out
simple_case('trazen', 'plane_to_plane', 0, 0, 0, A + B, 0, 1, 1, 0, plane0, "", 3, 3, "".join(record(1, *r) for r in chain(tm)))
simple_case('trazen_poly', 'plane_to_plane', 0, 0, 0, A + B, 0, 1, 1, 0, plane0, "", 3, 3, "".join(record(1, *r) for r in chain(poly)))

# Layout codes that do not belong to their side.
simple_case('trazen', 'input_code_of_other_side', 1, 1, 3, A + B, 5, 1, 0, 0, plane0, "", 0, 0, OLD)
simple_case('trazen', 'output_code_of_other_side', 0, 0, 0, GEO, 3, 1, 2, 0, ten3, "", 10, 0, OLD)

# Answers: a Geodetic System outside the menu shows no offset menu; lines hold more than one
# value, empty lines are passed over.
# An Offset setting other than 0 and 2 shifts Tokyo to WGS84.
n1, la1, lo1, z1 = ten[0]
simple_case('trazen', 'geodetic_system_outside_menu', 0, 0, 0, GEO, 3, 100, 3, 7, geo_file(3, ten[:1]),
            shift_line(la1, lo1, *shift(la1, lo1, 1), 7), 1, 1, geo_file(3, [(n1, *shift(la1, lo1, 1), z1)]),
            answers=["3 4", "", "100", "3,", "  ", "7 8 9"])
simple_case('trazen', 'geodetic_system_three', 0, 0, 0, GEO, 4, 3, 4, 0, geo_file(4, ten[:2]), "", 2, 2, geo_file(4, ten[:2]))

# An unreadable record ends the run at once: no counts, no closing pause, exit status 1; the
# records before it stay in the output file.
bad_in = geo_file(3, ten[:2]) + L("      3  35.0x000 139.00000     1.000") + geo_file(3, ten[3:4])
head = setup(0, 0, 0, GEO, 3, 1, 3, 0)
d = 'unreadable_record'
write_case('trazen', d, par_file(0, 0, 0, GEO), ["3", "1", "3", "0"], {'trazen1.dat': bad_in, 'trazen2.dat': OLD}, head,
           head + L("*ERR* IO-07 invalid character in a number"), {'trazen2.dat': geo_file(3, ten[:2])}, status=1)
import os
p = os.path.join(ROOT, 'trazen', d, 'expect', 'stdout')
data = open(p, 'rb').read().replace(FINISH_PAUSE.encode(), b''); open(p, 'wb').write(data)

# A parameter file that ends before the origin: the run ends at that read.
short_par = L("heading") + L("heading") + L("1 2 3")
d = 'parameter_file_too_short'
write_case('trazen', d, short_par, [], {}, E1(2, 3, 1), E1(2, 3, 1) + L("*ERR* IO-09 end of file: input/trazen.par"), {}, status=1)
p = os.path.join(ROOT, 'trazen', d, 'expect', 'stdout')
data = open(p, 'rb').read().replace(FINISH_PAUSE.encode(), b''); open(p, 'wb').write(data)

# Without the folder "input" the first opening fails before the first pause.
d = 'no_input_folder'
write_case('trazen', d, None, [], {}, "", "", {})
p = os.path.join(ROOT, 'trazen', d, 'expect')
open(os.path.join(p, 'stdout'), 'wb').write(L("*ERR* IO-09 No such file or directory: input/trazen.par").encode())
open(os.path.join(p, 'status'), 'w').write("1\n")
shutil.rmtree(os.path.join(p, 'files'))

# The console input ends before the last answer.
d = 'answers_end_early'
head = E1(0, 0, 0) + E2(*GEO) + M2 + E3(3) + M3
write_case('trazen', d, par_file(0, 0, 0, GEO), [], {'trazen1.dat': ten3}, head, head + L("*ERR* IO-09 end of file: console"), {}, status=1)
p = os.path.join(ROOT, 'trazen', d)
open(os.path.join(p, 'stdin'), 'wb').write(b"\n3\n")
data = open(os.path.join(p, 'expect', 'stdout'), 'rb').read().replace(FINISH_PAUSE.encode(), b''); open(os.path.join(p, 'expect', 'stdout'), 'wb').write(data)

# Values that a slash or an empty place leaves unset start at zero: START (nothing skipped), the
# Geodetic System answer (no offset menu) and the Offset setting answer (no shift).
d = 'unset_values_start_at_zero'
head = E1(0, 5, 1) + E2(*GEO) + M2 + E3(3) + M3 + E4(0) + M5 + E5(3) + E6(0)
par = L("heading") + L("heading") + L("1,,5") + L("9000 18000 9000 18000")
write_case('trazen', d, par, ["3", "/", "3", ","], {'trazen1.dat': ten3}, head + counts(6, 5), head + counts(6, 5),
           {'trazen2.dat': geo_file(3, ten[:5])})

# Packed angles just below a whole degree. Free format (code 7) shows sixteen significant digits:
# a code 7 file laid out again as code 7 keeps every digit and never shows 60 minutes. Four
# decimals (code 6) show an angle within half their last digit below a whole degree as that degree.
near_whole = [(1, 3559.99999, 13959.999995, 1.0), (2, -3559.9999999999, -13959.99999999, 2.0),
              (3, 59.99999999999, 17959.9999, 3.0), (4, 3559.99994, 13959.99994, 4.0),
              (5, 3530.5, 13945.0, 5.0)]
code7 = "".join(L(free_int(n) + free_double(a) + free_double(b) + free_single(z)) for n, a, b, z in near_whole)
simple_case('trazen', 'degmin_free_format_round_trip', 0, 0, 0, GEO, 7, 1, 7, 0, code7, "", 5, 5, code7)
shown6 = [(1, 3600.0, 14000.0, 1.0), (2, -3600.0, -14000.0, 2.0), (3, 100.0, 17959.9999, 3.0),
          (4, 3559.9999, 13959.9999, 4.0), (5, 3530.5, 13945.0, 5.0)]
code6 = "".join(L(I(7, n) + F(10, 4, a) + F(11, 4, b) + F(9, 3, z)) for n, a, b, z in shown6)
simple_case('trazen', 'degmin_four_decimals_whole_degree', 0, 0, 0, GEO, 7, 1, 6, 0, code7, "", 5, 5, code6)
