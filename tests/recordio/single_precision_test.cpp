#include "recordio/single_precision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace recordio {
namespace {

TEST(ToSingle, RoundsToNearestAndOverflowsToInfinity) {
    constexpr float largest = std::numeric_limits<float>::max();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(to_single(0.1), 0.1f);
    EXPECT_EQ(to_single(-123456.789), -123456.789f);
    EXPECT_EQ(to_single(1e39), infinity);
    EXPECT_EQ(to_single(-1e300), -infinity);
    // between the largest single and the halfway point to 2^128: still the largest single
    EXPECT_EQ(to_single(0x1.fffffefp+127), largest);
    EXPECT_EQ(to_single(-0x1.fffffefp+127), -largest);
    EXPECT_EQ(to_single(0x1.ffffffp+127), infinity);
    EXPECT_TRUE(std::isnan(to_single(std::nan(""))));
}

}  // namespace
}  // namespace recordio
