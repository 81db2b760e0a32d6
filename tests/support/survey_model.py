"""An independent model of the survey programs' arithmetic, shared by the scripts that write the
expected bytes of the program cases. It is written from the formulas in plain Python and shares
no code with the C++ routines.

Forward projections (transverse Mercator, polyconic), two inversions of them, packed angles,
single-precision stores emulated with struct, and the fixed-field digit rule worked out with
exact Decimal arithmetic (the digits of the stored value, at most 16 significant, halves
rounded up).
"""
import math
import struct
from decimal import Decimal, ROUND_DOWN, ROUND_HALF_UP

# (semi-major axis, flattening)
WGS84 = (6378137.0, 1 / 298.257223563)
BESSEL = (6377397.155, 1 / 299.1528128)


def f32(x):
    """Nearest single-precision value, as a Python float."""
    return struct.unpack("f", struct.pack("f", x))[0]


# ---- packed angles ------------------------------------------------------------------------
def degmin_to_deg(v):
    """Degrees from packed degrees and minutes (dddmm.m); whole degrees of |v|/100 + 0.0001."""
    s = -1.0 if v < 0 else 1.0
    a = abs(v)
    d = float(math.trunc(a / 100.0 + 0.0001))
    return s * ((a - 100.0 * d) / 60.0 + d)


def deg_to_degmin(x):
    """Packed degrees and minutes with a relative carry; the callers avoid the carry margin
    except at exact whole degrees."""
    s = -1.0 if x < 0 else 1.0
    a = abs(x)
    d = float(math.trunc(a * 1.00001))
    m = (a - d) * 60.0
    assert m >= 0.0 or abs(m) < 0.00005, "inside the carry margin"
    if m < 0.0:
        m = 0.0
    return s * (100.0 * d + m)


# ---- meridian arc -------------------------------------------------------------------------
def arc_coefficients(e2):
    """K0, K2, ... K10 of the meridian arc, expanded to the tenth power of the eccentricity."""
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
    return K0, K2, K4, K6, K8, K10


# The WGS84 coefficients as the six-argument polyconic revision holds them (K2 and K4 held as
# K2 / 2 and K4 / 4; K6 to K10 differ from the formulas' values in their last bits).
HELD_WGS84_ARC = (1.0050525017882057, 2 * 0.0025315542986193745, 4 * 2.65689753967796e-06,
                  2.082037826444883e-08, 3.932371293802848e-11, 7.108453228930308e-14)


def arc(K, phi, phi0):
    """The meridian arc from phi0 to phi (radians), in units of a (1 - e2)."""
    K0, K2, K4, K6, K8, K10 = K

    def ds(k):
        return math.sin(k * phi) - math.sin(k * phi0)

    return (K0 * (phi - phi0) - K2 / 2 * ds(2) + K4 / 4 * ds(4) - K6 / 6 * ds(6)
            + K8 / 8 * ds(8) - K10 / 10 * ds(10))


# ---- transverse Mercator ------------------------------------------------------------------
NEAR_ZERO = "near_zero"  # an origin with |lat0| < 1e-5 in single precision is on the equator
EXACT_ZERO = "exact_zero"  # only lat0 == 0 is on the equator


def tm(lat, lon, lat0, lon0, ell=WGS84, utm_test=NEAR_ZERO):
    """(north, east) in metres; an origin on the equator takes the UTM scale and easting."""
    a, f = ell
    if utm_test == NEAR_ZERO:
        utm = abs(lat0) < f32(1e-5)
    else:
        assert utm_test == EXACT_ZERO, utm_test
        utm = lat0 == 0.0
    k0, fe = (0.9996, 500000.0) if utm else (0.9999, 0.0)
    phi = lat * math.pi / 180
    phi0 = lat0 * math.pi / 180
    l = (lon - lon0) * math.pi / 180
    s, c = math.sin(phi), math.cos(phi)
    t2 = (s / c) ** 2
    e2 = 2 * f - f * f
    eta2 = e2 / (1 - e2) * c * c
    n = a / math.sqrt(1 - (math.sqrt(e2) * s) ** 2)
    S = a * (1 - e2) * arc(arc_coefficients(e2), phi, phi0)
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


# ---- polyconic ----------------------------------------------------------------------------
RAD = 0.01745329251993889  # radians per degree as the polyconic programs hold it


def polyconic(lat, lon, lat0, lon0, ell=WGS84, K=None):
    """(north, east) in metres; K defaults to the coefficient formulas for the ellipsoid."""
    a, f = ell
    e2 = 2 * f - f * f
    if K is None:
        K = arc_coefficients(e2)
    phi0 = lat0 * RAD
    phi = lat * RAD
    l = (lon - lon0) * RAD
    S = (1 - e2) * arc(K, phi, phi0) * a
    if lat == 0:
        return S, a * l
    s, c = math.sin(phi), math.cos(phi)
    n = a / math.sqrt(1 - s * s * e2)
    r = n * c / s
    theta = l * s
    east = r * math.sin(theta)
    return S + east * math.tan(theta / 2), east


# ---- inverse ------------------------------------------------------------------------------
FIXED_TOLERANCE = 0.10000000149011612  # 0.1 m in single precision


def inverse_chord(north, east, lat0, lon0, forward, tolerance=FIXED_TOLERANCE, limit=1000):
    """(lat, lon) where the programs' loop stops: steps along the chord slopes of the forward
    routine over one degree until both residuals are below the tolerance."""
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


def inverse_newton(north, east, lat0, lon0, forward):
    """(lat, lon) to full precision by Newton's method, independent of the chord-slope loop."""
    lat, lon = lat0, lon0
    for _ in range(100):
        n, e = forward(lat, lon, lat0, lon0)
        h = 1e-7
        n1, e1 = forward(lat + h, lon, lat0, lon0)
        n2, e2 = forward(lat, lon + h, lat0, lon0)
        a11 = (n1 - n) / h
        a12 = (n2 - n) / h
        a21 = (e1 - e) / h
        a22 = (e2 - e) / h
        rn = north - n
        re = east - e
        det = a11 * a22 - a12 * a21
        dlat = (rn * a22 - a12 * re) / det
        dlon = (a11 * re - a21 * rn) / det
        lat += dlat
        lon += dlon
        if abs(dlat) < 1e-13 and abs(dlon) < 1e-13:
            break
    return lat, lon


# ---- fields -------------------------------------------------------------------------------
def digits(value, after_point):
    """(negative, digit text, exponent) of the fixed-field digit rule: the magnitude rounded
    is 0.digits * 10**exponent."""
    if value == 0.0:
        return False, "0", 0
    mag = abs(Decimal(value))  # exact
    e = mag.adjusted() + 1  # magnitude = 0.s1s2... * 10**e
    k = min(after_point + e, 16)
    if k < 0:
        return False, "0", 0
    rounded = mag.quantize(Decimal(1).scaleb(e - k), rounding=ROUND_HALF_UP)
    if rounded == 0:
        return False, "0", 0
    e2 = rounded.adjusted() + 1
    text = str(rounded.scaleb(-e2).quantize(Decimal(1).scaleb(-max(k, 1)), rounding=ROUND_DOWN))
    digs = text.split(".")[1].rstrip("0") if "." in text else text
    return value < 0, digs or "0", e2


def fixed(value, w, d):
    """An F w.d field; stars when the text does not fit, the leading zero dropped first."""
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


def significant(x, n):
    """(digit text, exponent): |x| rounded half up to n significant digits is 0.digits * 10**e."""
    dx = Decimal(x)
    e = dx.adjusted() + 1
    r = abs(dx).quantize(Decimal(1).scaleb(e - n), rounding=ROUND_HALF_UP)
    if r.adjusted() + 1 > e:
        e += 1
        r = abs(dx).quantize(Decimal(1).scaleb(e - n), rounding=ROUND_HALF_UP)
    return str(int(r.scaleb(n - e))), e


def exponent(value, w, d):
    """An E w.d field: 0.digits, E, a signed two-digit exponent; the field rule of fixed()."""
    if value == 0:
        text = "0." + "0" * d + "E+00"
    else:
        digs, e = significant(value, d)
        text = ("-" if value < 0 else "") + "0." + digs + "E" + ("+" if e >= 0 else "-") \
            + "%02d" % abs(e)
    if len(text) > w and (text.startswith("0") or text.startswith("-0")):
        text = text.replace("0", "", 1)
    return "*" * w if len(text) > w else text.rjust(w)


def integer(w, v):
    """An I w field; stars when the text does not fit."""
    text = str(v)
    return "*" * w if len(text) > w else text.rjust(w)
