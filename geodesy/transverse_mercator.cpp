/*
 * Projects latitude and longitude onto the transverse Mercator plane. The constructor works out
 * the ellipsoid and origin quantities once, including whether the origin counts as the equator.
 * project then evaluates the northing and easting series from them. The free functions build one
 * projection per call; the datum-code overload picks the ellipsoid and uses the near_zero test.
 */
#include "geodesy/transverse_mercator.h"

#include <cmath>
#include <numbers>

namespace geodesy {
namespace {

constexpr double PI = std::numbers::pi;
// 1e-5 as a single-precision constant: 9.999999747378752e-06.
constexpr double NEAR_ZERO_LATITUDE = static_cast<double>(1e-5f);

// With lat0 = 5e-6 degrees, near_zero takes the UTM scale and false easting while exact_zero does
// not.
bool utm_case(double lat0, UtmTest test) {
    return test == UtmTest::near_zero ? std::fabs(lat0) < NEAR_ZERO_LATITUDE : lat0 == 0.0;
}

}  // namespace

TransverseMercator::TransverseMercator(const Ellipsoid& ellipsoid, const ProjectionOrigin& origin,
                                       UtmTest utm_test)
    : lon0_(origin.lon0), phi0_(origin.lat0 * PI / 180.0) {
    const double e2 = ellipsoid.e2();
    multiple_angle_sines(phi0_, sin_k_phi0_);
    e_ = std::sqrt(e2);
    ep2_ = e2 / (1.0 - e2);
    a_ = ellipsoid.a;
    // arc_scale_ times the bracket in project gives the meridian arc from the origin's parallel,
    // so a point on that parallel has arc 0.
    arc_scale_ = ellipsoid.a * (1.0 - e2);
    arc_ = meridian_arc_coefficients(e2);
    const bool utm = utm_case(origin.lat0, utm_test);
    k0_ = utm ? 0.9996 : 0.9999;
    false_easting_ = utm ? 500000.0 : 0.0;
}

void TransverseMercator::project(const double& lat, const double& lon, double& north,
                                 double& east) const {
    const double phi = lat * PI / 180.0;
    const double l = (lon - lon0_) * PI / 180.0;

    const double s = std::sin(phi);
    const double c = std::cos(phi);
    const double t = s / c;
    const double t2 = t * t;
    const double t4 = t2 * t2;
    const double t6 = t2 * t4;
    // eta2 is e'^2 cos^2 phi, the ellipsoid term that enters both series.
    const double eta2 = ep2_ * (c * c);
    const double eta4 = eta2 * eta2;
    const double es = e_ * s;
    const double n = a_ / std::sqrt(1.0 - es * es);

    const double arc = arc_scale_ * meridian_arc_bracket(arc_, phi, phi0_, sin_k_phi0_);

    const double l2 = l * l;
    const double l3 = l2 * l;
    const double l4 = l2 * l2;
    const double l5 = l4 * l;
    const double l6 = l4 * l2;
    const double l7 = l6 * l;
    const double l8 = l4 * l4;
    const double c2 = c * c;
    const double c3 = c2 * c;
    const double c5 = c3 * c2;
    const double c7 = c5 * c2;

    const double xs =
        l2 / 2.0 * s * c + l4 / 24.0 * s * c3 * (5.0 - t2 + 9.0 * eta2 + 4.0 * eta4) +
        l6 / 720.0 * s * c5 * (61.0 - 58.0 * t2 + t4 + 270.0 * eta2 - 330.0 * t2 * eta2) +
        l8 / 40320.0 * s * c7 * (1385.0 - 3111.0 * t2 + 543.0 * t4 - t6);
    const double ys = l * c + l3 / 6.0 * c3 * (1.0 - t2 + eta2) +
                      l5 / 120.0 * c5 * (5.0 - 18.0 * t2 + t4 + 14.0 * eta2 - 58.0 * t2 * eta2) +
                      l7 / 5040.0 * c7 * (61.0 - 479.0 * t2 + 179.0 * t4 - t6);

    // k0 scales the arc together with the series; on the central meridian l is 0, so the northing
    // is k0 times the arc and, for a UTM origin, the easting is exactly 500000 m.
    north = (xs * n + arc) * k0_;
    east = k0_ * ys * n + false_easting_;
}

void geo_to_plane_tm(const double& lat, const double& lon, double& north, double& east,
                     const double& lat0, const double& lon0, const GeodeticSystem& code) {
    geo_to_plane_tm(lat, lon, north, east, lat0, lon0, ellipsoid_of(code), UtmTest::near_zero);
}

void geo_to_plane_tm(const double& lat, const double& lon, double& north, double& east,
                     const double& lat0, const double& lon0, const Ellipsoid& ellipsoid,
                     UtmTest utm_test) {
    const TransverseMercator projection(ellipsoid, {lat0, lon0}, utm_test);
    projection.project(lat, lon, north, east);
}

}  // namespace geodesy
