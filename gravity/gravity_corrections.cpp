#include "gravity/gravity_corrections.h"

#include <cmath>
#include <limits>

#include "recordio/single_precision.h"

namespace gravity {

using recordio::to_single;

namespace {

// The earth figure of the corrections: the GRS67 semi-major axis paired with a GRS80-like e2, not
// one reference ellipsoid; the normal gravity and so every anomaly depend on this pairing.
constexpr double SEMI_MAJOR_AXIS = 6378160.0;
constexpr double E2 = 0.00669460532856;
constexpr double ONE_MINUS_E2 = 0.99330539467144;
constexpr double HALF_TURN_DEGREES = 180.0;
// The routines and the station radius use different values of pi; both shape the results.
constexpr double PI_ROUTINES = 3.14159265;
constexpr double PI_SINGLE = 3.1415927410125732;

constexpr double CAP_RADIUS = 60000.0;
constexpr double TWO_PI_G = 0.0419277;

// Single-precision constants enter the arithmetic with their exact single value.
constexpr float FREE_AIR_GRADIENT = 0.3086f;
constexpr float FREE_AIR_CURVATURE = 1.5f;
constexpr float PLATE_GRADIENT = 0.0838554f;
constexpr float VOID_CORRECTION = 99.99f;
constexpr float VOID_TOLERANCE = 1e-8f;
constexpr float TERRAIN_DENSITY_OFFSET = 1.03f;
constexpr float ATMOSPHERE_AT_ZERO = 0.87f;
constexpr float ATMOSPHERE_GRADIENT = 0.0000965f;
constexpr float NEGATIVE_FREE_AIR_GRADIENT = 0.08637106f;
constexpr float FREE_AIR_LIMIT = 500.0f;

double sin_squared(double lat, double pi) {
    const double s = std::sin(lat * pi / HALF_TURN_DEGREES);
    return s * s;
}

// Geometric mean of the two principal radii of curvature at sin^2(lat) = s.
double mean_radius(double s) {
    return std::sqrt(ONE_MINUS_E2) * SEMI_MAJOR_AXIS / (1.0 - s * E2);
}

float output_value(const StationCorrections& c, float h, float ground_height, OutputQuantity q) {
    switch (q) {
        case FREE_AIR_ANOMALY:
            return c.FA;
        case MEASURED_HEIGHT:
            return h;
        case GROUND_HEIGHT:
            return ground_height;
        case BOUGUER_AND_TERRAIN:
            return to_single(static_cast<double>(c.BC) + c.TC);
        default:
            return c.BA;
    }
}

}  // namespace

double normal_gravity_grs80(const double& lat) {
    const double s = sin_squared(lat, PI_ROUTINES);
    const double s2 = s * s;
    const double s3 = s2 * s;
    const double s4 = s3 * s;
    return ((((1.0 + 0.0052790414 * s) + 0.0000232718 * s2) + 0.0000001262 * s3) +
            0.0000000007 * s4) *
           978032.67715;
}

double cap_term(const double& d, const double& z, const double& r) {
    const double d2 = d * d;
    const double z2 = z * z;
    const double r2 = r * r;
    const double d4 = d2 * d2;
    return ((2.0 * r2 + d2) + 2.0 * r * z) +
           std::sqrt((((r + z) * 4.0 * r) * d2 + d4) + 4.0 * r2 * z2);
}

double bouguer_cap_correction(const float& h, const double& lat) {
    const double Rb = mean_radius(sin_squared(lat, PI_ROUTINES));
    const double D = CAP_RADIUS;
    const double hd = h;
    const double F0 = cap_term(D, 0.0, Rb);
    const double Fh = cap_term(D, hd, Rb);
    // Only a height far beyond any station (some 1e20 m below sea level) cancels Fh to nothing;
    // the quotient is then unbounded, as the hardware division would make it.
    const double ratio = Fh > 0.0 ? F0 / Fh : std::numeric_limits<double>::infinity();
    const double q = (ratio * ((Rb + hd) + std::fabs(hd))) / Rb;
    return -((Rb * TWO_PI_G) * std::log(q));
}

StationCorrections reduce_station(float h, float ground_height, double g, double lat,
                                  const CorrectionFields& T, float ROU, std::int32_t IGRS,
                                  OutputQuantity Ifmt1) {
    // T(n) is the record's field Tn.
    const auto t = [&T](int n) { return static_cast<double>(T[static_cast<std::size_t>(n - 1)]); };
    const double hd = h;
    const double rho = ROU;
    StationCorrections c;
    c.R = mean_radius(sin_squared(lat, PI_SINGLE));
    c.BC = to_single(bouguer_cap_correction(h, lat) * rho);
    c.FAC = to_single((1.0 - (hd * FREE_AIR_CURVATURE) / c.R) * (hd * FREE_AIR_GRADIENT));
    c.normal_gravity = normal_gravity_grs80(lat);
    if (h < 0.0f) c.NEG = to_single(-(((rho * PLATE_GRADIENT) * hd) * (1.0 - hd / c.R)));
    c.TL = to_single(((((t(2) + t(3)) + t(4)) + t(5)) + t(6)) * 0.5);
    c.TS = to_single(((t(8) + t(9)) + t(10)) + t(11));
    c.CR = T[14];
    if (std::fabs(t(15) - VOID_CORRECTION) < VOID_TOLERANCE) c.CR = 0.0f;
    c.TC = to_single((rho - TERRAIN_DENSITY_OFFSET) * c.TS + rho * c.TL);
    c.ATM = to_single(ATMOSPHERE_AT_ZERO - hd * ATMOSPHERE_GRADIENT);
    c.FA = to_single(((g - c.normal_gravity) + c.FAC) + c.ATM);
    if (h < 0.0f && Ifmt1 == FREE_AIR_ANOMALY) {
        c.NEG_FA = to_single(-(hd * NEGATIVE_FREE_AIR_GRADIENT));
        c.FA = to_single(static_cast<double>(c.FA) + c.NEG_FA);
    }
    if (std::fabs(c.FA) > FREE_AIR_LIMIT) {
        c.dropped = true;
        return c;
    }
    if (IGRS == 1) c.FA = to_single(static_cast<double>(c.FA) + c.CR);
    c.BA = to_single(((static_cast<double>(c.FA) + c.BC) + c.TC) + c.NEG);
    c.value = output_value(c, h, ground_height, Ifmt1);
    return c;
}

}  // namespace gravity
