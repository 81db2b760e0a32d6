"""Reference calculation for the point converters' program cases, independent of the C++ code.

Forward projections, the inverse iteration and the packed-angle routines are written out here
from their formulas; numbers are printed with the fixed-field rule (decimal digits of the exact
stored value, at most 16 significant digits, halves rounded up) using exact Decimal arithmetic.
"""
import math
from decimal import Decimal, ROUND_HALF_UP, ROUND_DOWN

WGS84 = (6378137.0, 1.0 / 298.257223563)
BESSEL = (6377397.155, 1.0 / 299.1528128)


# ---- packed angles ------------------------------------------------------------------------
def degmin_to_deg(v):
    """Guarded reading: whole degrees of |v|/100 + 0.0001."""
    s = -1.0 if v < 0 else 1.0
    a = abs(v)
    d = float(math.trunc(a / 100.0 + 0.0001))
    return s * ((a - 100.0 * d) / 60.0 + d)


def deg_to_degmin(x):
    """Relative carry; the callers avoid the carry margin except at exact whole degrees."""
    s = -1.0 if x < 0 else 1.0
    a = abs(x)
    d = float(math.trunc(a * 1.00001))
    m = (a - d) * 60.0
    assert m >= 0.0 or abs(m) < 0.00005, "inside the carry margin"
    if m < 0.0:
        m = 0.0
    return s * (100.0 * d + m)


# ---- transverse Mercator -----------------------------------------------------------------
def tm(lat, lon, lat0, lon0, ell):
    a, f = ell
    if lat0 == 0.0:
        k0, fe = 0.9996, 500000.0
    else:
        k0, fe = 0.9999, 0.0
    phi = lat * math.pi / 180.0
    phi0 = lat0 * math.pi / 180.0
    l = (lon - lon0) * math.pi / 180.0
    s, c = math.sin(phi), math.cos(phi)
    t2 = (s / c) ** 2
    e2 = 2 * f - f * f
    eta2 = e2 / (1 - e2) * c * c
    e = math.sqrt(e2)
    n = a / math.sqrt(1 - (e * s) ** 2)
    e4 = e2 * e2
    e6 = e2 * e4
    e8 = e4 * e4
    e10 = e2 * e8
    K0 = 1 + 3 / 4 * e2 + 45 / 64 * e4 + 175 / 256 * e6 + 11025 / 16384 * e8 + 43659 / 65536 * e10
    K2 = 3 / 4 * e2 + 15 / 16 * e4 + 525 / 512 * e6 + 2205 / 2048 * e8 + 72765 / 65536 * e10
    K4 = 15 / 64 * e4 + 105 / 256 * e6 + 2205 / 4096 * e8 + 10395 / 16384 * e10
    K6 = 35 / 512 * e6 + 315 / 2048 * e8 + 31185 / 131072 * e10
    K8 = 315 / 16384 * e8 + 3465 / 65536 * e10
    K10 = 693 / 131072 * e10

    def ds(k):
        return math.sin(k * phi) - math.sin(k * phi0)

    S = a * (1 - e2) * (K0 * (phi - phi0) - K2 / 2 * ds(2) + K4 / 4 * ds(4) - K6 / 6 * ds(6)
                        + K8 / 8 * ds(8) - K10 / 10 * ds(10))
    t4 = t2 * t2
    t6 = t2 * t4
    eta4 = eta2 * eta2
    xs = (l ** 2 / 2 * s * c + l ** 4 / 24 * s * c ** 3 * (5 - t2 + 9 * eta2 + 4 * eta4)
          + l ** 6 / 720 * s * c ** 5 * (61 - 58 * t2 + t4 + 270 * eta2 - 330 * t2 * eta2)
          + l ** 8 / 40320 * s * c ** 7 * (1385 - 3111 * t2 + 543 * t4 - t6))
    ys = (l * c + l ** 3 / 6 * c ** 3 * (1 - t2 + eta2)
          + l ** 5 / 120 * c ** 5 * (5 - 18 * t2 + t4 + 14 * eta2 - 58 * t2 * eta2)
          + l ** 7 / 5040 * c ** 7 * (61 - 479 * t2 + 179 * t4 - t6))
    return (xs * n + S) * k0, k0 * ys * n + fe


# ---- polyconic (WGS84, held constants) ---------------------------------------------------
RAD = 0.01745329251993889
POLY = dict(e2=0.0066943799901413165, one_minus_e2=0.9933056200098587, K0=1.0050525017882057,
            K2h=0.0025315542986193745, K4q=2.65689753967796e-06, K6=2.082037826444883e-08,
            K8=3.932371293802848e-11, K10=7.108453228930308e-14)


def polyconic(lat, lon, lat0, lon0):
    a = WGS84[0]
    p = POLY
    phi0 = lat0 * RAD
    phi = lat * RAD
    l = (lon - lon0) * RAD

    def ds(k):
        return math.sin(k * phi) - math.sin(k * phi0)

    S = p["one_minus_e2"] * (p["K0"] * (phi - phi0) - p["K2h"] * ds(2) + p["K4q"] * ds(4)
                             - p["K6"] / 6 * ds(6) + p["K8"] / 8 * ds(8)
                             - p["K10"] / 10 * ds(10)) * a
    if lat == 0.0:
        return S, a * l
    s, c = math.sin(phi), math.cos(phi)
    n = a / math.sqrt(1 - s * s * p["e2"])
    r = n * c / s
    theta = l * s
    east = r * math.sin(theta)
    return S + east * math.tan(theta / 2), east


# ---- inverse by iterating the forward routine --------------------------------------------
FIXED_TOLERANCE = 0.10000000149011612


def plane_to_geo(north, east, lat0, lon0, forward, tolerance=FIXED_TOLERANCE, limit=1000):
    n0, e0 = forward(lat0, lon0, lat0, lon0)
    n1, e1 = forward(lat0 + 1, lon0 + 1, lat0, lon0)
    sn, se = n1 - n0, e1 - e0
    lat = (north - n0) / sn + lat0
    lon = (east - e0) / se + lon0
    for _ in range(limit):
        nc, ec = forward(lat, lon, lat0, lon0)
        rn, re = north - nc, east - ec
        if not abs(rn) >= tolerance and not abs(re) >= tolerance:
            return lat, lon
        lat += rn / sn
        lon += re / se
    raise RuntimeError("did not settle")


# ---- printing ----------------------------------------------------------------------------
def digits(value, after_point):
    """(negative, digit text, exponent) of the fixed-field digit rule."""
    if value == 0.0:
        return False, "0", 0
    d = Decimal(value)  # exact
    mag = abs(d)
    e = mag.adjusted() + 1  # magnitude = 0.s1s2... * 10**e
    k = min(after_point + e, 16)
    if k < 0:
        return False, "0", 0
    quantum = Decimal(1).scaleb(e - k)
    rounded = mag.quantize(quantum, rounding=ROUND_HALF_UP)
    if rounded == 0:
        return False, "0", 0
    e2 = rounded.adjusted() + 1
    text = str(rounded.scaleb(-e2).quantize(Decimal(1).scaleb(-max(k, 1)), rounding=ROUND_DOWN))
    digs = text.split(".")[1].rstrip("0") if "." in text else text
    digs = digs or "0"
    return value < 0 or (value == 0.0 and math.copysign(1, value) < 0), digs, e2


def fixed(value, w, d):
    if math.isnan(value) or math.isinf(value):
        body = "nan" if math.isnan(value) else "inf"
        text = ("-" if math.copysign(1, value) < 0 else "") + body
        return text.rjust(w) if len(text) <= w else "*" * w
    neg, digs, e = digits(value, d)
    if e <= 0:
        frac = "0" * min(-e, d) + digs
        body = "0." + (frac + "0" * d)[:d]
    elif len(digs) >= e:
        body = digs[:e] + "." + (digs[e:] + "0" * d)[:d]
    else:
        body = digs + "0" * (e - len(digs)) + "." + "0" * d
    text = ("-" if neg else "") + body
    if len(text) > w and body.startswith("0"):
        text = ("-" if neg else "") + body[1:]
    if len(text) > w:
        return "*" * w
    return text.rjust(w)


def margin_ok(value, d):
    """True when value lies clearly away from a rounding boundary of d decimals."""
    scaled = abs(value) * 10 ** d
    frac = scaled - math.floor(scaled)
    return abs(frac - 0.5) > 1e-3
