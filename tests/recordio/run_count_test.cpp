/*
 * Checks shown_count: counts that fit a 32-bit signed integer come back unchanged, and wider ones
 * become the int32 extreme of their sign.
 */
#include "recordio/run_count.h"

#include <gtest/gtest.h>

#include <limits>

namespace recordio {
namespace {

TEST(ShownCount, CountsBeyondThirtyTwoBitsStayTooWideForTheirField) {
    constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(shown_count(0), 0);
    EXPECT_EQ(shown_count(99999999), 99999999);
    EXPECT_EQ(shown_count(largest), largest);
    // 2^31 is one past the int32 maximum, the first count that gets clamped.
    EXPECT_EQ(shown_count(RunCount{1} << 31), largest);
    EXPECT_EQ(shown_count(RunCount{1} << 40), largest);
    EXPECT_EQ(shown_count(-(RunCount{1} << 40)), least);
}

}  // namespace
}  // namespace recordio
