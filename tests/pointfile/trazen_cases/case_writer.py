# Texts of the point-file conversion's console and work file, and a writer of program case folders.
import os, sys, shutil
from number_text import *
from geodesy_model import *

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'support'))
import program_cases  # noqa: E402
ROOT = program_cases.ROOT
START_PAUSE = "*** Processing is started. *** // press <Enter>"
FINISH_PAUSE = '*** Finish *** // < ENTER >, later < close "Window" >'

def L(s): return s + CRLF

def E1(start, end, select):
    return L(" START NO. =" + I(7, start)) + L(" END   NO. =" + I(7, end)) + L(" SELECT =" + I(2, select) + "  / 0:ALL / 1:COUNTING/")
def E2(a, b, c, d):
    return L(" ORIGIN POINT ;" + F(10,2,a) + F(10,2,b) + " "*5 + F(10,2,c) + F(10,2,d))
def menu(title, choices):
    return L(" " + title) + "".join(L(" " + " "*10 + c) for c in choices) + L("")
M1 = menu("Input( 0, 1, 2 )=???   ,Format:", ["0 : I7,2F10.1,F10.3 (no.,x(east),y(north),z)", "1 : I7,2f10.1,E10.4 (no.,x(east),y(north),z)", "2 : Free format(no.,x(east),y(north),z)"])
M2 = menu("Input( 3, 4, 5, 6 or 7 )=???   ,Format:", ["3 : i7,2f10.5,f10.3 (no.,lat.,long.,z:deg)", "4 : i7,2f10.5,e10.4 (no.,lat.,long.,z:deg)", "5 : Free format(no.,lat.,long.,z:deg)", "6 : I7,F10.4,F11.4,F9.3 (no.,lat.,long.,z:deg_min)", "7 : Free format(no.,lat.,long.,z:deg_min)"])
M4 = menu("Output( 0, 1, 2 )=???   ,Format:", ["0 : I7,2F10.1,F10.3 (no.,x(east),y(north),z)", "1 : I7,2f10.1,E10.4 (no.,x(east),y(north),z)", "2 : Free format (no.,x(east),y(north),z)"])
M5 = menu("Output( 3, 4, 5, 6 or 7 )=???   ,Format:", ["3 : I7,2f10.5,f10.3 (no.,lat.,long.,z:deg)", "4 : I7,2f10.5,e10.4 (no.,lat.,long.,z:deg)", "5 : Free format(no.,lat.,long.,z:deg)", "6 : I7,F10.4,F11.4,F10.3 (no.,lat.,long.,z:deg_min)", "7 : Free format(no.,lat.,long.,z:deg_min)"])
def E3(v): return L(" Ifmt1 =" + I(2, v)) + L("")
M3 = L("    **** Input Data/Geodetic System =??? ***") + L("        1 : WGS84") + L("        2 : Tokyo") + L("    " + "*"*28)
def E4(v): return L("     Geodetic System :" + I(2, v)) + L("")
def E5(v): return L(" Ifmt2 =" + I(2, v)) + L("")
def offset_menu(choices): return L(" ") + L("***** Offset setup (Japan) *****") + "".join(L("     " + c) for c in choices) + L("    " + "*"*23)
M6 = offset_menu(["0 : no offset (Tokyo)", "1 : Tokyo ---> WGS84", "2 : WGS84 ---> Tokyo (invalid)"])
M7 = offset_menu(["0 : no offset (WGS84)", "1 : Tokyo ---> WGS84 (invalid)", "2 : WGS84 ---> Tokyo"])
def E6(v): return L("     Offset setting :" + I(2, v)) + L("")
def progress(r, w): return L(" READ DATA =" + I(7, r) + "  /  WRITTEN DATA =" + I(7, w))
def counts(r, w): return L("  READ   DATA NUMBER =" + I(8, r)) + L(" WRITTEN DATA NUMBER =" + I(8, w))
def shift_line(lat, lon, slat, slon, mode): return L(F(15,5,lat) + F(15,5,lon) + F(15,5,slat) + F(15,5,slon) + I(5, mode))

def setup(select, start, end, origins, ifmt1, gs, ifmt2, offset):
    geo_in = origins[0] >= 9000 and origins[1] >= 18000
    geo_out = origins[2] >= 9000 and origins[3] >= 18000
    t = E1(start, end, select) + E2(*origins)
    t += (M2 if geo_in else M1) + E3(ifmt1) + M3 + E4(gs) + (M5 if geo_out else M4) + E5(ifmt2)
    t += M6 if gs == 2 else M7 if gs == 1 else ""
    return t + E6(offset)

def record(code, no, a, b, z):
    z = single(z)
    if code in (6, 7):
        a, b = degmin(a), degmin(b)
    if code == 0: return L(I(7,no) + F(10,1,a) + F(10,1,b) + F(10,3,z))
    if code == 1: return L(I(7,no) + F(10,1,a) + F(10,1,b) + E(10,4,z))
    if code == 3: return L(I(7,no) + F(10,5,a) + F(10,5,b) + F(10,3,z))
    if code == 4: return L(I(7,no) + F(10,5,a) + F(10,5,b) + E(10,4,z))
    if code == 6: return L(I(7,no) + F(10,4,a) + F(11,4,b) + F(9,3,z))
    return L(free_int(no) + free_double(a) + free_double(b) + free_single(z))

def degmin(x):
    s = -1 if x < 0 else 1; a = abs(x); D = int(a + 0.0001); M = (a - D) * 60
    return s * (100 * D + M)

def write_case(program, name, par, answers, given, work, console_body, out_files, status=0):
    d = program_cases.folder(program, name)
    open(os.path.join(d, 'stdin'), 'wb').write(("\n" + "".join(a + "\n" for a in answers) + "\n").encode())
    files = dict(given)
    if par is not None: files['input/trazen.par'] = par
    for rel, data in files.items():
        p = os.path.join(d, 'given', rel); os.makedirs(os.path.dirname(p), exist_ok=True)
        open(p, 'wb').write(data.encode())
    out = START_PAUSE + console_body + FINISH_PAUSE
    os.makedirs(os.path.join(d, 'expect'))
    open(os.path.join(d, 'expect', 'stdout'), 'wb').write(out.encode())
    if status: open(os.path.join(d, 'expect', 'status'), 'w').write(str(status) + "\n")
    exp = dict(out_files); exp['trazen.wrk'] = work
    for rel, data in exp.items():
        p = os.path.join(d, 'expect', 'files', rel); os.makedirs(os.path.dirname(p), exist_ok=True)
        open(p, 'wb').write(data.encode())

def par_file(select, start, end, origins, head=("Conversion of survey points", "second heading line")):
    return L(head[0]) + L(head[1]) + L(" %d %d %d" % (select, start, end)) + L(" ".join(repr(float(o)) for o in origins))

GEO = (9000.0, 18000.0, 9000.0, 18000.0)
OLD = L("old record one") + L("old record two") + L("old record three, longer than any record of this run" + "x" * 60)

def simple_case(program, name, select, start, end, origins, ifmt1, gs, ifmt2, offset, in_text, loop_text, n_read, n_written, out, given_extra=None, answers=None, par=None):
    head = setup(select, start, end, origins, ifmt1, gs, ifmt2, offset)
    text = head + loop_text + counts(n_read, n_written)
    console = head + counts(n_read, n_written)
    given = {'trazen1.dat': in_text, 'trazen2.dat': OLD} if in_text is not None else {'trazen2.dat': OLD}
    if given_extra: given.update(given_extra)
    outs = {'trazen2.dat': out}
    if in_text is None: outs['trazen1.dat'] = ''
    write_case(program, name, par if par is not None else par_file(select, start, end, origins),
               answers or [str(ifmt1), str(gs), str(ifmt2), str(offset)], given, text, console, outs)
