/*
 * Projects latitude and longitude onto the polyconic plane. A PolyconicConstants value, worked out
 * from an ellipsoid or held for WGS84, goes into a Polyconic together with an origin. project then
 * adds each parallel's cone-circle offset to the meridian arc from the origin's parallel. Each
 * free function builds one such projection per call.
 */
#include "geodesy/polyconic.h"

#include <cmath>

namespace geodesy {

PolyconicConstants polyconic_constants(const Ellipsoid& ellipsoid) {
    const double e2 = ellipsoid.e2();
    return {ellipsoid.a, e2, 1.0 - e2, meridian_arc_coefficients(e2)};
}

PolyconicConstants polyconic_constants_wgs84_held() {
    // WGS84 values of the coefficient formulas, as the six-argument revision holds them.
    constexpr double e2 = 0.0066943799901413165;
    constexpr double one_minus_e2 = 0.9933056200098587;
    constexpr double k0 = 1.0050525017882057;
    constexpr double k2_half = 0.0025315542986193745;
    constexpr double k4_quarter = 2.65689753967796e-06;
    constexpr double k6 = 2.082037826444883e-08;
    constexpr double k8 = 3.932371293802848e-11;
    constexpr double k10 = 7.108453228930308e-14;
    // k2 and k4 are held already halved and quartered, and k6, k8 and k10 are divided here, so the
    // array receives k2/2, k4/4, k6/6, k8/8 and k10/10.
    return {WGS84.a, e2, one_minus_e2, {k0, {k2_half, k4_quarter, k6 / 6.0, k8 / 8.0, k10 / 10.0}}};
}

Polyconic::Polyconic(const PolyconicConstants& constants, const ProjectionOrigin& origin)
    : c_(constants), lon0_(origin.lon0), phi0_(origin.lat0 * RAD) {
    multiple_angle_sines(phi0_, sin_k_phi0_);
}

void Polyconic::project(const double& lat, const double& lon, double& north, double& east) const {
    const double phi = lat * RAD;
    const double l = (lon - lon0_) * RAD;
    const double arc =
        c_.one_minus_e2 * meridian_arc_bracket(c_.arc, phi, phi0_, sin_k_phi0_) * c_.a;
    // The comparison is exact, so any nonzero latitude, however small, takes the cotangent path
    // below.
    if (lat == 0.0) {
        // The limit on the equator, where the parallel's circle has no finite radius.
        east = c_.a * l;
        north = arc;
        return;
    }
    const double s = std::sin(phi);
    const double c = std::cos(phi);
    const double n = c_.a / std::sqrt(1.0 - s * s * c_.e2);
    // r = N cos phi / sin phi is the radius of the parallel's cone circle and theta the angle the
    // longitude difference opens on it; east tan(theta/2) equals r(1 - cos theta), the circle's
    // offset from its point on the central meridian.
    const double r = n * c / s;
    const double theta = l * s;
    east = r * std::sin(theta);
    north = arc + east * std::tan(theta / 2.0);
}

void geo_to_plane_polyconic(const double& lat, const double& lon, double& north, double& east,
                            const double& lat0, const double& lon0, const GeodeticSystem& code) {
    const Polyconic projection(polyconic_constants(ellipsoid_of(code)), {lat0, lon0});
    projection.project(lat, lon, north, east);
}

void geo_to_plane_polyconic(const double& lat, const double& lon, double& north, double& east,
                            const double& lat0, const double& lon0) {
    const Polyconic projection(polyconic_constants_wgs84_held(), {lat0, lon0});
    projection.project(lat, lon, north, east);
}

}  // namespace geodesy
