/*
 * Tests take_into_extremes on CoordinateExtremes: a fresh value reads zero, the first point sets
 * all four bounds, and later points only widen them. Each double coordinate is turned into a float
 * before it is compared or stored.
 */
#include "selection/coordinate_extremes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace selection {
namespace {

TEST(Extremes, FirstPointSetsAllLaterPointsWiden) {
    CoordinateExtremes e;
    EXPECT_EQ(e.xmin, 0.0f);
    EXPECT_EQ(e.ymax, 0.0f);
    take_into_extremes(e, 5.0, -3.0);
    EXPECT_EQ(e.xmin, 5.0f);
    EXPECT_EQ(e.xmax, 5.0f);
    EXPECT_EQ(e.ymin, -3.0f);
    EXPECT_EQ(e.ymax, -3.0f);
    take_into_extremes(e, 7.0, -10.0);
    // 1e300 is beyond float's range, so ymax becomes positive infinity.
    take_into_extremes(e, 6.0, 1e300);
    EXPECT_EQ(e.xmin, 5.0f);
    EXPECT_EQ(e.xmax, 7.0f);
    EXPECT_EQ(e.ymin, -10.0f);
    EXPECT_EQ(e.ymax, std::numeric_limits<float>::infinity());
}

TEST(Extremes, CoordinatesAreComparedInSinglePrecision) {
    CoordinateExtremes e;
    take_into_extremes(e, 0.1, 0.0);
    take_into_extremes(e, 0.10000000149011612, 0.0);  // the same single as 0.1
    EXPECT_EQ(e.xmin, 0.1f);
    EXPECT_EQ(e.xmax, 0.1f);
}

}  // namespace
}  // namespace selection
