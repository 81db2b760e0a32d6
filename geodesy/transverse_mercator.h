// Forward transverse Mercator (Gauss-Krueger) projection about a given origin: the series to the
// eighth power of the longitude difference for the northing and the seventh for the easting, a
// meridian arc expanded to the tenth power of the eccentricity, scale 0.9999 on the central
// meridian; an origin on the equator takes the UTM scale 0.9996 and false easting 500000 m.
// There is no false northing: points south of the origin's parallel have negative northings.
#pragma once

#include <cstdint>

#include "geodesy/coordinates.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/meridian_arc.h"

namespace geodesy {

// When an origin latitude counts as the equator (UTM case).
enum class UtmTest : std::uint8_t {
    near_zero,   // |lat0| < 1e-5 taken in single precision (9.999999747378752e-06)
    exact_zero,  // only +0 and -0
};

// The projection about one origin, with everything that depends only on the ellipsoid and the
// origin worked out once. Every call gives the same bits as geo_to_plane_tm with the same
// ellipsoid, origin and UTM test.
class TransverseMercator {
  public:
    TransverseMercator(const Ellipsoid& ellipsoid, const ProjectionOrigin& origin,
                       UtmTest utm_test);

    // lat, lon in degrees; writes northing and easting in metres.
    void project(const double& lat, const double& lon, double& north, double& east) const;

  private:
    double lon0_;
    double phi0_;
    double sin_k_phi0_[5];  // sin(2 phi0), sin(4 phi0), ... sin(10 phi0)
    double e_;
    double ep2_;  // e2 / (1 - e2)
    double a_;
    double arc_scale_;  // a (1 - e2)
    MeridianArcCoefficients arc_;
    double k0_;
    double false_easting_;
};

// Point-file revision: Bessel1841 for code 2, WGS84 for every other code; UTM test near_zero.
void geo_to_plane_tm(const double& lat, const double& lon, double& north, double& east,
                     const double& lat0, const double& lon0, const GeodeticSystem& code);

// Gravity revision (WGS84, near_zero) and converter revision (WGS84 or Bessel1841,
// exact_zero), by their ellipsoid and UTM test.
void geo_to_plane_tm(const double& lat, const double& lon, double& north, double& east,
                     const double& lat0, const double& lon0, const Ellipsoid& ellipsoid,
                     UtmTest utm_test);

}  // namespace geodesy
