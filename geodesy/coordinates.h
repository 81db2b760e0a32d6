// Positions as the geodetic routines exchange them. Angles are decimal degrees, north and east
// positive; lengths are metres. The routines take and return the northing before the easting.
#pragma once

namespace geodesy {

struct GeoPoint {
    double lat;
    double lon;
};

struct PlanePoint {
    double north;
    double east;
};

// The northing is 0 on the parallel lat0 and lon0 is the central meridian. Always given by the
// user or a parameter file; there is no zone table.
struct ProjectionOrigin {
    double lat0;
    double lon0;
};

}  // namespace geodesy
