# The forward projections, an inverse by Newton's method and the datum shift, written from their
# formulas in plain Python, independently of the C++ routines.
import math
WGS84 = (6378137.0, 1/298.257223563)
BESSEL = (6377397.155, 1/299.1528128)
def ell(code): return BESSEL if code == 2 else WGS84
def coeffs(e2):
    e4=e2*e2; e6=e2*e4; e8=e4*e4; e10=e2*e8
    K0=1+3/4*e2+45/64*e4+175/256*e6+11025/16384*e8+43659/65536*e10
    K2=3/4*e2+15/16*e4+525/512*e6+2205/2048*e8+72765/65536*e10
    K4=15/64*e4+105/256*e6+2205/4096*e8+10395/16384*e10
    K6=35/512*e6+315/2048*e8+31185/131072*e10
    K8=315/16384*e8+3465/65536*e10
    K10=693/131072*e10
    return K0,K2,K4,K6,K8,K10
def arc(phi, phi0, e2):
    K0,K2,K4,K6,K8,K10=coeffs(e2)
    d=lambda k: math.sin(k*phi)-math.sin(k*phi0)
    return K0*(phi-phi0)-K2/2*d(2)+K4/4*d(4)-K6/6*d(6)+K8/8*d(8)-K10/10*d(10)
def tm(lat, lon, lat0, lon0, code=1):
    a,f=ell(code)
    utm = abs(lat0) < 9.999999747378752e-06
    k0, FE = (0.9996, 500000.0) if utm else (0.9999, 0.0)
    p=math.pi/180
    phi=lat*p; phi0=lat0*p; l=(lon-lon0)*p
    s=math.sin(phi); c=math.cos(phi); t2=(s/c)**2; e2=2*f-f*f
    eta2=e2/(1-e2)*c*c; N=a/math.sqrt(1-(math.sqrt(e2)*s)**2)
    S=a*(1-e2)*arc(phi,phi0,e2)
    t4=t2*t2; t6=t2*t4; eta4=eta2*eta2
    xs=l**2/2*s*c+l**4/24*s*c**3*(5-t2+9*eta2+4*eta4)+l**6/720*s*c**5*(61-58*t2+t4+270*eta2-330*t2*eta2)+l**8/40320*s*c**7*(1385-3111*t2+543*t4-t6)
    ys=l*c+l**3/6*c**3*(1-t2+eta2)+l**5/120*c**5*(5-18*t2+t4+14*eta2-58*t2*eta2)+l**7/5040*c**7*(61-479*t2+179*t4-t6)
    return (xs*N+S)*k0, k0*ys*N+FE
RAD=0.01745329251993889
def poly(lat, lon, lat0, lon0, code=1):
    a,f=ell(code); e2=2*f-f*f
    phi0=lat0*RAD; phi=lat*RAD; l=(lon-lon0)*RAD
    S=(1-e2)*arc(phi,phi0,e2)*a
    if lat==0: return S, a*l
    s=math.sin(phi); c=math.cos(phi); N=a/math.sqrt(1-s*s*e2); R=N*c/s
    th=l*s; E=R*math.sin(th); return S+E*math.tan(th/2), E
def inverse(north, east, lat0, lon0, fwd, code=1):
    # Newton iteration to full precision (independent of the chord-slope loop)
    lat, lon = lat0, lon0
    for _ in range(100):
        n,e=fwd(lat,lon,lat0,lon0,code)
        h=1e-7
        n1,e1=fwd(lat+h,lon,lat0,lon0,code); n2,e2=fwd(lat,lon+h,lat0,lon0,code)
        a11=(n1-n)/h; a12=(n2-n)/h; a21=(e1-e)/h; a22=(e2-e)/h
        rn=north-n; re=east-e; det=a11*a22-a12*a21
        dlat=(rn*a22-a12*re)/det; dlon=(a11*re-a21*rn)/det
        lat+=dlat; lon+=dlon
        if abs(dlat)<1e-13 and abs(dlon)<1e-13: break
    return lat, lon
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
