/*
 * Tests the helpers that choose which gravity stations are used. They pack degrees and minutes
 * into one DDMM.mm number and test a packed position against the parameter window. They also check
 * the ground-height limits, decide on geographic output from the origin limits, and keep running
 * minimum and maximum coordinates.
 */
#include <gtest/gtest.h>

#include "gravity/gravity_parameters.h"
#include "gravity/gravity_station.h"
#include "gravity/station_extremes.h"
#include "gravity/station_window.h"

namespace gravity {
namespace {

// The result is degrees × 100 plus minutes, with the minutes negated when degrees is negative.
// Degree 0 counts as positive, so (−1, 30) gives −130, (−1, −30) gives −70, and (0, −30) gives
// −30.
TEST(PackedAngle, SignOfDegreesCarriesTheMinutes) {
    struct Row {
        std::int32_t degrees;
        double minutes;
        double packed;
    };
    for (const Row& row : {Row{35, 30.5, 3530.5}, Row{-1, 30.0, -130.0}, Row{-1, -30.0, -70.0},
                           Row{0, -30.0, -30.0}, Row{0, 30.0, 30.0}, Row{-35, 30.0, -3530.0},
                           Row{139, 45.1234, 13945.1234}, Row{0, 0.0, 0.0}}) {
        EXPECT_EQ(packed_angle(row.degrees, row.minutes), row.packed)
            << row.degrees << " " << row.minutes;
    }
}

// Builds parameters holding only a window: south, west, north and east bounds, in packed form.
GravityParameters window(double ALAS, double ALOW, double ALAN, double ALOE) {
    GravityParameters p;
    p.ALAS = ALAS;
    p.ALOW = ALOW;
    p.ALAN = ALAN;
    p.ALOE = ALOE;
    return p;
}

// All four bounds are inclusive, so points on the edges and at the corners pass.
TEST(InsideWindow, BoundsPassAndZeroIsOutside) {
    const GravityParameters p = window(3500.0, 13900.0, 3600.0, 14000.0);
    struct Row {
        double LAT;
        double LON;
        bool inside;
    };
    for (const Row& row : {Row{3530.5, 13930.0, true}, Row{3500.0, 13930.0, true},
                           Row{3600.0, 14000.0, true}, Row{3500.0, 13900.0, true},
                           Row{3459.9999, 13930.0, false}, Row{3600.0001, 13930.0, false},
                           Row{3530.0, 13859.99, false}, Row{3530.0, 14000.01, false}}) {
        EXPECT_EQ(inside_window(row.LAT, row.LON, p), row.inside) << row.LAT << " " << row.LON;
    }
    // Around the equator and the zero meridian the window would hold the station, the zero test
    // drops it; 1e-8 held in single precision is just below 1e-8.
    const GravityParameters around_zero = window(-100.0, -100.0, 100.0, 100.0);
    for (const Row& row :
         {Row{0.0, 30.0, false}, Row{30.0, 0.0, false}, Row{0.0, 0.0, false},
          Row{-0.0, 30.0, false}, Row{9.9e-9, 30.0, false}, Row{30.0, -9.9e-9, false},
          Row{1e-8, 30.0, true}, Row{30.0, -1e-8, true}, Row{-30.0, -30.0, true}}) {
        EXPECT_EQ(inside_window(row.LAT, row.LON, around_zero), row.inside)
            << row.LAT << " " << row.LON;
    }
    // A window whose south lies north of its north lets nothing through.
    EXPECT_FALSE(inside_window(3530.0, 13930.0, window(3600.0, 13900.0, 3500.0, 14000.0)));
}

// Ground heights from −11000 to 9000 pass, bounds included. Ifmt1 1, the free-air output, skips
// the test entirely; every other code, including 7, is tested.
TEST(GroundLimits, TestedUnlessFreeAir) {
    struct Row {
        float ground;
        OutputQuantity Ifmt1;
        bool passes;
    };
    for (const Row& row : {Row{9000.0f, 0, true}, Row{-11000.0f, 0, true}, Row{9000.5f, 0, false},
                           Row{-11000.5f, 3, false}, Row{-12000.0f, 0, false},
                           Row{-12000.0f, 1, true}, Row{1e30f, 1, true}, Row{-12000.0f, 4, false},
                           Row{-12000.0f, 7, false}, Row{0.0f, 2, true}}) {
        EXPECT_EQ(within_ground_limits(row.ground, row.Ifmt1), row.passes)
            << row.ground << " " << row.Ifmt1;
    }
}

// Both origin limits must be reached or passed, latitude at least 90 and longitude at least 180;
// one alone is not enough.
TEST(GeographicOutput, OnlyBothOriginLimits) {
    const auto geographic = [](double lat, double lon) {
        GravityParameters p;
        p.origin_lat = lat;
        p.origin_lon = lon;
        return geographic_output(p);
    };
    EXPECT_TRUE(geographic(90.0, 180.0));
    EXPECT_TRUE(geographic(95.0, 200.0));
    EXPECT_FALSE(geographic(89.99, 180.0));
    EXPECT_FALSE(geographic(90.0, 179.99));
    EXPECT_FALSE(geographic(36.0, 139.8333));
}

// The first update sets all four values. Later updates move a value only on a strictly smaller or
// larger input.
TEST(Extremes, FirstStationSetsAllAndComparisonsAreStrict) {
    Extremes e;
    update_extremes(e, 3530.0, 13945.0);
    EXPECT_EQ(e.min_first, 3530.0);
    EXPECT_EQ(e.min_second, 13945.0);
    EXPECT_EQ(e.max_first, 3530.0);
    EXPECT_EQ(e.max_second, 13945.0);
    update_extremes(e, 3520.0, 13950.0);
    update_extremes(e, 3540.0, 13940.0);
    EXPECT_EQ(e.min_first, 3520.0);
    EXPECT_EQ(e.min_second, 13940.0);
    EXPECT_EQ(e.max_first, 3540.0);
    EXPECT_EQ(e.max_second, 13950.0);
}

TEST(Extremes, AnExtremeOf9999CountsAsUnset) {
    Extremes e;
    update_extremes(e, 9999.0, -500.0);
    EXPECT_EQ(e.min_first, 9999.0);
    EXPECT_EQ(e.max_first, 9999.0);
    // 9999.0 is taken as unset again, so the next value replaces it though it is no new extreme.
    update_extremes(e, 5000.0, -400.0);
    EXPECT_EQ(e.min_first, 5000.0);
    EXPECT_EQ(e.max_first, 5000.0);
    EXPECT_EQ(e.min_second, -500.0);
    EXPECT_EQ(e.max_second, -400.0);
    // Values near 9999 but outside the tolerance are ordinary values.
    Extremes near;
    // 9999.0001 is outside the tolerance, so it stays the maximum while 5000 becomes the minimum.
    update_extremes(near, 9999.0001, 1.0);
    update_extremes(near, 5000.0, 1.0);
    EXPECT_EQ(near.min_first, 5000.0);
    EXPECT_EQ(near.max_first, 9999.0001);
}

}  // namespace
}  // namespace gravity
