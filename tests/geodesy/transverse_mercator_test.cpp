/*
 * Checks the forward transverse Mercator revisions against known points to just over half of 0.1
 * mm. It also checks that the named geo_to_plane_tm calls give exactly what project() gives
 * through its dispatch. Further tests check that the origin and the central meridian map exactly
 * and that points mirror about the central meridian. A final test requires OriginProjection, for
 * transverse Mercator and polyconic revisions alike, to give the same bits as a separate project()
 * call. Each case carries a NamedProjection from the shared header, so a failure message names the
 * revision, the code and the points.
 */
#include "geodesy/transverse_mercator.h"

#include <gtest/gtest.h>

#include <cstring>

#include "geodesy/forward_projection.h"
#include "projection_cases.h"

namespace geodesy {
namespace {

using testing::describe;
using testing::HALF_TENTH_MM;
using testing::NamedProjection;

// Codes other than 2 are expected to mean WGS84 here: code 0 and code 3 must reproduce the code 1
// values.
constexpr NamedProjection POINT_FILE_WGS84{"point-file code 1", TM_POINT_FILE, 1};
constexpr NamedProjection POINT_FILE_CODE_0{"point-file code 0", TM_POINT_FILE, 0};
constexpr NamedProjection POINT_FILE_CODE_3{"point-file code 3", TM_POINT_FILE, 3};
constexpr NamedProjection POINT_FILE_BESSEL{"point-file code 2", TM_POINT_FILE, 2};
// GRAVITY and CONVERTER_WGS84 carry code 2, yet their rows expect the WGS84 values. For these
// revisions the code does not select Bessel1841.
constexpr NamedProjection GRAVITY{"gravity", TM_GRAVITY, 2};
constexpr NamedProjection CONVERTER_WGS84{"converter WGS84", TM_CONVERTER_WGS84, 2};
// Bessel values come from this revision even with code 1.
constexpr NamedProjection CONVERTER_BESSEL{"converter Bessel", TM_CONVERTER_BESSEL, 1};

using testing::LON0;

// Origin and point are in degrees; the expected northing and easting are in metres.
struct TmCase {
    NamedProjection projection;
    double lat0, lon0, lat, lon;
    double north, east;
};

const TmCase KNOWN_POINTS[] = {
    // WGS84 about (36, 139 50'), in every revision on WGS84; codes other than 2 mean WGS84.
    {POINT_FILE_WGS84, 36, LON0, 35.5, 139.75, -55468.4474, -7560.0274},
    {POINT_FILE_WGS84, 36, LON0, 36, 141, 629.4949, 105182.7168},
    {POINT_FILE_CODE_0, 36, LON0, 36, 141, 629.4949, 105182.7168},
    {POINT_FILE_CODE_3, 36, LON0, 36, 141, 629.4949, 105182.7168},
    {GRAVITY, 36, LON0, 35.5, 139.75, -55468.4474, -7560.0274},
    {GRAVITY, 36, LON0, 36, 141, 629.4949, 105182.7168},
    {CONVERTER_WGS84, 36, LON0, 35.5, 139.75, -55468.4474, -7560.0274},
    {CONVERTER_WGS84, 36, LON0, 36, 141, 629.4949, 105182.7168},
    // Bessel1841, by code 2 or by build.
    {POINT_FILE_BESSEL, 36, LON0, 36, 141, 629.4197, 105170.1515},
    {CONVERTER_BESSEL, 36, LON0, 36, 141, 629.4197, 105170.1515},
    // Origin on the equator: UTM scale and false easting in every revision.
    {POINT_FILE_WGS84, 0, 141, 0.5, 142, 55273.5119, 611276.4412},
    {POINT_FILE_WGS84, 0, 141, -10, 141, -1105412.4913, 500000.0},
    {GRAVITY, 0, 141, 0.5, 142, 55273.5119, 611276.4412},
    {GRAVITY, 0, 141, -10, 141, -1105412.4913, 500000.0},
    {CONVERTER_WGS84, 0, 141, 0.5, 142, 55273.5119, 611276.4412},
    {CONVERTER_WGS84, 0, 141, -10, 141, -1105412.4913, 500000.0},
    {CONVERTER_WGS84, -0.0, 141, 0.5, 142, 55273.5119, 611276.4412},
    // An origin latitude of 0.000005 is the equator only to the near-zero test.
    {POINT_FILE_WGS84, 0.000005, 141, 0.5, 142, 55272.9592, 611276.4412},
    {GRAVITY, 0.000005, 141, 0.5, 142, 55272.9592, 611276.4412},
    {GRAVITY, -0.000005, 141, -0.5, 142, -55272.9592, 611276.4412},
    {CONVERTER_WGS84, 0.000005, 141, 0.5, 142, 55289.5477, 111309.8375},
};

// HALF_TENTH_MM lets a result match a value rounded to four decimals, plus a hair for binary
// rounding.
TEST(GeoToPlaneTm, KnownPointsHoldInEveryRevision) {
    for (const TmCase& c : KNOWN_POINTS) {
        double north = 0.0;
        double east = 0.0;
        project(c.projection.projection, c.lat, c.lon, north, east, c.lat0, c.lon0,
                c.projection.code);
        const std::string where = describe(c.projection, c.lat0, c.lon0, c.lat, c.lon);
        EXPECT_NEAR(north, c.north, HALF_TENTH_MM) << where;
        EXPECT_NEAR(east, c.east, HALF_TENTH_MM) << where;
    }
}

// Compares with EXPECT_EQ, so each named call must reach exactly the same arithmetic as its
// dispatched revision. The 0.000005 origin is where the near_zero and exact_zero choices differ.
TEST(GeoToPlaneTm, NamedRevisionsMatchTheirForwardProjection) {
    const struct {
        double lat0, lon0, lat, lon;
    } points[] = {{36, LON0, 35.5, 139.75}, {0.000005, 141, 0.5, 142}, {0, 141, -3, 139}};
    for (const auto& p : points) {
        double n1 = 0, e1 = 0, n2 = 0, e2 = 0;
        for (GeodeticSystem code : {0, 1, 2, 3}) {
            geo_to_plane_tm(p.lat, p.lon, n1, e1, p.lat0, p.lon0, code);
            project(TM_POINT_FILE, p.lat, p.lon, n2, e2, p.lat0, p.lon0, code);
            EXPECT_EQ(n1, n2);
            EXPECT_EQ(e1, e2);
        }
        geo_to_plane_tm(p.lat, p.lon, n1, e1, p.lat0, p.lon0, WGS84, UtmTest::near_zero);
        // Called without a code, so project() uses its own default here.
        project(TM_GRAVITY, p.lat, p.lon, n2, e2, p.lat0, p.lon0);
        EXPECT_EQ(n1, n2);
        EXPECT_EQ(e1, e2);
        geo_to_plane_tm(p.lat, p.lon, n1, e1, p.lat0, p.lon0, Bessel1841, UtmTest::exact_zero);
        project(TM_CONVERTER_BESSEL, p.lat, p.lon, n2, e2, p.lat0, p.lon0);
        EXPECT_EQ(n1, n2);
        EXPECT_EQ(e1, e2);
    }
}

// The five revisions with their usual codes; codes 0 and 3 are left to the known-point table.
const NamedProjection ALL_TM[] = {POINT_FILE_WGS84, POINT_FILE_BESSEL, GRAVITY, CONVERTER_WGS84,
                                  CONVERTER_BESSEL};

// Outputs start at 1 so that a call which writes nothing fails. Only the equator origin carries
// the 500000 m false easting. Every latitude on the central meridian must give the false easting
// exactly, not just nearly.
TEST(GeoToPlaneTm, OriginAndCentralMeridianAreExact) {
    const struct {
        double lat0, lon0, false_easting;
    } origins[] = {{36, LON0, 0.0}, {-20.5, 128.25, 0.0}, {0, 141, 500000.0}};
    for (const NamedProjection& p : ALL_TM) {
        for (const auto& o : origins) {
            double north = 1, east = 1;
            project(p.projection, o.lat0, o.lon0, north, east, o.lat0, o.lon0, p.code);
            EXPECT_EQ(north, 0.0) << p.name;
            EXPECT_EQ(east, o.false_easting) << p.name;
            for (double lat : {-40.0, -1.5, 10.0, 44.25}) {
                project(p.projection, lat, o.lon0, north, east, o.lat0, o.lon0, p.code);
                EXPECT_EQ(east, o.false_easting) << p.name << " lat " << lat;
            }
        }
    }
}

// For points d degrees either side of 141 at latitude 35.5, the northings must agree. The eastings
// must lie equally far either side of the false easting fe, which is 500000 only when lat0 is 0.
TEST(GeoToPlaneTm, MirrorsAboutTheCentralMeridian) {
    for (const NamedProjection& p : ALL_TM) {
        for (double lat0 : {0.0, 36.0}) {
            for (double d : {0.25, 1.0, 2.75}) {
                double n_east = 0, e_east = 0, n_west = 0, e_west = 0;
                const double fe = lat0 == 0.0 ? 500000.0 : 0.0;
                project(p.projection, 35.5, 141 + d, n_east, e_east, lat0, 141, p.code);
                project(p.projection, 35.5, 141 - d, n_west, e_west, lat0, 141, p.code);
                EXPECT_NEAR(n_east, n_west, 1e-8) << p.name;
                EXPECT_NEAR(e_east - fe, fe - e_west, 1e-8) << p.name;
            }
        }
    }
}

// OriginProjection is built once from a revision, an origin and a code. Each call must match
// project() to the bit.
TEST(OriginProjection, GivesTheSameBitsAsEachCall) {
    const NamedProjection all[] = {POINT_FILE_WGS84,
                                   POINT_FILE_BESSEL,
                                   GRAVITY,
                                   CONVERTER_WGS84,
                                   CONVERTER_BESSEL,
                                   {"polyconic point-file", POLYCONIC_POINT_FILE, 1},
                                   {"polyconic point-file", POLYCONIC_POINT_FILE, 2},
                                   {"polyconic six-argument", POLYCONIC_SIX_ARGUMENT, 1}};
    for (const NamedProjection& p : all) {
        for (double lat0 : {36.0, 0.0, 0.000005, -1.0}) {
            // Origins 0.000005 and -1.0 reach the near-zero and southern-origin paths.
            const OriginProjection about(p.projection, {lat0, 139.75}, p.code);
            // Latitude runs from -12 to 47.2 in 17 steps. Accumulating 3.7 does not cross 48 on
            // the way.
            for (double lat = -12.0; lat <= 48.0; lat += 3.7) {
                for (double lon = 133.0; lon <= 146.0; lon += 1.3) {
                    double n1 = 0, e1 = 0, n2 = 0, e2 = 0;
                    about(lat, lon, n1, e1);
                    project(p.projection, lat, lon, n2, e2, lat0, 139.75, p.code);
                    // memcmp compares bits, so it also tells -0.0 from 0.0, which == would treat
                    // as equal. ASSERT stops at the first mismatch instead of flooding the log
                    // over the grid.
                    ASSERT_EQ(std::memcmp(&n1, &n2, sizeof n1), 0) << p.name;
                    ASSERT_EQ(std::memcmp(&e1, &e2, sizeof e1), 0) << p.name;
                }
            }
        }
    }
}

}  // namespace
}  // namespace geodesy
