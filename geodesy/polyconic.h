// Forward ellipsoidal polyconic projection about a given origin: every parallel is the circle of
// its own tangent cone, the central meridian is straight and true to scale, the northing is 0 on
// the origin's parallel; scale 1, no false easting or northing. Radians per degree are RAD, from
// pi = 3.141592653589.
#pragma once

#include "geodesy/coordinates.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/meridian_arc.h"

namespace geodesy {

inline constexpr double RAD = 0.01745329251993889;

// The ellipsoid's quantities the projection uses.
struct PolyconicConstants {
    double a;
    double e2;
    double one_minus_e2;
    MeridianArcCoefficients arc;
};

// Worked out from a and f on every use (point-file revision).
PolyconicConstants polyconic_constants(const Ellipsoid& ellipsoid);
// WGS84 with the coefficients held as constants (six-argument revision).
PolyconicConstants polyconic_constants_wgs84_held();

// The projection about one origin; every call gives the same bits as geo_to_plane_polyconic
// with the same constants and origin.
class Polyconic {
  public:
    Polyconic(const PolyconicConstants& constants, const ProjectionOrigin& origin);

    // lat, lon in degrees; writes northing and easting in metres. On the equator (lat exactly
    // 0) the easting is a * l and the northing the meridian arc.
    void project(const double& lat, const double& lon, double& north, double& east) const;

  private:
    PolyconicConstants c_;
    double lon0_;
    double phi0_;
    double sin_k_phi0_[5];  // sin(2 phi0), ... sin(10 phi0)
};

// Point-file revision: Bessel1841 for code 2, WGS84 for every other code, coefficients from e2.
void geo_to_plane_polyconic(const double& lat, const double& lon, double& north, double& east,
                            const double& lat0, const double& lon0, const GeodeticSystem& code);

// Six-argument revision: WGS84 with the held coefficients.
void geo_to_plane_polyconic(const double& lat, const double& lon, double& north, double& east,
                            const double& lat0, const double& lon0);

}  // namespace geodesy
