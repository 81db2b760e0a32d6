#include "geodesy/offset_datum.h"

#include <cmath>
#include <numbers>

#include "geodesy/ellipsoid.h"

namespace geodesy {
namespace {

constexpr double PI = std::numbers::pi;
constexpr double RHO = PI / 180.0;

// Semi-major axis and inverse flattening, as the shift writes its ellipsoids.
struct ShiftEllipsoid {
    double a;
    double inverse_flattening;
};
constexpr ShiftEllipsoid WGS84_SHIFT{WGS84.a, WGS84_INVERSE_FLATTENING};
constexpr ShiftEllipsoid BESSEL1841_SHIFT{Bessel1841.a, BESSEL1841_INVERSE_FLATTENING};

// The centre of the WGS84 ellipsoid seen from the Tokyo datum's, in metres.
constexpr double TOKYO_TO_WGS84_X = -148.0;
constexpr double TOKYO_TO_WGS84_Y = 507.34;
constexpr double TOKYO_TO_WGS84_Z = 680.51;

constexpr double MIN_AXIS_DISTANCE = 1e-30;
constexpr double LATITUDE_STEP_BOUND = 1.0000000000000002e-12;
// Positions on the earth settle within two repetitions; the bound only keeps a degenerate input
// from looping for ever.
constexpr int MAX_REPETITIONS = 100;

double cube(double x) {
    return x * x * x;
}

}  // namespace

void shift_datum(const double& lat, const double& lon, double& shifted_lat, double& shifted_lon,
                 const OffsetSetting& mode) {
    const bool to_tokyo = mode == OFFSET_WGS84_TO_TOKYO;
    const ShiftEllipsoid& source = to_tokyo ? WGS84_SHIFT : BESSEL1841_SHIFT;
    const ShiftEllipsoid& target = to_tokyo ? BESSEL1841_SHIFT : WGS84_SHIFT;
    const double sign = to_tokyo ? -1.0 : 1.0;

    const double f_t = 1.0 / target.inverse_flattening;
    const double a_t = target.a;
    const double b_t = (1.0 - f_t) * a_t;
    const double e2_t = (2.0 - f_t) / target.inverse_flattening;
    const double ep2_t = e2_t / (1.0 - e2_t);
    const double e2_s = (2.0 - 1.0 / source.inverse_flattening) / source.inverse_flattening;

    const double phi = lat * RHO;
    const double lambda = lon * RHO;
    const double sin_phi = std::sin(phi);
    const double n = source.a / std::sqrt(1.0 - e2_s * sin_phi * sin_phi);
    const double x = n * std::cos(phi) * std::cos(lambda) + sign * TOKYO_TO_WGS84_X;
    const double y = n * std::cos(phi) * std::sin(lambda) + sign * TOKYO_TO_WGS84_Y;
    const double z = (1.0 - e2_s) * n * sin_phi + sign * TOKYO_TO_WGS84_Z;

    double p = std::sqrt(x * x + y * y);
    if (p < MIN_AXIS_DISTANCE) p = MIN_AXIS_DISTANCE;

    // Bowring's iteration on the parametric latitude theta.
    const auto latitude_from = [&](double theta) {
        return std::atan((z + ep2_t * b_t * cube(std::sin(theta))) /
                         (p - e2_t * a_t * cube(std::cos(theta))));
    };
    double phi_t = latitude_from(std::atan((a_t * z) / (b_t * p)));
    for (int repetition = 0; repetition < MAX_REPETITIONS; ++repetition) {
        const double previous = phi_t;
        phi_t = latitude_from(std::atan((b_t / a_t) * std::tan(phi_t)));
        // A difference that is not a number also ends the loop.
        if (!(std::fabs(previous - phi_t) > LATITUDE_STEP_BOUND)) break;
    }

    double lambda_t = std::atan(y / x);
    if (x < 0.0) lambda_t += y < 0.0 ? -PI : PI;

    shifted_lat = phi_t / RHO;
    shifted_lon = lambda_t / RHO;
}

}  // namespace geodesy
