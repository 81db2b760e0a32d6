#include "selection/record_loop.h"

#include <gtest/gtest.h>

#include <limits>

namespace selection {
namespace {

TEST(OutputLayoutCode, AnswersZeroToTwoChooseCodesZeroOneThree) {
    EXPECT_EQ(output_layout_code(0), 0);
    EXPECT_EQ(output_layout_code(1), 1);
    EXPECT_EQ(output_layout_code(2), 3);
    EXPECT_FALSE(output_layout_code(3));
    EXPECT_FALSE(output_layout_code(-1));
    EXPECT_FALSE(output_layout_code(std::numeric_limits<std::int32_t>::min()));
}

TEST(ShownCount, CountsBeyondThirtyTwoBitsStayTooWideForTheirField) {
    constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(shown_count(0), 0);
    EXPECT_EQ(shown_count(99999999), 99999999);
    EXPECT_EQ(shown_count(largest), largest);
    EXPECT_EQ(shown_count(Ordinal{1} << 31), largest);
    EXPECT_EQ(shown_count(Ordinal{1} << 40), largest);
}

}  // namespace
}  // namespace selection
