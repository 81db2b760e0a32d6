"""An independent model of the gravity reduction's output, used to write the expected bytes of
the tarvek program cases. It works the reduction out from its formulas and the
program's rounding and digit rules (exact decimal digits of the stored values, single-precision stores emulated with struct) and shares no code with the program.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from survey_model import (WGS84, degmin_to_deg, f32, fixed, integer as field_i,  # noqa: E402
                          polyconic, tm)

CRLF = "\r\n"


# ---------------------------------------------------------------- fields

def field_f(w, d, x):
    return fixed(x, w, d)


def field_a(w, s):
    return s.rjust(w) if w > len(s) else s[:w]


# ---------------------------------------------------------------- geodesy (gravity revisions)

def tm_gravity(lat, lon, lat0, lon0):
    """Returns (north, east): WGS84, UTM case when |lat0| < 1e-5 in single precision."""
    return tm(lat, lon, lat0, lon0, WGS84)


def polyconic_wgs84(lat, lon, lat0, lon0):
    """Returns (north, east): WGS84, arc coefficients from the formulas."""
    return polyconic(lat, lon, lat0, lon0, WGS84)


# ---------------------------------------------------------------- corrections

def normal_gravity_grs80(lat):
    s = math.sin(lat * 3.14159265 / 180) ** 2
    s2 = s * s
    s3 = s2 * s
    s4 = s3 * s
    return ((((1 + 0.0052790414 * s) + 0.0000232718 * s2) + 0.0000001262 * s3)
            + 0.0000000007 * s4) * 978032.67715


def cap_term(d, z, r):
    d2, z2, r2 = d * d, z * z, r * r
    d4 = d2 * d2
    return ((2 * r2 + d2) + 2 * r * z) + math.sqrt((((r + z) * 4 * r) * d2 + d4) + 4 * r2 * z2)


def mean_radius(lat, pi):
    s = math.sin(lat * pi / 180) ** 2
    return math.sqrt(0.99330539467144) * 6378160.0 / (1 - s * 0.00669460532856)


def bouguer_cap_correction(h, lat):
    Rb = mean_radius(lat, 3.14159265)
    F0 = cap_term(60000.0, 0.0, Rb)
    Fh = cap_term(60000.0, h, Rb)
    q = ((F0 / Fh) * ((Rb + h) + abs(h))) / Rb
    return -((Rb * 0.0419277) * math.log(q))


def reduce_station(h, ground, g, lat, T, ROU, IGRS, Ifmt1):
    """T is T1..T15 as single values; returns a dict, or None when dropped."""
    R = mean_radius(lat, 3.1415927410125732)
    BC = f32(bouguer_cap_correction(h, lat) * ROU)
    FAC = f32((1 - (h * 1.5) / R) * (h * f32(0.3086)))
    ng = normal_gravity_grs80(lat)
    NEG = f32(-(((ROU * f32(0.0838554)) * h) * (1 - h / R))) if h < 0 else 0.0
    TL = f32(((((T[1] + T[2]) + T[3]) + T[4]) + T[5]) * 0.5)
    TS = f32(((T[7] + T[8]) + T[9]) + T[10])
    CR = 0.0 if abs(T[14] - f32(99.99)) < f32(1e-8) else T[14]
    TC = f32((ROU - f32(1.03)) * TS + ROU * TL)
    ATM = f32(f32(0.87) - h * f32(0.0000965))
    FA = f32(((g - ng) + FAC) + ATM)
    if h < 0 and Ifmt1 == 1:
        FA = f32(FA + f32(-(h * f32(0.08637106))))
    if abs(FA) > 500.0:
        return None
    if IGRS == 1:
        FA = f32(FA + CR)
    BA = f32(((FA + BC) + TC) + NEG)
    value = {1: FA, 2: h, 3: ground, 4: f32(BC + TC)}.get(Ifmt1, BA)
    return dict(ng=ng, TC=TC, FA=FA, BA=BA, value=value)


# ---------------------------------------------------------------- records and the run

class Station:
    """One station; fields left out are blank in the record."""

    def __init__(self, number, lat_deg, lat_min, lon_deg, lon_min, h=0.0, code="ABC",
                 ground=0.0, g=979800.0, listed=(1, 2, 3), T=None, area=None, raw=None,
                 dropped=False):
        self.number, self.lat_deg, self.lat_min = number, lat_deg, lat_min
        self.lon_deg, self.lon_min, self.h, self.code = lon_deg, lon_min, h, code
        self.ground, self.g, self.listed = ground, g, listed
        self.T = list(T) if T else [0.0] * 15
        self.area = area or ["W1  ", "AR2 ", "AR3 ", "AR4 ", "AR5 ", "W6  ", "W7  "]
        self.raw = raw  # a line to use as it stands
        self.dropped = dropped  # counted in the total, then dropped by the free-air limit

    @staticmethod
    def fitted(w, d, x):
        """A field of w columns holding x exactly, with fewer decimals when x needs the room."""
        for decimals in range(d, -1, -1):
            text = field_f(w, decimals, x)
            if "*" not in text and float(text) == x:
                return text
        raise ValueError("%r does not fit %d columns" % (x, w))

    def line(self):
        if self.raw is not None:
            return self.raw
        t = self.T
        f = self.fitted
        parts = [field_i(7, self.number), field_i(3, self.lat_deg), f(7, 4, self.lat_min),
                 field_i(4, self.lon_deg), f(7, 4, self.lon_min), f(9, 3, self.h),
                 field_a(3, self.code), f(8, 1, self.ground), f(8, 1, 0.0),
                 f(11, 3, self.g), f(11, 3, 979000.0), field_i(5, self.listed[0]),
                 field_i(2, self.listed[1]), field_i(2, self.listed[2]), field_i(6, 0),
                 f(7, 3, 0.0), f(7, 3, 0.0), f(8, 3, t[0])]
        parts += [f(7, 3, v) for v in t[1:12]]
        parts += [f(8, 3, t[12]), f(8, 3, t[13]), f(7, 2, t[14]), "XXXXXX"]
        parts += [field_a(4, w) for w in self.area]
        text = "".join(parts)
        assert len(text) == 249, len(text)
        return text

    def decoded(self):
        """The values the program reads back from line(): singles rounded, LAT/LON packed."""
        sign = lambda deg, m: 100.0 * deg + (-m if deg < 0 else m)
        return dict(number=self.number, LAT=sign(self.lat_deg, self.lat_min),
                    LON=sign(self.lon_deg, self.lon_min), h=f32(self.h), code=self.code,
                    ground=f32(self.ground), g=self.g, listed=self.listed,
                    T=[f32(v) for v in self.T], area=self.area)


PAUSE_START = "*** Processing is started. *** // press <Enter>"
PAUSE_END = '*** Finish *** // < ENTER >, later < close "Window" >'
MENU = [" Input( 0, 1, 2, 3, 4 )=???   ,Format:",
        " " + " " * 10 + "0 : *** Bouguer Anomalies are given. ***",
        " " + " " * 10 + "1 : *** Free-Air Anomalies are given. ***",
        " " + " " * 10 + "2 : *** Measured Height are given. ***",
        " " + " " * 10 + "3 : *** Crust(Ground) Height are given. ***",
        " " + " " * 10 + "4 : *** Bouguer & Terrain correction are given. ***",
        ""]
MODES = ["***** Bouguer Anomalies are given. *****",
         "***** Free-Air Anomalies are given. *****",
         "***** Measured Height are given. *****",
         "***** Crust(Ground) Height are given. *****",
         "***** Bouguer & Terrain correction are given. *****"]


def page_header(ROU):
    titles = (" " * 4 + "NO." + " " * 3 + "LAT." + " " * 5 + "LONG." + " " * 6 + "HEIGHT"
              + " " * 8 + "ABS-G" + " " * 6 + "NOR-G" + " " * 6 + "TC" + " " * 6 + "F-A"
              + " " * 5 + "B-A" + " " * 8 + "AREA")
    density = " " + " " * 62 + "(  DENSITY = " + field_f(5, 2, f32(ROU)) + "   )"
    return ["1", titles, density, ""]


def station_line(s, r):
    return (" " + field_i(6, s["number"]) + field_f(10, 4, s["LAT"]) + field_f(11, 4, s["LON"])
            + field_f(8, 3, s["h"]) + " " + field_a(3, s["code"]) + field_f(11, 2, s["g"])
            + field_f(11, 2, r["ng"]) + field_f(8, 2, r["TC"]) + field_f(8, 2, r["FA"])
            + field_f(8, 2, r["BA"]) + " " * 3 + "".join(field_a(4, w) for w in s["area"][1:5])
            + " " + field_i(4, s["listed"][0]) + field_i(2, s["listed"][1])
            + field_i(2, s["listed"][2]))


def echo_lines(ROU, ISLCT, IGRS, LIST):
    return [" " + " ROU = " + field_f(6, 2, f32(ROU)),
            " " + " ISLCT = " + field_i(1, ISLCT) + " (0:B  1:F  2:Hob)",
            " " + " IGRS = " + field_i(1, IGRS) + " (0:N  1:RS)" + " " * 5 + " LIST = "
            + field_i(1, LIST)]


def window_echo(window):
    return [" " + " ALAS,ALOW,ALAN,ALOE,FLAT,FLON ",
            " " + "".join(field_f(12, 2, v) for v in window), ""]


def run(ROU, ISLCT, IGRS, LIST, window, answer, stations, projection=tm_gravity,
        error_at=None, error_line=None):
    """Returns (stdout, tarvek.txt, tarvek.dat) of a run; `window` is ALAS, ALOW, ALAN, ALOE,
    FLAT, FLON as read. With error_at, the run ends with error_line before that station."""
    ALAS, ALOW, ALAN, ALOE, FLAT, FLON = window
    ROU = f32(ROU)
    out = [PAUSE_START]
    listing = []
    echo = echo_lines(ROU, ISLCT, IGRS, LIST)
    out_lines = echo + MENU + [" Ifmt1 =" + field_i(2, answer), ""]
    listing += echo + window_echo(window)
    if 0 <= answer <= 4:
        out_lines.append(" " + MODES[answer])
        listing.append(" " + MODES[answer])
    lat0, lon0 = degmin_to_deg(FLAT), degmin_to_deg(FLON)
    geographic = lat0 >= 90.0 and lon0 >= 180.0
    total = picked = 0
    counter = 0
    ext = [[9999.0] * 4, [9999.0] * 4]
    records = []
    tol = f32(1e-8)

    def update(e, first, second):
        for i, v in enumerate((first, second, first, second)):
            if abs(e[i] - 9999.0) < tol:
                e[i] = v
        if first < e[0]: e[0] = first
        if second < e[1]: e[1] = second
        if first > e[2]: e[2] = first
        if second > e[3]: e[3] = second

    for index, station in enumerate(stations):
        if error_at is not None and index == error_at:
            text = PAUSE_START + CRLF.join(out_lines + [error_line]) + CRLF
            return text, CRLF.join(listing) + CRLF, "".join(records)
        total += 1
        if station.dropped:
            continue
        s = station.decoded()
        LAT, LON = s["LAT"], s["LON"]
        if LAT < ALAS or LAT > ALAN or abs(LAT) < tol:
            continue
        if LON < ALOW or LON > ALOE or abs(LON) < tol:
            continue
        if answer != 1 and (s["ground"] < -11000.0 or s["ground"] > 9000.0):
            continue
        lat, lon = degmin_to_deg(LAT), degmin_to_deg(LON)
        r = reduce_station(s["h"], s["ground"], s["g"], lat, s["T"], ROU, IGRS, answer)
        if r is None:
            continue
        picked += 1
        update(ext[0], LAT, LON)
        if geographic:
            records.append(field_i(7, s["number"]) + field_f(10, 5, lat) + field_f(10, 5, lon)
                           + field_f(10, 3, r["value"]) + CRLF)
        else:
            north, east = projection(lat, lon, lat0, lon0)
            update(ext[1], east, north)
            records.append(field_i(7, s["number"]) + field_f(10, 1, east)
                           + field_f(10, 1, north) + field_f(10, 3, r["value"]) + CRLF)
        if LIST == 1:
            if counter == 0:
                listing += page_header(ROU)
            line = station_line(s, r)
            out_lines.append(line)
            listing.append(line)
            counter += 1
            if counter in (10, 20, 30, 40):
                out_lines.append(" ")
                listing.append(" ")
            if counter >= 50:
                counter = 0
    extremes = [" " + "".join(field_f(12, 2, v) for v in e) for e in ext]
    counts = [" PICKED DATA NUMBER     = " + field_i(8, picked),
              " QUANTITY OF TOTAL DATA = " + field_i(8, total)]
    out_lines += extremes + counts
    listing += ["1"] + extremes + counts
    stdout = PAUSE_START + CRLF.join(out_lines) + CRLF + PAUSE_END
    return stdout, CRLF.join(listing) + CRLF, "".join(records)
