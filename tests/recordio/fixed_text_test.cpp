// Fixed-point texts and their placing in fields: the quick integer route against texts built here
// from the digits of the long decimal expansion.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "recordio/decimal_digits.h"
#include "recordio/number_text.h"
#include "xorshift.h"

namespace {

using recordio::DecimalDigits;
using recordio::DigitMode;

// The text a fixed conversion should give, and where a lone 0 before the point sits: 0 unsigned, 1
// after a minus sign, and -1 when the whole part is more than that digit or the value is nan or
// inf.
struct ExpectedText {
    std::string text;
    int droppable_zero;
};

// The digits of the expansion make the integer N = |value| * 10^decimals as rounded; the text is
// N with the point `decimals` digits from its right and at least one digit before it.
ExpectedText expected_fixed(double value, int decimals) {
    // The digits are rounded to `decimals` places after the point, so the scaled integer N needs
    // only trailing zeros added, never digits cut.
    const DecimalDigits r =
        recordio::expanded_decimal_digits(value, DigitMode::after_point, decimals);
    const std::string sign = r.negative ? "-" : "";
    // Nan and infinity keep their sign and take no point or decimals, whatever `decimals` asks
    // for.
    if (r.special != DecimalDigits::Special::none) {
        return {sign + (r.special == DecimalDigits::Special::nan ? "nan" : "inf"), -1};
    }
    // A zero result gets no trailing zeros from the exponent; the width padding below alone gives
    // its digits, so 0 at two decimals becomes 000 and then 0.00.
    const bool zero = r.text() == "0";
    std::string n(r.text());
    if (!zero) {
        // Zeros between the last digit and the units of N: digits 25 with count 2 and exponent 1
        // at three decimals give 1 + 3 - 2 = 2, so N is 2500. A negative count means the digits
        // went past the requested places; it is reported and clamped to 0 so a string is still
        // built.
        const long zeros = static_cast<long>(r.exponent) + decimals - r.count;
        EXPECT_GE(zeros, 0) << value;
        n += std::string(static_cast<std::size_t>(std::max(zeros, 0L)), '0');
    }
    // Left padding to decimals + 1 digits keeps one digit before the point: N of 5 at three
    // decimals becomes 0005, then 0.005.
    const auto width = static_cast<std::size_t>(decimals) + 1;
    if (n.size() < width) n = std::string(width - n.size(), '0') + n;
    const std::size_t whole = n.size() - static_cast<std::size_t>(decimals);
    const std::string text = sign + n.substr(0, whole) + "." + n.substr(whole);
    // The zero counts as droppable only when the whole part is exactly "0", as in -0.125 at three
    // decimals, where it sits at index 1 after the sign.
    const bool droppable = n.substr(0, whole) == "0";
    return {text, droppable ? static_cast<int>(sign.size()) : -1};
}

std::vector<double> sample_values() {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.125,
                                  -0.125,
                                  2.5,
                                  2.675,
                                  0.0625,
                                  0.049,
                                  -0.049,
                                  0.95,
                                  -9.96,
                                  999.9996,
                                  9999999999999999.0,
                                  1e16,
                                  1e20,
                                  -1.2345678901234567e25,
                                  1e300,
                                  5e-324,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::infinity()};
    // Around the largest scaled integers of eight digits and the powers of ten, where the
    // short route of writing hands over to the general one, and half-way points just there.
    for (int decimals = 0; decimals <= 9; ++decimals) {
        // For each count of decimals, n / 10^decimals scales back to n, so 99999999, 100000000 and
        // the .5 halves sit at the eight-digit edge and half way in that text.
        const double scale = std::pow(10.0, decimals);
        for (const double n : {99999999.0, 99999999.5, 100000000.0, 9999999.5, 0.5, 1.0, 5.0}) {
            for (const double v : {n / scale, -n / scale}) {
                // Each value is also taken with its next doubles up and down, so both sides of
                // each edge and tie are tried.
                values.insert(values.end(),
                              {v, std::nextafter(v, 1e300), std::nextafter(v, -1e300)});
            }
        }
    }
    // A fixed seed gives the same values on every run, so a failing value can be reproduced.
    recordio_test::Xorshift next(0xC2B2AE3D27D4EB4Fu);
    for (int i = 0; i < 2000; ++i) {
        // For a 64-bit draw, the shift leaves 53 bits, which the scale maps into [0, 1); the
        // significand is then in [1, 2).
        const double significand = 1.0 + static_cast<double>(next() >> 11) * 0x1p-53;
        // The draw modulo 30, minus 12, spreads magnitudes over 10^-12 to 10^17.
        const double value = significand * std::pow(10.0, static_cast<int>(next() % 30) - 12);
        values.push_back(next() % 2 == 0 ? value : -value);
        // Short decimals and their neighbours, where ties and near-ties sit.
        const double decimal = static_cast<double>(next() % 2000001) / 1000.0 - 1000.0;
        values.push_back(decimal);
        values.push_back(std::nextafter(decimal, 1e300));
        values.push_back(std::nextafter(decimal, -1e300));
        // Rounding through float gives a nearby value whose decimal expansion runs much longer
        // than three places.
        values.push_back(static_cast<double>(static_cast<float>(decimal)));
        // Odd multiples of 2^-12 below 2 are exact in binary, and their decimal expansions end in
        // 5 at the twelfth place, so each one lies exactly half way at eleven decimals.
        values.push_back(std::ldexp(static_cast<double>(next() % 4096 * 2 + 1), -12));
    }
    return values;
}

// Both the text and the droppable-zero index must agree for every sample at 0 to 20 decimals;
// hexfloat prints the exact failing double.
TEST(FixedText, MatchesTheTextOfTheExpandedDigits) {
    for (const double value : sample_values()) {
        for (int decimals = 0; decimals <= 20; ++decimals) {
            const recordio::NumberText got = recordio::fixed_text(value, decimals);
            const ExpectedText want = expected_fixed(value, decimals);
            ASSERT_EQ(std::string(got.view()), want.text)
                << std::hexfloat << value << " decimals " << decimals;
            ASSERT_EQ(got.droppable_zero, want.droppable_zero)
                << std::hexfloat << value << " decimals " << decimals;
        }
    }
}

// The two buffers start with different filler characters, so any position that one route leaves
// unwritten makes them differ. Widths from 1 to 24 include fields narrower than the text.
TEST(FixedText, PlacedStraightIntoTheFieldAsTheTextIsPlaced) {
    for (const double value : sample_values()) {
        for (int decimals = 0; decimals <= 8; ++decimals) {
            for (std::size_t width = 1; width <= 24; ++width) {
                std::string got(width, '?');
                std::string want(width, '!');
                recordio::place_fixed(value, decimals, got);
                recordio::place_in_field(recordio::fixed_text(value, decimals), want);
                ASSERT_EQ(got, want) << std::hexfloat << value << " F" << width << "." << decimals;
            }
        }
    }
}

TEST(IntegerText, PlacedStraightIntoTheFieldAsTheTextIsPlaced) {
    std::vector<std::int32_t> values = {0,
                                        1,
                                        -1,
                                        9,
                                        -10,
                                        1000000,
                                        -9999999,
                                        std::numeric_limits<std::int32_t>::max(),
                                        std::numeric_limits<std::int32_t>::min()};
    recordio_test::Xorshift next(0x165667B19E3779F9u);
    for (int i = 0; i < 3000; ++i) {
        // Shifting a random 32-bit value right by 0 to 30 places spreads results over every digit
        // count, and negative inputs stay negative.
        values.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(next())) >>
                         (next() % 31));
    }
    for (const std::int32_t value : values) {
        char standard[16];
        const std::string expected(standard,
                                   std::to_chars(standard, standard + sizeof standard, value).ptr);
        // Twelve characters hold the longest text, -2147483648, which has eleven.
        char digits[12];
        const std::string text(digits, recordio::integer_text(value, digits));
        ASSERT_EQ(text, expected);
        // Widths from 1 to 13 cover fields narrower than, equal to and wider than every integer
        // text.
        for (std::size_t width = 1; width <= 13; ++width) {
            std::string got(width, '?');
            std::string want(width, '!');
            recordio::place_integer(value, got);
            recordio::place_in_field(std::string_view(text), want);
            ASSERT_EQ(got, want) << value << " I" << width;
        }
    }
}

}  // namespace
