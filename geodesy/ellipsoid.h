// Reference ellipsoids and the datum code that chooses between them.
#pragma once

#include <cstdint>

namespace geodesy {

// Semi-major axis a in metres and flattening f; e2 = 2f - f*f.
struct Ellipsoid {
    double a;
    double f;
    constexpr double e2() const { return 2.0 * f - f * f; }
};

// The defining inverse flattenings, which the datum shift computes with directly.
inline constexpr double WGS84_INVERSE_FLATTENING = 298.257223563;
inline constexpr double BESSEL1841_INVERSE_FLATTENING = 299.1528128;

inline constexpr Ellipsoid WGS84{6378137.0, 1.0 / WGS84_INVERSE_FLATTENING};
// The ellipsoid of the Tokyo datum.
inline constexpr Ellipsoid Bessel1841{6377397.155, 1.0 / BESSEL1841_INVERSE_FLATTENING};

// The datum code of the "Geodetic System" menu: 1 = WGS84, 2 = Tokyo. Where a routine takes it
// to choose its ellipsoid, 2 selects Bessel1841 and every other value WGS84.
using GeodeticSystem = std::int32_t;
inline constexpr GeodeticSystem GEODETIC_SYSTEM_WGS84 = 1;
inline constexpr GeodeticSystem GEODETIC_SYSTEM_TOKYO = 2;

constexpr const Ellipsoid& ellipsoid_of(GeodeticSystem code) {
    return code == GEODETIC_SYSTEM_TOKYO ? Bessel1841 : WGS84;
}

}  // namespace geodesy
