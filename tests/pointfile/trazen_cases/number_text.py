# Numbers written the way the record layouts and free format write them: the I and F fields from
# the shared model, the E fields and free format here, worked out with exact decimals (the digits
# of the stored value, at most 16 significant, rounded half up).
import math
import os
import sys
from decimal import Decimal, ROUND_HALF_UP
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'support'))
import survey_model  # noqa: E402
CRLF = "\r\n"

single = survey_model.f32
I = survey_model.integer

def F(w, d, x):
    return survey_model.fixed(x, w, d)

significant = survey_model.significant


def E(w, d, x):
    return survey_model.exponent(x, w, d)


def free_int(v):
    return str(v).rjust(12)

def free_real(x, d, letter, w):
    ax = abs(x)
    if x == 0 or (ax >= 2**-11 and ax < 1e6):
        t = F(100, d, x).strip()
    else:
        digs, e = significant(x, min(d + 1, 16))
        digs = digs.ljust(d + 1, '0')
        ex = e - 1
        t = ('-' if x < 0 else '') + digs[0] + '.' + digs[1:] + letter + ('+' if ex >= 0 else '-') + '%03d' % abs(ex)
    return t.rjust(w)

def free_double(x):
    return free_real(x, 16, 'D', 25)

def free_single(x):
    return free_real(single(x), 7, 'E', 16)
