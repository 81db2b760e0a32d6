# The point-file conversion's geodesy: the shared model's projections with the ellipsoid chosen
# by the Geodetic System code (2: Bessel, every other code: WGS84), the inverse by Newton's method
# and the datum shift, written from their formulas in plain Python, independently of the C++
# routines.
import math
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'support'))
import survey_model  # noqa: E402
from survey_model import WGS84, BESSEL  # noqa: E402
def ell(code): return BESSEL if code == 2 else WGS84
def tm(lat, lon, lat0, lon0, code=1):
    return survey_model.tm(lat, lon, lat0, lon0, ell(code), survey_model.NEAR_ZERO)
def poly(lat, lon, lat0, lon0, code=1):
    return survey_model.polyconic(lat, lon, lat0, lon0, ell(code))
def inverse(north, east, lat0, lon0, fwd, code=1):
    return survey_model.inverse_newton(north, east, lat0, lon0,
                                       lambda lat, lon, la0, lo0: fwd(lat, lon, la0, lo0, code))
def shift(lat, lon, mode):
    if mode==2: (a_s,r_s),(a_t,r_t),T=(6378137.0,298.257223563),(6377397.155,299.1528128),(148.0,-507.34,-680.51)
    else: (a_s,r_s),(a_t,r_t),T=(6377397.155,299.1528128),(6378137.0,298.257223563),(-148.0,507.34,680.51)
    ft=1/r_t; bt=(1-ft)*a_t; e2t=(2-ft)/r_t; ep2t=e2t/(1-e2t); e2s=(2-1/r_s)/r_s
    p_=math.pi/180; phi=lat*p_; lam=lon*p_
    N=a_s/math.sqrt(1-e2s*math.sin(phi)**2)
    X=N*math.cos(phi)*math.cos(lam)+T[0]; Y=N*math.cos(phi)*math.sin(lam)+T[1]; Z=(1-e2s)*N*math.sin(phi)+T[2]
    p=max(math.hypot(X,Y),1e-30)
    th=math.atan(a_t*Z/(bt*p)); ph=math.atan((Z+ep2t*bt*math.sin(th)**3)/(p-e2t*a_t*math.cos(th)**3))
    while True:
        prev=ph; th=math.atan(bt/a_t*math.tan(ph)); ph=math.atan((Z+ep2t*bt*math.sin(th)**3)/(p-e2t*a_t*math.cos(th)**3))
        if not abs(prev-ph)>1.0000000000000002e-12: break
    lm=math.atan(Y/X) if X!=0 else math.copysign(math.pi/2,Y)
    if X<0: lm = lm-math.pi if Y<0 else lm+math.pi
    return ph/p_, lm/p_
