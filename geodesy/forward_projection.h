// The forward projection a deliverable links, chosen once as data: transverse Mercator or
// polyconic, the ellipsoid (chosen per call by the datum code, or fixed), the UTM test and the
// polyconic coefficients. The inverse projection iterates the same choice.
#pragma once

#include <cstdint>
#include <variant>

#include "geodesy/coordinates.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/polyconic.h"
#include "geodesy/transverse_mercator.h"

namespace geodesy {

enum class ProjectionKind : std::uint8_t { transverse_mercator, polyconic };

enum class EllipsoidChoice : std::uint8_t {
    by_code,  // the GeodeticSystem code of each call: Bessel1841 for 2, WGS84 otherwise
    wgs84,
    bessel1841,
};

enum class PolyconicCoefficients : std::uint8_t {
    computed,    // from the ellipsoid's e2
    held_wgs84,  // the WGS84 constants held in the six-argument revision
};

struct ForwardProjection {
    ProjectionKind kind;
    EllipsoidChoice ellipsoid;
    UtmTest utm_test;                    // transverse Mercator only
    PolyconicCoefficients coefficients;  // polyconic only
};

// The revisions the deliverables link.
inline constexpr ForwardProjection TM_POINT_FILE{ProjectionKind::transverse_mercator,
                                                 EllipsoidChoice::by_code, UtmTest::near_zero,
                                                 PolyconicCoefficients::computed};
inline constexpr ForwardProjection TM_GRAVITY{ProjectionKind::transverse_mercator,
                                              EllipsoidChoice::wgs84, UtmTest::near_zero,
                                              PolyconicCoefficients::computed};
inline constexpr ForwardProjection TM_CONVERTER_WGS84{ProjectionKind::transverse_mercator,
                                                      EllipsoidChoice::wgs84, UtmTest::exact_zero,
                                                      PolyconicCoefficients::computed};
inline constexpr ForwardProjection TM_CONVERTER_BESSEL{
    ProjectionKind::transverse_mercator, EllipsoidChoice::bessel1841, UtmTest::exact_zero,
    PolyconicCoefficients::computed};
inline constexpr ForwardProjection POLYCONIC_POINT_FILE{
    ProjectionKind::polyconic, EllipsoidChoice::by_code, UtmTest::near_zero,
    PolyconicCoefficients::computed};
inline constexpr ForwardProjection POLYCONIC_SIX_ARGUMENT{
    ProjectionKind::polyconic, EllipsoidChoice::wgs84, UtmTest::near_zero,
    PolyconicCoefficients::held_wgs84};

// The ellipsoid a projection uses for a call with this datum code.
const Ellipsoid& ellipsoid_for(const ForwardProjection& projection, GeodeticSystem code);

// A forward projection about one origin and datum code, built once and then called per point;
// it also holds the chord slopes that the inverse projection measures about the origin. Results
// are bit-identical to project() with the same arguments.
class OriginProjection {
  public:
    OriginProjection(const ForwardProjection& projection, const ProjectionOrigin& origin,
                     GeodeticSystem code = GEODETIC_SYSTEM_WGS84);

    void operator()(const double& lat, const double& lon, double& north, double& east) const {
        if (const auto* tm = std::get_if<TransverseMercator>(&projection_)) {
            tm->project(lat, lon, north, east);
        } else {
            std::get<Polyconic>(projection_).project(lat, lon, north, east);
        }
    }

    const ProjectionOrigin& origin() const { return origin_; }
    // The forward image of the origin, and metres per degree from the origin to the origin plus
    // one degree in latitude and longitude.
    const PlanePoint& origin_image() const { return origin_image_; }
    double slope_north() const { return slope_north_; }
    double slope_east() const { return slope_east_; }

  private:
    std::variant<TransverseMercator, Polyconic> projection_;
    ProjectionOrigin origin_;
    PlanePoint origin_image_;
    double slope_north_;
    double slope_east_;
};

// Runs the chosen revision once: lat, lon, northing (out), easting (out), origin latitude,
// origin longitude and, for the point-file revisions, the datum code (ignored by the others).
void project(const ForwardProjection& projection, const double& lat, const double& lon,
             double& north, double& east, const double& lat0, const double& lon0,
             const GeodeticSystem& code = GEODETIC_SYSTEM_WGS84);

}  // namespace geodesy
