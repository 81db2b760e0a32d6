#include "recordio/decimal_digits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using recordio::DecimalDigits;
using recordio::DigitMode;
using recordio::to_decimal_digits;

struct DigitCase {
    double value;
    DigitMode mode;
    int n;
    bool negative;
    std::string digits;
    int exponent;
};

void PrintTo(const DigitCase& c, std::ostream* os) {
    *os << c.value << " " << c.n;
}

class DigitRule : public testing::TestWithParam<DigitCase> {};

TEST_P(DigitRule, GivesDigitsOfTheStoredValue) {
    const DigitCase& c = GetParam();
    const DecimalDigits r = to_decimal_digits(c.value, c.mode, c.n);
    EXPECT_EQ(r.special, DecimalDigits::Special::none);
    EXPECT_EQ(r.negative, c.negative);
    EXPECT_EQ(std::string(r.text()), c.digits);
    EXPECT_EQ(r.exponent, c.exponent);
}

constexpr auto AFTER = DigitMode::after_point;
constexpr auto SIGNIFICANT = DigitMode::significant;

// Expected digits: exact expansions (Python's Decimal of the double) rounded half up by hand.
INSTANTIATE_TEST_SUITE_P(
    Cases, DigitRule,
    testing::Values(
        // 0.125 is stored exactly: the half rounds up.
        DigitCase{0.125, AFTER, 2, false, "13", 0},
        // 2.675 is stored as 2.67499999999999982236431605997495353221893310546875.
        DigitCase{2.675, AFTER, 2, false, "267", 1},
        DigitCase{35123.45, AFTER, 1, false, "351234", 5},
        // A single widened exactly: 123.45600128173828125.
        DigitCase{static_cast<double>(123.456f), AFTER, 7, false, "1234560013", 3},
        DigitCase{-0.04, AFTER, 1, false, "0", 0}, DigitCase{-0.06, AFTER, 1, true, "1", 0},
        DigitCase{0.006, AFTER, 2, false, "1", -1}, DigitCase{-0.0, AFTER, 3, false, "0", 0},
        DigitCase{0.0, SIGNIFICANT, 4, false, "0", 0},
        DigitCase{9.99996, SIGNIFICANT, 4, false, "1", 2},
        DigitCase{12.34, SIGNIFICANT, 4, false, "1234", 2}, DigitCase{0.5, AFTER, 0, false, "1", 1},
        DigitCase{0.49999999999999994, AFTER, 0, false, "0", 0},
        DigitCase{1e-30, AFTER, 5, false, "0", 0},
        // Never more than 16 digits from the value: 123456789012345683968 stored.
        DigitCase{123456789012345678901.0, AFTER, 1, false, "1234567890123457", 21},
        DigitCase{1e300, AFTER, 2, false, "1000000000000000", 301},
        // 0.1 is 0.1000000000000000055511151231257827...
        DigitCase{0.1, AFTER, 20, false, "1000000000000000", 0},
        DigitCase{-999.9996, AFTER, 4, true, "9999996", 3},
        DigitCase{-999.9996, AFTER, 3, true, "1", 4},
        DigitCase{std::numeric_limits<double>::denorm_min(), SIGNIFICANT, 3, false, "494", -323},
        DigitCase{std::numeric_limits<double>::max(), SIGNIFICANT, 17, false, "1797693134862316",
                  309}));

TEST(DigitRuleSpecial, NanAndInfinityKeepTheirSign) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        DecimalDigits::Special special;
        bool negative;
    };
    for (const Case& c : {Case{nan, DecimalDigits::Special::nan, false},
                          Case{std::copysign(nan, -1.0), DecimalDigits::Special::nan, true},
                          Case{inf, DecimalDigits::Special::inf, false},
                          Case{-inf, DecimalDigits::Special::inf, true}}) {
        const DecimalDigits r = to_decimal_digits(c.value, AFTER, 2);
        EXPECT_EQ(r.special, c.special);
        EXPECT_EQ(r.negative, c.negative);
    }
}

}  // namespace
