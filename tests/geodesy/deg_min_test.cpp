#include "geodesy/deg_min.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace geodesy {
namespace {

constexpr double LAST_PLACES = 1e-12;
constexpr DegMinParse BOTH_PARSES[] = {DegMinParse::plain, DegMinParse::guarded};
constexpr CarryGuard BOTH_GUARDS[] = {CarryGuard::additive, CarryGuard::relative};
constexpr int BOTH_PRECISIONS[] = {FIXED_FIELD_DECIMALS, FREE_FORMAT_DECIMALS};

struct UnpackCase {
    double packed;
    double plain;
    double guarded;
};

TEST(DegMinToDeg, UnpacksBothRevisions) {
    const UnpackCase cases[] = {
        {3530.5, 35.508333333333333, 35.508333333333333},
        {-3530.5, -35.508333333333333, -35.508333333333333},
        {-30.0, -0.5, -0.5},
        {0.0, 0.0, 0.0},
        {13945.0, 139.75, 139.75},
        {3600.0, 36.0, 36.0},
        {12000.0, 120.0, 120.0},
        {3559.9999, 35.999998333333333, 35.999998333333333},
        // The reading boundary: a minutes field of 99.99 and more.
        {3599.9899, 36.666498333333333, 36.666498333333333},
        {3599.9976, 36.666626666666667, 35.99996},
        {-3599.9976, -36.666626666666667, -35.99996},
    };
    for (const UnpackCase& c : cases) {
        EXPECT_NEAR(degmin_to_deg(c.packed, DegMinParse::plain), c.plain, LAST_PLACES) << c.packed;
        EXPECT_NEAR(degmin_to_deg(c.packed, DegMinParse::guarded), c.guarded, LAST_PLACES)
            << c.packed;
    }
}

TEST(DegMinToDeg, MinusZeroComesOutAsZero) {
    for (DegMinParse parse : BOTH_PARSES) EXPECT_EQ(degmin_to_deg(-0.0, parse), 0.0);
}

struct PackCase {
    double degrees;
    double packed;
};

TEST(DegToDegMin, PacksOutsideTheCarryMarginExactly) {
    const PackCase cases[] = {
        {35.508333333333333, 3530.5},
        {-0.5, -30.0},
        {139.75, 13945.0},
        {36.0, 3600.0},
        {0.25, 15.0},
        {35.9, 3554.0},
        {36.00001, 3600.0006},
        {-139.75, -13945.0},
    };
    for (CarryGuard guard : BOTH_GUARDS) {
        for (int decimals : BOTH_PRECISIONS) {
            for (const PackCase& c : cases) {
                EXPECT_NEAR(deg_to_degmin(c.degrees, guard, decimals), c.packed, LAST_PLACES * 100)
                    << c.degrees;
            }
        }
    }
}

// Inside the carry margin a packed value printed with four decimals still has minutes below 60:
// the angle packs exactly below its whole degree, or as the whole degree when its minutes would
// show as 60.0000.
TEST(DegToDegMin, PacksInsideTheCarryMarginWithMinutesBelowSixtyAtFourDecimals) {
    const PackCase cases[] = {
        {35.99996, 3559.9976},
        {-35.99996, -3559.9976},
        {35.9999999, 3600.0},
        {-35.9999999, -3600.0},
        {0.99996, 59.9976},
        // 59.99994 minutes shows as 59.9999; 59.999952 minutes as 60.0000.
        {35.999999, 3559.99994},
        {35.9999992, 3600.0},
        {139.99999, 13959.9994},
    };
    for (CarryGuard guard : BOTH_GUARDS) {
        for (const PackCase& c : cases) {
            EXPECT_NEAR(deg_to_degmin(c.degrees, guard, FIXED_FIELD_DECIMALS), c.packed, 1e-9)
                << c.degrees;
        }
    }
    // The relative margin is wider: 0.00036 degree below 36 and 0.0014 below 140.
    for (int decimals : BOTH_PRECISIONS) {
        EXPECT_NEAR(deg_to_degmin(35.9999, CarryGuard::relative, decimals), 3559.994, 1e-9);
        EXPECT_NEAR(deg_to_degmin(139.999, CarryGuard::relative, decimals), 13959.94, 1e-9);
        EXPECT_NEAR(deg_to_degmin(35.9997, CarryGuard::relative, decimals), 3559.982, 1e-9);
    }
}

// Free format prints sixteen significant digits, so only an angle within half a unit of that
// last digit below a whole degree packs as the whole degree; every other one packs exactly.
TEST(DegToDegMin, PacksInsideTheCarryMarginExactlyForFreeFormat) {
    const PackCase cases[] = {
        {35.0 + 59.99999 / 60.0, 3559.99999},
        {-(35.0 + 59.99999 / 60.0), -3559.99999},
        {139.0 + 59.999995 / 60.0, 13959.999995},
        {35.99996, 3559.9976},
        {35.9999992, 3559.999952},
        {0.0 + 59.9999999999 / 60.0, 59.9999999999},
    };
    for (CarryGuard guard : BOTH_GUARDS) {
        for (const PackCase& c : cases) {
            EXPECT_NEAR(deg_to_degmin(c.degrees, guard, FREE_FORMAT_DECIMALS), c.packed, 1e-11)
                << c.degrees;
        }
    }
}

// At the margin itself: angles a few units of the last printed digit of minutes below a whole
// degree n, for both precisions. Below half a unit they pack as 100 n; beyond it they pack as
// 100 (n - 1) + 60 minus their distance, which prints with minutes below 60.
TEST(DegToDegMin, WholeDegreeWithinHalfTheLastPrintedDigit) {
    struct Margin {
        double n;
        int decimals;
        double half_unit;  // half the last printed digit of the minutes
    };
    const Margin margins[] = {
        {36.0, FIXED_FIELD_DECIMALS, 0.5e-4},   {140.0, FIXED_FIELD_DECIMALS, 0.5e-4},
        {1.0, FIXED_FIELD_DECIMALS, 0.5e-4},    {36.0, FREE_FORMAT_DECIMALS, 0.5e-12},
        {140.0, FREE_FORMAT_DECIMALS, 0.5e-11}, {1.0, FREE_FORMAT_DECIMALS, 0.5e-14},
    };
    for (const Margin& m : margins) {
        for (CarryGuard guard : BOTH_GUARDS) {
            for (double sign : {1.0, -1.0}) {
                for (double times : {0.25, 0.8, 1.25, 3.0, 10.0}) {
                    const double angle = sign * (m.n - times * m.half_unit / 60.0);
                    // The distance the stored angle really has, exact in a double.
                    const double below = (m.n - std::fabs(angle)) * 60.0;
                    const double packed = deg_to_degmin(angle, guard, m.decimals);
                    const auto where = ::testing::Message()
                                       << m.n << " degrees, " << m.decimals << " decimals, "
                                       << below << " minutes below";
                    if (below < 0.9 * m.half_unit) {
                        EXPECT_EQ(packed, sign * 100.0 * m.n) << where;
                    } else if (below > 1.1 * m.half_unit) {
                        EXPECT_LT(std::fabs(packed), 100.0 * (m.n - 1.0) + 60.0) << where;
                        EXPECT_NEAR(packed, sign * (100.0 * (m.n - 1.0) + 60.0 - below),
                                    m.half_unit)
                            << where;
                    }
                }
            }
        }
    }
}

// Values whose whole degrees pass the 32-bit range, and NaN, have defined results.
TEST(DegMin, NotANumberAndHugeValuesAreDefined) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (DegMinParse parse : BOTH_PARSES) {
        EXPECT_TRUE(std::isnan(degmin_to_deg(nan, parse)));
        EXPECT_EQ(degmin_to_deg(3.0e11, parse), 3.0e9);
        EXPECT_EQ(degmin_to_deg(-3.0e11 - 30.0, parse), -3.0e9 - 0.5);
        EXPECT_FALSE(std::isfinite(degmin_to_deg(inf, parse)));
        EXPECT_FALSE(std::isfinite(degmin_to_deg(-1e308 * 10, parse)));
    }
    for (CarryGuard guard : BOTH_GUARDS) {
        for (int decimals : BOTH_PRECISIONS) {
            EXPECT_TRUE(std::isnan(deg_to_degmin(nan, guard, decimals)));
            EXPECT_EQ(deg_to_degmin(3.0e9, guard, decimals), 3.0e11);
            EXPECT_EQ(deg_to_degmin(-3.0e9 - 0.5, guard, decimals), -3.0e11 - 30.0);
            EXPECT_FALSE(std::isfinite(deg_to_degmin(inf, guard, decimals)));
            EXPECT_FALSE(std::isfinite(deg_to_degmin(-inf, guard, decimals)));
        }
    }
}

}  // namespace
}  // namespace geodesy
