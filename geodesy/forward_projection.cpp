/*
 * Builds the projection variant a ForwardProjection chooses and runs it either once per call
 * through project or about a fixed origin through OriginProjection. build takes the ellipsoid from
 * ellipsoid_for, then makes a TransverseMercator carrying the UTM test or a Polyconic with
 * computed or held WGS84 constants. OriginProjection keeps the built variant and projects the
 * origin and the origin plus one degree to record its chord slopes.
 */
#include "geodesy/forward_projection.h"

namespace geodesy {
namespace {

std::variant<TransverseMercator, Polyconic> build(const ForwardProjection& projection,
                                                  const ProjectionOrigin& origin,
                                                  GeodeticSystem code) {
    const Ellipsoid& ellipsoid = ellipsoid_for(projection, code);
    if (projection.kind == ProjectionKind::transverse_mercator) {
        return TransverseMercator(ellipsoid, origin, projection.utm_test);
    }
    // With held_wgs84 the chosen ellipsoid's e2 is not used; the held constants stand in for any
    // datum code.
    const PolyconicConstants constants =
        projection.coefficients == PolyconicCoefficients::held_wgs84
            ? polyconic_constants_wgs84_held()
            : polyconic_constants(ellipsoid);
    return Polyconic(constants, origin);
}

}  // namespace

const Ellipsoid& ellipsoid_for(const ForwardProjection& projection, GeodeticSystem code) {
    // wgs84, and any value outside the three named choices, reaches the WGS84 return below.
    switch (projection.ellipsoid) {
        case EllipsoidChoice::by_code:
            return ellipsoid_of(code);
        case EllipsoidChoice::bessel1841:
            return Bessel1841;
        case EllipsoidChoice::wgs84:
            break;
    }
    return WGS84;
}

// The body calls operator() on this object, which works because projection_ is already built in
// the member list.
OriginProjection::OriginProjection(const ForwardProjection& projection,
                                   const ProjectionOrigin& origin, GeodeticSystem code)
    : projection_(build(projection, origin, code)), origin_(origin) {
    // The chord from the origin to the origin plus one degree in each coordinate.
    (*this)(origin.lat0, origin.lon0, origin_image_.north, origin_image_.east);
    const double lat1 = origin.lat0 + 1.0;
    const double lon1 = origin.lon0 + 1.0;
    PlanePoint image1{};
    (*this)(lat1, lon1, image1.north, image1.east);
    // Example: origin (35, 139) projects against (36, 140), and each slope is the image difference
    // in metres for that one-degree step.
    slope_north_ = image1.north - origin_image_.north;
    slope_east_ = image1.east - origin_image_.east;
}

void project(const ForwardProjection& projection, const double& lat, const double& lon,
             double& north, double& east, const double& lat0, const double& lon0,
             const GeodeticSystem& code) {
    const ProjectionOrigin origin{lat0, lon0};
    // The variant is built anew on every call.
    std::visit([&](const auto& p) { p.project(lat, lon, north, east); },
               build(projection, origin, code));
}

}  // namespace geodesy
