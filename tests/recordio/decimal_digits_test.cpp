/*
 * Tests to_decimal_digits, which turns a double into at most 16 digits with a sign and an
 * exponent, so that value = 0.digits × 10^exponent. It keeps n digits after the point or n
 * significant digits, rounding half up on the exact stored value. Fixed cases pin the rule.
 * Property tests compare it with exact_digits, a big-integer expansion of the stored double that
 * rule_on_exact rounds by the same rule, and with expanded_decimal_digits. A last group checks
 * that rounded_fixed_integer and scaled_fixed_integer agree.
 */
#include "recordio/decimal_digits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "xorshift.h"

namespace {

using recordio::DecimalDigits;
using recordio::DigitMode;
using recordio::to_decimal_digits;

// One fixed case: the input value, mode and n, then the expected sign, digit text and exponent.
struct DigitCase {
    double value;
    DigitMode mode;
    int n;
    bool negative;
    std::string digits;
    int exponent;
};

// Prints the value to 17 significant digits, so a failing case names the exact double tried.
void PrintTo(const DigitCase& c, std::ostream* os) {
    os->precision(17);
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

// In after_point mode the rule keeps n + exponent digits: 35123.45 with n = 1 keeps 6, giving
// "351234" with exponent 5. A zero result has text "0", exponent 0 and no sign, as −0.04 shows.
constexpr auto AFTER = DigitMode::after_point;
// In significant mode the rule keeps n digits: 9.99996 with n = 4 rounds up to 10.00, giving "1"
// with exponent 2.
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
        // Stored as 0.50001171184609149999999999636...: 25 rounded digits would read as a half.
        DigitCase{0.5000117118460915, AFTER, 15, false, "500011711846091", 0},
        DigitCase{0.5000117118460915, SIGNIFICANT, 15, false, "500011711846091", 0},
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
                  309},
        // Any n at all: at most 16 digits, none before the first one.
        DigitCase{1.5, AFTER, std::numeric_limits<int>::max(), false, "1500000000000000", 1},
        DigitCase{-1.5, AFTER, std::numeric_limits<int>::min(), false, "0", 0},
        DigitCase{1.5, SIGNIFICANT, std::numeric_limits<int>::max(), false, "1500000000000000", 1},
        DigitCase{-1.5, SIGNIFICANT, std::numeric_limits<int>::min(), false, "0", 0},
        DigitCase{1e300, AFTER, std::numeric_limits<int>::max(), false, "1000000000000000", 301}));

// NaN and infinity are flagged in special, with the sign taken from the sign bit, including a NaN
// given a negative sign by copysign.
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

namespace {

// The exact decimal expansion of a finite positive double by big-integer arithmetic, as an
// independent source of digits: x = m * 2^q = m * 5^-q / 10^-q.
struct ExactDigits {
    std::string digits;  // no leading zero
    int exponent;        // x = 0.digits * 10^exponent
};

// frexp gives a fraction in [0.5, 1), and scaling it by 2^53 gives the integer significand m
// exactly, so x = m·2^q with q = e − 53. Zero must not be passed, because it leaves no limbs for
// back(), and callers substitute {"0", 0}. For 0.125: frexp gives 0.5 and −2, so m = 2^52 and q =
// −55. Then m·5^55 = 125·10^52, which is 55 digits with scale 55 and exponent 0.
ExactDigits exact_digits(double x) {
    int binary_exponent = 0;
    const double fraction = std::frexp(x, &binary_exponent);
    auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int q = binary_exponent - 53;
    // Limbs stay below 1e9, and factors are 2 or 5, so limb × factor + carry fits in 64 bits.
    std::vector<std::uint32_t> limbs;  // base 10^9, least significant first
    while (m > 0) {
        limbs.push_back(static_cast<std::uint32_t>(m % 1000000000u));
        m /= 1000000000u;
    }
    const auto multiply = [&](std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product % 1000000000u);
            carry = product / 1000000000u;
        }
        if (carry > 0) limbs.push_back(static_cast<std::uint32_t>(carry));
    };
    for (int i = 0; i < q; ++i) multiply(2);
    for (int i = 0; i < -q; ++i) multiply(5);
    std::string text = std::to_string(limbs.back());
    // Every limb below the top one is zero-padded to 9 digits.
    for (std::size_t i = limbs.size() - 1; i-- > 0;) {
        const std::string part = std::to_string(limbs[i]);
        text += std::string(9 - part.size(), '0') + part;
    }
    // When q ≥ 0 there is no scale, and every digit stands before the point.
    const int scale = q < 0 ? -q : 0;
    return {text, static_cast<int>(text.size()) - scale};
}

// The digit rule applied to the exact digits.
DecimalDigits rule_on_exact(double value, const ExactDigits& exact, DigitMode mode, int n) {
    DecimalDigits zero;
    if (value == 0.0) return zero;
    int keep = mode == DigitMode::after_point ? n + exact.exponent : n;
    keep = std::min(keep, 16);
    if (keep < 0) return zero;
    // The zero padding guarantees that s[keep] exists when keep runs past the digits.
    std::string s = exact.digits + std::string(40, '0');
    std::string kept = s.substr(0, static_cast<std::size_t>(keep));
    int exponent = exact.exponent;
    // The exact digits are the whole stored value, so a first dropped digit of 5 or more means the
    // value is at or above the half. This applies even when keep is 0: 0.5 at 0 decimals gives "1"
    // with exponent 1.
    if (s[static_cast<std::size_t>(keep)] >= '5') {
        int i = keep - 1;
        // The carry runs through 9s. −999.9996 at 3 decimals keeps "999999", and its next digit 6
        // turns that into "1" with exponent 4.
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
            kept[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++kept[static_cast<std::size_t>(i)];
        } else {
            kept = "1";
            ++exponent;
        }
    } else if (keep == 0) {
        return zero;
    }
    DecimalDigits r;
    // Only a nonzero result keeps the sign; zero results were returned unsigned above.
    r.negative = std::signbit(value);
    std::copy(kept.begin(), kept.end(), r.digits);
    r.count = static_cast<int>(kept.size());
    r.exponent = exponent;
    return r;
}

// Draws finite random bit patterns, short decimals in [−1000, 1000), multiples of 1/64, widened
// floats and integers scaled by 2^−80 to 2^39. It checks n from 0 to 18 in both modes, past the
// 16-digit cap.
TEST(DigitRuleProperty, AgreesWithExactExpansionOnManyValues) {
    recordio_test::Xorshift next(0x9E3779B97F4A7C15u);
    std::vector<double> values;
    for (int i = 0; i < 4000; ++i) {
        double bits_value = 0;
        const std::uint64_t bits = next();
        std::memcpy(&bits_value, &bits, sizeof bits);
        if (std::isfinite(bits_value)) values.push_back(bits_value);
        // Short decimals and binary fractions, where halves and near-halves sit.
        values.push_back(static_cast<double>(next() % 2000000) / 1000.0 - 1000.0);
        values.push_back(static_cast<double>(next() % 100000) / 64.0);
        values.push_back(static_cast<double>(static_cast<float>(next() % 10000000) / 1000.0f));
        values.push_back(
            std::ldexp(static_cast<double>(next() % 1000000), static_cast<int>(next() % 120) - 80));
    }
    for (const double value : values) {
        const ExactDigits exact =
            value == 0.0 ? ExactDigits{"0", 0} : exact_digits(std::fabs(value));
        for (int n = 0; n <= 18; ++n) {
            for (const DigitMode mode : {AFTER, SIGNIFICANT}) {
                const DecimalDigits got = to_decimal_digits(value, mode, n);
                const DecimalDigits want = rule_on_exact(value, exact, mode, n);
                ASSERT_EQ(std::string(got.text()), std::string(want.text()))
                    << value << " mode " << static_cast<int>(mode) << " n " << n;
                ASSERT_EQ(got.exponent, want.exponent) << value << " n " << n;
                ASSERT_EQ(got.negative, want.negative) << value << " n " << n;
            }
        }
    }
}

}  // namespace

namespace {

// Every result of the integer path must equal the long expansion and the independent
// big-integer reference, field by field.
void expect_same_digits(double value, DigitMode mode, int n) {
    // A failed ASSERT here leaves only this call, and the hexfloat output shows the exact double.
    const DecimalDigits got = to_decimal_digits(value, mode, n);
    const DecimalDigits expanded = recordio::expanded_decimal_digits(value, mode, n);
    const ExactDigits exact = value == 0.0 ? ExactDigits{"0", 0} : exact_digits(std::fabs(value));
    const DecimalDigits want = rule_on_exact(value, exact, mode, n);
    for (const DecimalDigits* reference : {&expanded, &want}) {
        ASSERT_EQ(std::string(got.text()), std::string(reference->text()))
            << std::hexfloat << value << " mode " << static_cast<int>(mode) << " n " << n;
        ASSERT_EQ(got.exponent, reference->exponent) << std::hexfloat << value << " n " << n;
        ASSERT_EQ(got.negative, reference->negative) << std::hexfloat << value << " n " << n;
    }
}

void expect_same_digits_for_all_n(double value) {
    for (int n = 0; n <= 18; ++n) {
        for (const DigitMode mode : {AFTER, SIGNIFICANT}) expect_same_digits(value, mode, n);
    }
}

// A double with a random significand and a decimal magnitude from 10^-20 to 10^20.
double random_magnitude(recordio_test::Xorshift& next) {
    // The top 53 bits of next(), times 2^−53, give the fraction, so the significand lies in [1,
    // 2). The decade lies between −20 and 20.
    const double significand = 1.0 + static_cast<double>(next() >> 11) * 0x1p-53;
    const int decade = static_cast<int>(next() % 41) - 20;
    const double value = significand * std::pow(10.0, decade);
    return next() % 2 == 0 ? value : -value;
}

TEST(DigitRuleScaling, AgreesWithExpansionOverManyMagnitudes) {
    recordio_test::Xorshift next(0xD1B54A32D192ED03u);
    for (int i = 0; i < 3000; ++i) {
        expect_same_digits_for_all_n(random_magnitude(next));
        // Whole numbers up to 2^53 and just beyond, where no rounding below the point happens.
        expect_same_digits_for_all_n(static_cast<double>(next() >> (next() % 64)));
    }
}

// k / 10^n and its neighbours a few ulps away sit on or next to the rounding point of n - 1
// decimals; k / 2^j are the halves that are stored exactly.
TEST(DigitRuleScaling, AgreesWithExpansionAtAndNearTies) {
    recordio_test::Xorshift next(0x2545F4914F6CDD1Du);
    for (int i = 0; i < 1500; ++i) {
        // k ends in 5, so k / 10^n sits on the rounding point of n − 1 decimals. For example, k =
        // 125 with n = 3 gives 0.125. The quotient is only the nearest double, so the checks go
        // three ulps either way.
        const int n = 1 + static_cast<int>(next() % 18);
        const auto k = static_cast<double>(next() % 100000000 * 10 + 5);
        const double tie = k / std::pow(10.0, n);
        double below = tie;
        double above = tie;
        for (int ulp = 0; ulp < 3; ++ulp) {
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, 1e300);
        }
        for (const double value : {tie, below, above, -tie}) expect_same_digits_for_all_n(value);
        // An odd numerator times 2^−1 to 2^−30 is an exact binary fraction ending in 5, such as
        // 3·2^−3 = 0.375.
        const double dyadic = std::ldexp(static_cast<double>(next() % 100000 * 2 + 1),
                                         -1 - static_cast<int>(next() % 30));
        expect_same_digits_for_all_n(dyadic);
        expect_same_digits_for_all_n(-dyadic);
    }
    for (const double value : {0.125, 2.5, 0.0625, 0.5, 1.5, 2.675, 0.045, 1e16, 9999999999999999.0,
                               0.9999999999999999, 99999.99999999999, 1e-5, 5e-17}) {
        expect_same_digits_for_all_n(value);
    }
}

// Covers random float bit patterns, floats of random magnitude and float decimals, each widened
// exactly to double.
TEST(DigitRuleScaling, AgreesWithExpansionOnWidenedSingles) {
    recordio_test::Xorshift next(0x9FB21C651E98DF25u);
    for (int i = 0; i < 3000; ++i) {
        const auto bits = static_cast<std::uint32_t>(next());
        float single = 0;
        std::memcpy(&single, &bits, sizeof single);
        if (std::isfinite(single)) expect_same_digits_for_all_n(static_cast<double>(single));
        const auto scaled_single = static_cast<float>(random_magnitude(next));
        expect_same_digits_for_all_n(static_cast<double>(scaled_single));
        const float decimal = static_cast<float>(next() % 100000000) / 1000.0f;
        expect_same_digits_for_all_n(static_cast<double>(decimal));
    }
}

}  // namespace

namespace {

// The quick rounding in doubles gives the integer of the 128-bit scaling wherever it answers,
// and both refuse the same values.
void expect_same_fixed_integer(double value, int decimals) {
    // Both functions report through their out-parameters. The integers are compared only when both
    // accept the value.
    std::uint64_t quick = 0;
    std::uint64_t exact = 0;
    const bool quick_ok = recordio::rounded_fixed_integer(value, decimals, quick);
    const bool exact_ok = recordio::scaled_fixed_integer(value, decimals, exact);
    ASSERT_EQ(quick_ok, exact_ok) << std::hexfloat << value << " decimals " << decimals;
    if (exact_ok) {
        ASSERT_EQ(quick, exact) << std::hexfloat << value << " decimals " << decimals;
    }
}

TEST(FixedInteger, QuickRoundingAgreesWithTheExactScaling) {
    // The fixed values cover zeros, stored ties, 2^52 and 2^53, the smallest subnormal, the
    // smallest normal, the largest double, NaN and both infinities.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  0.25,
                                  2.5,
                                  0.125,
                                  2.675,
                                  1.005,
                                  0.045,
                                  0x1p52,
                                  0x1p53,
                                  5e-324,
                                  2.2250738585072014e-308,
                                  1e300,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()};
    recordio_test::Xorshift next(0x632BE59BD9B4E019u);
    for (int i = 0; i < 4000; ++i) {
        values.push_back(random_magnitude(next));
        double bits_value = 0;
        const std::uint64_t bits = next();
        std::memcpy(&bits_value, &bits, sizeof bits);
        values.push_back(bits_value);
        // Ties of every number of decimals, exact (binary fractions) or the nearest doubles to
        // decimal ones, and their neighbours a few ulps away.
        const int n = 1 + static_cast<int>(next() % 22);
        const double tie = static_cast<double>(next() % 100000000 * 10 + 5) / std::pow(10.0, n);
        const double dyadic = std::ldexp(static_cast<double>(next() % 100000 * 2 + 1),
                                         -1 - static_cast<int>(next() % 40));
        for (double value : {tie, dyadic}) {
            // Adds the value and its negation, then steps one ulp toward zero: the tie and its two
            // lower neighbours, each with both signs.
            for (int ulp = 0; ulp < 3; ++ulp) {
                values.insert(values.end(), {value, -value});
                value = std::nextafter(value, 0.0);
            }
        }
        // Adds the two neighbours above the tie, positive only.
        const double above = std::nextafter(tie, 1e300);
        values.insert(values.end(), {above, std::nextafter(above, 1e300)});
        values.push_back(static_cast<double>(static_cast<float>(next() % 10000000) / 1000.0f));
    }
    for (int decimals = 0; decimals <= 22; ++decimals) {
        // Products on both sides of 2^52, where the quick way hands over, and of 1/4 and 1/2.
        for (const double product : {0x1p52, 0.25, 0.5, 1.0}) {
            double value = product / std::pow(10.0, decimals);
            // Starts 4 ulps below product / 10^decimals and takes 8 steps up, reaching 3 ulps
            // above it.
            for (int ulp = 0; ulp < 4; ++ulp) value = std::nextafter(value, 0.0);
            for (int step = 0; step < 8; ++step) {
                values.push_back(value);
                value = std::nextafter(value, 1e300);
            }
        }
    }
    for (const double value : values) {
        // Each value is tried with decimals from −1 to 24, one step past each end of the 0 to 22
        // range that the ties were built for.
        for (int decimals = -1; decimals <= 24; ++decimals) {
            expect_same_fixed_integer(value, decimals);
        }
    }
}

}  // namespace
