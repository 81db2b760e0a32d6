/*
 * Checks the polyconic forward projection against reference northings and eastings, given to a
 * tenth of a millimetre and compared within HALF_TENTH_MM. The point-file revision picks its
 * ellipsoid by code, and the six-argument revision is tested alongside it on the same WGS84
 * points. Further cases cover the equator limit, Bessel by code 2, a zero easting on the central
 * meridian, and agreement between the code 1 call and the call without a code.
 */
#include "geodesy/polyconic.h"

#include <gtest/gtest.h>

#include "geodesy/forward_projection.h"
#include "projection_cases.h"

namespace geodesy {
namespace {

using testing::describe;
using testing::HALF_TENTH_MM;
using testing::NamedProjection;

constexpr NamedProjection POINT_FILE_WGS84{"point-file code 1", POLYCONIC_POINT_FILE, 1};
// Code 0 is expected to give the same WGS84 results as code 1.
constexpr NamedProjection POINT_FILE_CODE_0{"point-file code 0", POLYCONIC_POINT_FILE, 0};
constexpr NamedProjection POINT_FILE_BESSEL{"point-file code 2", POLYCONIC_POINT_FILE, 2};
// Code 2 here does not select Bessel: the WGS84 reference points are expected from this entry as
// well.
constexpr NamedProjection SIX_ARGUMENT{"six-argument", POLYCONIC_SIX_ARGUMENT, 2};

using testing::LON0;

struct PolyconicCase {
    double lat0, lon0, lat, lon;
    double north, east;
};

// Mirroring both latitudes negates the northing and keeps the easting.
const PolyconicCase WGS84_KNOWN_POINTS[] = {
    {36, LON0, 35.5, 139.75, -55473.9948, -7560.7817},
    {36, LON0, 36, 141, 629.4861, 105188.4578},
    // Mirror image in the southern hemisphere.
    {-36, LON0, -35.5, 139.75, 55473.9948, -7560.7817},
    // The equator limit (a times RAD for one degree) and its continuity off the equator.
    {0, 141, 0, 142, 0.0, 111319.4908},
    {0, 141, 0.000001, 142, 0.1106, 111319.4908},
    {36, 141, 0, 142, -3985542.6704, 111319.4908},
    {36, LON0, 36, LON0, 0.0, 0.0},
};

TEST(GeoToPlanePolyconic, Wgs84KnownPointsHoldInBothRevisions) {
    for (const NamedProjection& p : {POINT_FILE_WGS84, POINT_FILE_CODE_0, SIX_ARGUMENT}) {
        for (const PolyconicCase& c : WGS84_KNOWN_POINTS) {
            double north = 0, east = 0;
            project(p.projection, c.lat, c.lon, north, east, c.lat0, c.lon0, p.code);
            const std::string where = describe(p, c.lat0, c.lon0, c.lat, c.lon);
            EXPECT_NEAR(north, c.north, HALF_TENTH_MM) << where;
            EXPECT_NEAR(east, c.east, HALF_TENTH_MM) << where;
        }
    }
}

TEST(GeoToPlanePolyconic, BesselByCodeTwo) {
    double north = 0, east = 0;
    // The same point on WGS84 gives 629.4861 and 105188.4578, so the Bessel result differs by
    // about 12.6 m in easting.
    geo_to_plane_polyconic(36.0, 141.0, north, east, 36.0, LON0, 2);
    EXPECT_NEAR(north, 629.4109, HALF_TENTH_MM);
    EXPECT_NEAR(east, 105175.8919, HALF_TENTH_MM);
}

TEST(GeoToPlanePolyconic, EquatorLimitUsesRad) {
    double north = 1, east = 0;
    geo_to_plane_polyconic(0.0, 142.0, north, east, 0.0, 141.0);
    EXPECT_EQ(north, 0.0);
    // Compared exactly, so the equator branch must form the easting as the semi-major axis times
    // this RAD value for the one-degree difference.
    EXPECT_EQ(east, 6378137.0 * 0.01745329251993889);
}

TEST(GeoToPlanePolyconic, CentralMeridianHasEastingZero) {
    for (const NamedProjection& p : {POINT_FILE_WGS84, POINT_FILE_BESSEL, SIX_ARGUMENT}) {
        for (double lat : {-30.0, -0.5, 0.0, 12.5, 44.0}) {
            double north = 0, east = 1;
            // The latitudes include negative values, the equator and fractions, and none may
            // disturb the exact zero easting.
            project(p.projection, lat, 139.0, north, east, 20.0, 139.0, p.code);
            EXPECT_EQ(east, 0.0) << p.name << " lat " << lat;
        }
    }
}

// The held WGS84 constants and those worked out from a and f agree to the last places.
TEST(GeoToPlanePolyconic, RevisionsAgreeOnWgs84) {
    for (double lat0 : {-36.0, -1.0, 0.0, 20.0, 45.0}) {
        for (double lat = lat0 - 9.5; lat <= lat0 + 9.5; lat += 0.95) {
            for (double lon = 131.0; lon <= 149.0; lon += 1.7) {
                double n1 = 0, e1 = 0, n2 = 0, e2 = 0;
                // The call with code 1 and the call without a code must agree within 1e-8 m over a
                // grid of latitudes within 9.5 degrees of each origin.
                geo_to_plane_polyconic(lat, lon, n1, e1, lat0, 140.0, 1);
                geo_to_plane_polyconic(lat, lon, n2, e2, lat0, 140.0);
                EXPECT_NEAR(n1, n2, 1e-8);
                EXPECT_NEAR(e1, e2, 1e-8);
            }
        }
    }
}

}  // namespace
}  // namespace geodesy
