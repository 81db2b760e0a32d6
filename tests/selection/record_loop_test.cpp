/*
 * Checks that output_layout_code maps answers 0, 1 and 2 to codes 0, 1 and 3, and that 3, -1 and
 * the smallest 32-bit value give a false result.
 */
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

}  // namespace
}  // namespace selection
