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

// A plane position in the order the point files and the typed answers give it: x (easting)
// before y (northing). The routines take the northing first; the two orders meet only here.
struct XYPoint {
    double x;
    double y;
};

constexpr PlanePoint to_plane_point(const XYPoint& p) {
    return {p.y, p.x};
}

constexpr XYPoint to_xy_point(const PlanePoint& p) {
    return {p.east, p.north};
}

// The northing is 0 on the parallel lat0 and lon0 is the central meridian. Always given by the
// user or a parameter file; there is no zone table.
struct ProjectionOrigin {
    double lat0;
    double lon0;
};

}  // namespace geodesy
