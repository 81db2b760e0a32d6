/*
 * Tests plane_to_geo, the inverse that evaluates a forward projection repeatedly until the forward
 * image of its estimate lies within a tolerance of the given northing and easting. Each case
 * passes a forward projection, sometimes with an origin and ellipsoid code, and checks the
 * returned InverseReport: whether it converged, its evaluation count and its final tolerance. The
 * growing tolerance starts at 0.001 and the tests cap it at 60. The fixed one is checked against
 * 0.1. Points that do not settle must leave NaN in the output latitude and longitude.
 */
#include "geodesy/plane_to_geo.h"

#include <gtest/gtest.h>

#include <cmath>

#include "projection_cases.h"

namespace geodesy {
namespace {

using testing::NamedProjection;

using testing::LON0;

// In these names, code 1 is labelled WGS84 and code 2 Bessel; CodeTwoInvertsOnBessel checks that
// pairing for the point-file transverse Mercator.
const NamedProjection INVERTED[] = {
    {"tm point-file WGS84", TM_POINT_FILE, 1},
    {"tm point-file Bessel", TM_POINT_FILE, 2},
    {"tm converter WGS84", TM_CONVERTER_WGS84, 1},
    {"tm converter Bessel", TM_CONVERTER_BESSEL, 1},
    {"polyconic point-file WGS84", POLYCONIC_POINT_FILE, 1},
    {"polyconic point-file Bessel", POLYCONIC_POINT_FILE, 2},
    {"polyconic six-argument", POLYCONIC_SIX_ARGUMENT, 1},
};

// At the origin the first estimate already meets the tolerance, so exactly one evaluation is
// expected. The exact equalities require the origin itself to come back, not a nearby value.
TEST(PlaneToGeo, OriginComesBackAfterOneEvaluation) {
    const struct {
        double lat0, lon0, north, east;
    } cases[] = {{36, LON0, 0, 0}, {0, 141, 0, 500000}};
    for (InverseTolerance tolerance : {InverseTolerance::growing, InverseTolerance::fixed}) {
        for (const auto& c : cases) {
            // Each tolerance mode is run with the projection the later tests also pair it with.
            const ForwardProjection projection =
                tolerance == InverseTolerance::growing ? TM_POINT_FILE : TM_CONVERTER_WGS84;
            double lat = 0, lon = 0;
            const InverseReport report =
                plane_to_geo(projection, tolerance, c.north, c.east, lat, lon, c.lat0, c.lon0, 1);
            EXPECT_TRUE(report.converged());
            EXPECT_EQ(report.evaluations, 1);
            EXPECT_EQ(lat, c.lat0);
            EXPECT_EQ(lon, c.lon0);
        }
    }
}

// The growing tolerance of 0.001 m reaches the reference to 1e-8 degree, while the fixed mode
// below is only held to 2e-7.
TEST(PlaneToGeo, NorthingTwentyKilometresEastingTen) {
    double lat = 0, lon = 0;
    InverseReport report = plane_to_geo(TM_POINT_FILE, InverseTolerance::growing, 20000.0, 10000.0,
                                        lat, lon, 36.0, LON0, 1);
    ASSERT_TRUE(report.converged());
    EXPECT_NEAR(lat, 36.18021044, 1e-8);
    EXPECT_NEAR(lon, 139.94450728, 1e-8);
    EXPECT_LT(report.residual_north, 0.001);
    EXPECT_LT(report.residual_east, 0.001);

    report = plane_to_geo(TM_CONVERTER_WGS84, InverseTolerance::fixed, 20000.0, 10000.0, lat, lon,
                          36.0, LON0);
    ASSERT_TRUE(report.converged());
    EXPECT_NEAR(lat, 36.18021044, 2e-7);
    EXPECT_NEAR(lon, 139.94450728, 2e-7);
    // 0.10000000149011612 is 0.1 rounded to single precision and widened to double, so the fixed
    // tolerance acts as a float.
    EXPECT_LT(report.residual_north, 0.10000000149011612);
    EXPECT_LT(report.residual_east, 0.10000000149011612);
}

// Forward then inverse returns the point: the forward image of the result lies within the
// tolerance of the given plane point, in few evaluations for points near the origin.
TEST(PlaneToGeo, RoundTripsWithinTheTolerance) {
    // The origins cover mid-latitude, the equator, just south of it, a latitude barely off the
    // equator and the southern hemisphere.
    const double origins[][2] = {{36, LON0}, {0, 141}, {-1, 141}, {0.000005, 141}, {-33.5, 20}};
    for (const NamedProjection& p : INVERTED) {
        for (InverseTolerance tolerance : {InverseTolerance::growing, InverseTolerance::fixed}) {
            // The bound for each mode is its starting tolerance.
            const double bound = tolerance == InverseTolerance::growing ? 0.001 : 0.1;
            for (const auto& o : origins) {
                const OriginProjection forward(p.projection, {o[0], o[1]}, p.code);
                // Offsets of 2.5 degrees are exact in binary, so the loop reaches +10 exactly and
                // covers a 9 by 9 grid around each origin.
                for (double dlat = -10.0; dlat <= 10.0; dlat += 2.5) {
                    for (double dlon = -10.0; dlon <= 10.0; dlon += 2.5) {
                        const double lat = o[0] + dlat;
                        const double lon = o[1] + dlon;
                        double north = 0, east = 0;
                        forward(lat, lon, north, east);
                        double lat_back = 0, lon_back = 0;
                        const InverseReport report =
                            plane_to_geo(forward, tolerance, north, east, lat_back, lon_back);
                        ASSERT_TRUE(report.converged()) << p.name << " " << lat << " " << lon;
                        double n2 = 0, e2 = 0;
                        forward(lat_back, lon_back, n2, e2);
                        EXPECT_LT(std::fabs(n2 - north), bound) << p.name;
                        EXPECT_LT(std::fabs(e2 - east), bound) << p.name;
                        EXPECT_LE(report.evaluations, 12) << p.name << " " << lat << " " << lon;
                        // Points within 3 degrees of the origin must settle in at most 8
                        // evaluations; the rest may take up to 12.
                        if (std::fabs(dlat) <= 3 && std::fabs(dlon) <= 3) {
                            EXPECT_LE(report.evaluations, 8) << p.name;
                        }
                    }
                }
            }
        }
    }
}

// A code 2 forward image inverted with code 2 returns the start. Inverting it with code 1 must
// land more than 1e-6 degree away, showing the code really changes the ellipsoid.
TEST(PlaneToGeo, CodeTwoInvertsOnBessel) {
    double north = 0, east = 0;
    geo_to_plane_tm(36.5, 140.5, north, east, 36.0, LON0, 2);
    double lat = 0, lon = 0;
    plane_to_geo(TM_POINT_FILE, InverseTolerance::growing, north, east, lat, lon, 36.0, LON0, 2);
    EXPECT_NEAR(lat, 36.5, 1e-7);
    EXPECT_NEAR(lon, 140.5, 1e-7);
    // On WGS84 the same plane point lies elsewhere.
    plane_to_geo(TM_POINT_FILE, InverseTolerance::growing, north, east, lat, lon, 36.0, LON0, 1);
    EXPECT_GT(std::fabs(lat - 36.5), 1e-6);
}

TEST(PlaneToGeo, GrowingToleranceSteps) {
    // Far from the origin the loop takes long enough to show the tolerance growing by 1.2 at
    // every tenth evaluation.
    double lat = 0, lon = 0;
    const InverseReport report = plane_to_geo(TM_POINT_FILE, InverseTolerance::growing, 3.0e6,
                                              2.5e6, lat, lon, 36.0, LON0, 1);
    // The integer division multiplies by 1.2 once per complete ten evaluations: 25 evaluations
    // give 0.001 × 1.2² = 0.00144. The fmin allows for the 60 m ceiling.
    const double expected = 0.001 * std::pow(1.2, report.evaluations / 10);
    EXPECT_NEAR(report.tolerance, std::fmin(expected, 60.0), 1e-12);
}

// A point that does not settle ends the loop and cannot pass for a position.
TEST(PlaneToGeo, UnsettledPointsEndWithNotANumber) {
    const struct {
        double north, east;
    } far_points[] = {{1.0e8, 1.0e8}, {2.0e7, -3.0e7}, {NAN, 0.0}, {0.0, INFINITY}};
    for (const NamedProjection& p : INVERTED) {
        for (InverseTolerance tolerance : {InverseTolerance::growing, InverseTolerance::fixed}) {
            for (const auto& f : far_points) {
                // Starting at 1 shows that the NaN results were written by the routine.
                double lat = 1, lon = 1;
                const InverseReport report = plane_to_geo(p.projection, tolerance, f.north, f.east,
                                                          lat, lon, 36.0, LON0, p.code);
                EXPECT_FALSE(report.converged()) << p.name << " " << f.north << " " << f.east;
                EXPECT_LE(report.evaluations, INVERSE_EVALUATION_LIMIT);
                EXPECT_TRUE(std::isnan(lat));
                EXPECT_TRUE(std::isnan(lon));
            }
        }
    }
}

TEST(PlaneToGeo, OscillatingPointStopsAtTheEvaluationLimit) {
    // Ten thousand kilometres south and 5500 km west of the origin the series no longer describes
    // the projection and the estimate circles without settling, even at the 60 m ceiling.
    double lat = 1, lon = 1;
    const InverseReport report = plane_to_geo(TM_POINT_FILE, InverseTolerance::growing, -1.0e7,
                                              -5.5e6, lat, lon, 36.0, LON0, 1);
    EXPECT_EQ(report.outcome, InverseOutcome::evaluation_limit);
    EXPECT_EQ(report.evaluations, INVERSE_EVALUATION_LIMIT);
    EXPECT_EQ(report.tolerance, 60.0);
    // The report keeps the last finite estimate while the outputs are set to NaN.
    EXPECT_TRUE(std::isfinite(report.lat));
    EXPECT_TRUE(std::isnan(lat));
    EXPECT_TRUE(std::isnan(lon));
}

}  // namespace
}  // namespace geodesy
