/*
 * Inverts a forward projection by a fixed-slope iteration. It projects the current estimate,
 * divides the northing and easting residuals by the projection's chord slopes, and adds the
 * results to latitude and longitude. This repeats until both residuals fall below the tolerance, a
 * residual turns NaN, or the evaluation limit is reached. The second overload only builds the
 * origin-bound projection and hands over to the first.
 */
#include "geodesy/plane_to_geo.h"

#include <cmath>
#include <limits>

namespace geodesy {
namespace {

constexpr double GROWING_START = 0.001;
constexpr double GROWING_FACTOR = 1.2;
constexpr double GROWING_CEILING = 60.0;
constexpr std::int32_t GROWING_STEP = 10;
// 0.1 taken in single precision.
constexpr double FIXED_TOLERANCE = static_cast<double>(0.1f);

}  // namespace

InverseReport plane_to_geo(const OriginProjection& forward, InverseTolerance tolerance,
                           const double& north, const double& east, double& lat, double& lon) {
    const ProjectionOrigin& origin = forward.origin();
    const PlanePoint& image0 = forward.origin_image();
    const double slope_north = forward.slope_north();
    const double slope_east = forward.slope_east();

    InverseReport report{};
    // The outcome starts as evaluation_limit, so a loop that ends by its count keeps it; the other
    // two outcomes are set just before a break.
    report.outcome = InverseOutcome::evaluation_limit;
    report.tolerance = tolerance == InverseTolerance::growing ? GROWING_START : FIXED_TOLERANCE;
    // The first estimate is the linear guess from the origin's image: one slope's worth of metres
    // away from that image counts as one degree.
    double est_lat = (north - image0.north) / slope_north + origin.lat0;
    double est_lon = (east - image0.east) / slope_east + origin.lon0;
    double nc = 0.0;
    double ec = 0.0;
    while (report.evaluations < INVERSE_EVALUATION_LIMIT) {
        forward(est_lat, est_lon, nc, ec);
        ++report.evaluations;
        // The tolerance grows before the test, so the tenth evaluation is tested against 0.0012 m
        // and the twentieth against 0.00144 m.
        if (tolerance == InverseTolerance::growing) {
            if (report.evaluations % GROWING_STEP == 0) report.tolerance *= GROWING_FACTOR;
            if (report.tolerance > GROWING_CEILING) report.tolerance = GROWING_CEILING;
        }
        const double rn = north - nc;
        const double re = east - ec;
        report.residual_north = std::fabs(rn);
        report.residual_east = std::fabs(re);
        if (std::isnan(rn) || std::isnan(re)) {
            report.outcome = InverseOutcome::not_a_number;
            break;
        }
        if (report.residual_north < report.tolerance && report.residual_east < report.tolerance) {
            report.outcome = InverseOutcome::converged;
            break;
        }
        // Residual metres over metres per degree give the step in degrees; every step uses the
        // slopes measured at the origin, not a local derivative.
        est_lat = est_lat + rn / slope_north;
        est_lon = est_lon + re / slope_east;
    }
    report.last_north = nc;
    report.last_east = ec;
    report.lat = est_lat;
    report.lon = est_lon;
    // Only a converged estimate reaches the caller's lat and lon; the report keeps the last
    // estimate either way.
    if (report.converged()) {
        lat = est_lat;
        lon = est_lon;
    } else {
        lat = std::numeric_limits<double>::quiet_NaN();
        lon = std::numeric_limits<double>::quiet_NaN();
    }
    return report;
}

InverseReport plane_to_geo(const ForwardProjection& projection, InverseTolerance tolerance,
                           const double& north, const double& east, double& lat, double& lon,
                           const double& lat0, const double& lon0, const GeodeticSystem& code) {
    // The projection, and with it its slopes, is rebuilt on every call.
    const OriginProjection forward(projection, {lat0, lon0}, code);
    return plane_to_geo(forward, tolerance, north, east, lat, lon);
}

}  // namespace geodesy
