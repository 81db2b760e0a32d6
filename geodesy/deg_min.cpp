#include "geodesy/deg_min.h"

#include <cmath>

#include "recordio/decimal_digits.h"

namespace geodesy {
namespace {

// Truncation toward zero held in a double: the same value as a 32-bit truncation wherever that
// exists, and defined beyond it (a NaN stays NaN, an infinity stays infinite).
double whole_degrees(double x) {
    return std::trunc(x);
}

// The packing of a magnitude a with d whole degrees: 100 d + minutes, each step rounded to a
// double.
double packing(double a, double d) {
    const double m = (a - d) * 60.0;
    return 100.0 * d + m;
}

// Whether two magnitudes print alike with `decimals` digits after the point under the digit rule
// through which every printed real goes.
bool print_alike(double a, double b, int decimals) {
    const auto shown = [decimals](double v) {
        recordio::DecimalDigits r =
            recordio::to_decimal_digits(v, recordio::DigitMode::after_point, decimals);
        while (r.count > 1 && r.digits[r.count - 1] == '0') --r.count;
        return r;
    };
    const recordio::DecimalDigits x = shown(a);
    const recordio::DecimalDigits y = shown(b);
    return x.special == y.special && x.exponent == y.exponent && x.text() == y.text();
}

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

DegMin deg_to_degmin(const double& x, CarryGuard revision, int shown_decimals) {
    const double s = x < 0.0 ? -1.0 : 1.0;
    const double a = std::fabs(x);
    const double d = whole_degrees(revision == CarryGuard::additive ? a + 0.0001 : a * 1.00001);
    if (a >= d) return s * packing(a, d);
    // Inside the carry margin (or a NaN): pack the angle exactly below its own next whole
    // degree, and as that degree when its minutes would print as 60.
    const double whole = whole_degrees(a);
    const double magnitude = packing(a, whole);
    if (print_alike(magnitude, 100.0 * whole + 60.0, shown_decimals)) {
        return s * (100.0 * (whole + 1.0));
    }
    return s * magnitude;
}

}  // namespace geodesy
