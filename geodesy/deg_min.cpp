#include "geodesy/deg_min.h"

#include <cmath>

namespace geodesy {
namespace {

// Truncation toward zero held in a double: the same value as a 32-bit truncation wherever that
// exists, and defined beyond it (a NaN stays NaN, an infinity stays infinite).
double whole_degrees(double x) {
    return std::trunc(x);
}

// Minutes below this magnitude under a whole degree show as 60.0000 at four decimals.
constexpr double HALF_LAST_MINUTE_DIGIT = 0.00005;

}  // namespace

double degmin_to_deg(const DegMin& v, DegMinParse revision) {
    if (revision == DegMinParse::plain) {
        const double d = whole_degrees(v / 100.0);
        return (v - 100.0 * d) / 60.0 + d;
    }
    const double s = v < 0.0 ? -1.0 : 1.0;
    const double a = std::fabs(v);
    const double d = whole_degrees(a / 100.0 + 0.0001);
    const double magnitude = (a - 100.0 * d) / 60.0 + d;
    return s * magnitude;
}

DegMin deg_to_degmin(const double& x, CarryGuard revision) {
    const double s = x < 0.0 ? -1.0 : 1.0;
    const double a = std::fabs(x);
    const double d = whole_degrees(revision == CarryGuard::additive ? a + 0.0001 : a * 1.00001);
    if (a >= d) {
        const double m = (a - d) * 60.0;
        const double magnitude = 100.0 * d + m;
        return s * magnitude;
    }
    // Inside the carry margin (or a NaN): pack the angle exactly below its own next whole
    // degree, and as that degree when its minutes would show as 60.0000.
    const double whole = whole_degrees(a);
    const double next = whole + 1.0;
    if ((a - next) * 60.0 >= -HALF_LAST_MINUTE_DIGIT) return s * (100.0 * next);
    const double m = (a - whole) * 60.0;
    const double magnitude = 100.0 * whole + m;
    return s * magnitude;
}

}  // namespace geodesy
