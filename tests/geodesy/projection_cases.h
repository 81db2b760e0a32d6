// Shared pieces of the projection tests: every way a deliverable can run a forward revision.
#pragma once

#include <string>

#include "geodesy/forward_projection.h"

namespace geodesy::testing {

// Metres: the known points' plane coordinates are given to 0.1 mm.
constexpr double HALF_TENTH_MM = 0.00005 + 1e-9;

// 139 degrees 50 minutes east, the central meridian of most known points.
constexpr double LON0 = 139.8333333333333;

struct NamedProjection {
    const char* name;
    ForwardProjection projection;
    GeodeticSystem code;
};

inline std::string describe(const NamedProjection& p, double lat0, double lon0, double lat,
                            double lon) {
    return std::string(p.name) + " origin (" + std::to_string(lat0) + ", " + std::to_string(lon0) +
           ") point (" + std::to_string(lat) + ", " + std::to_string(lon) + ")";
}

}  // namespace geodesy::testing
