#include "recordio/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "xorshift.h"

namespace {

using recordio::NumberStatus;
using recordio::parse_real;

// Decimal texts of up to 20 significant digits read as the standard conversion reads the same
// number written plainly: every placement of the point, exponent letters and signs.
TEST(ParseReal, MatchesTheNearestDoubleOfTheDecimal) {
    recordio_test::Xorshift next(88172645463325252u);
    const char* const letters[] = {"E", "e", "D", "d", "Q", "q", "", "+"};
    for (int i = 0; i < 20000; ++i) {
        const int digit_count = 1 + static_cast<int>(next() % 20);
        std::string digits;
        for (int d = 0; d < digit_count; ++d) digits += static_cast<char>('0' + next() % 10);
        const auto point = static_cast<std::size_t>(next() % (digits.size() + 1));
        const int exponent = static_cast<int>(next() % 80) - 40;
        const bool negative = next() % 2 == 0;
        const char* letter = letters[next() % 8];

        std::string field = negative ? "-" : "";
        field += digits.substr(0, point) + "." + digits.substr(point);
        if (*letter != '\0' && !(letter[0] == '+' && exponent < 0)) {
            field += letter + std::to_string(exponent);
        } else if (exponent < 0) {
            field += std::to_string(exponent);  // "1.5-3"
        }
        const std::string plain = (negative ? "-" : "") + digits.substr(0, point) + "." +
                                  digits.substr(point) + "e" + std::to_string(exponent);
        double expected = 0;
        std::from_chars(plain.data(), plain.data() + plain.size(), expected);
        if (*letter == '\0' && exponent >= 0) {
            // No exponent written: the value is the plain digits.
            const std::string bare = field;
            std::from_chars(bare.data(), bare.data() + bare.size(), expected);
        }
        double got = 1;
        ASSERT_EQ(parse_real(field, false, 3, got), NumberStatus::ok) << field;
        ASSERT_EQ(got, expected) << field;
    }
}

TEST(ParseReal, ImpliedDecimalsWithoutAPoint) {
    struct Case {
        const char* field;
        int decimals;
        double expected;
    };
    for (const Case& c :
         {Case{"12345", 1, 1234.5}, Case{"12345", 0, 12345.0}, Case{"5", 3, 0.005},
          Case{"-12345E2", 1, -123450.0}, Case{"0012", 2, 0.12}, Case{"12 3", 1, 12.3}}) {
        double got = 0;
        ASSERT_EQ(parse_real(c.field, true, c.decimals, got), NumberStatus::ok) << c.field;
        EXPECT_EQ(got, c.expected) << c.field;
    }
}

}  // namespace

namespace {

// The nearest double of a plain decimal text cut to its first 20 significant digits, by the
// standard conversion; blanks are passed over, and without a point the last `implied` digits
// are decimals.
double nearest_of_first_20(const std::string& text, int implied = 0) {
    std::string digits;
    long exponent = 0;  // value = 0.digits * 10^exponent
    bool point = false;
    bool negative = false;
    for (const char c : text) {
        if (c == '-') negative = true;
        if (c == '.') point = true;
        if (c < '0' || c > '9') continue;
        if (digits.empty() && c == '0') {
            if (point) --exponent;  // a leading zero behind the point
            continue;
        }
        if (!point) ++exponent;
        if (digits.size() < 20) digits += c;
    }
    if (digits.empty()) return negative ? -0.0 : 0.0;
    if (!point) exponent -= implied;
    const std::string plain = (negative ? "-0." : "0.") + digits + "e" + std::to_string(exponent);
    double value = 0;
    std::from_chars(plain.data(), plain.data() + plain.size(), value);
    return value;
}

void expect_nearest(const std::string& text) {
    double got = 1;
    ASSERT_EQ(parse_real(text, false, 0, got), NumberStatus::ok) << text;
    const double want = nearest_of_first_20(text);
    ASSERT_EQ(got, want) << text;
    ASSERT_EQ(std::signbit(got), std::signbit(want)) << text;
}

std::string random_digits(recordio_test::Xorshift& next, int count) {
    std::string digits;
    for (int d = 0; d < count; ++d) digits += static_cast<char>('0' + next() % 10);
    return digits;
}

// Plain decimals of up to 26 digits, every placement of the point, leading and trailing zeros.
TEST(ParseRealPlain, MatchesTheNearestDoubleOfTheFirst20Digits) {
    recordio_test::Xorshift next(0x5851F42D4C957F2Du);
    for (int i = 0; i < 30000; ++i) {
        std::string digits = random_digits(next, 1 + static_cast<int>(next() % 26));
        if (next() % 4 == 0) digits = std::string(next() % 8, '0') + digits;
        if (next() % 4 == 0) digits += std::string(next() % 8, '0');
        const auto point = static_cast<std::size_t>(next() % (digits.size() + 1));
        std::string text = next() % 2 == 0 ? "-" : (next() % 2 == 0 ? "+" : "");
        if (next() % 5 != 0) {
            text += digits.substr(0, point) + "." + digits.substr(point);
        } else {
            text += digits;
        }
        expect_nearest(text);
    }
}

// The exact decimal text of m * 2^-shift, m below 2^64 and shift at most 8.
std::string dyadic_text(std::uint64_t m, int shift) {
    const std::uint64_t whole = m >> shift;
    std::uint64_t fraction = m & ((std::uint64_t{1} << shift) - 1);
    std::string text = std::to_string(whole) + ".";
    for (int i = 0; i < shift; ++i) {  // one exact decimal digit per binary place
        fraction *= 10;
        text += static_cast<char>('0' + (fraction >> shift));
        fraction &= (std::uint64_t{1} << shift) - 1;
    }
    return text;
}

// Texts exactly half-way between two neighbouring doubles, and one unit of the last digit to
// either side: ties go to the even neighbour, the others to the nearer one.
TEST(ParseRealPlain, HalfWayTextsRoundToEven) {
    recordio_test::Xorshift next(0x14057B7EF767814Fu);
    for (int i = 0; i < 20000; ++i) {
        // A double from 2^47 to 2^64 whose half-ulp needs at most 6 binary places.
        const int bits = 47 + static_cast<int>(next() % 17);
        const std::uint64_t significand = (std::uint64_t{1} << 52) | (next() >> 12);
        // m * 2^(bits - 52) with the half ulp 2^(bits - 53): the half-way point in units of
        // 2^-shift.
        const int shift = std::max(0, 53 - bits);
        const int up = std::max(0, bits - 53);
        const std::uint64_t halfway = ((significand << 1) | 1) << up;
        const std::string text = dyadic_text(halfway, shift);
        expect_nearest(text);
        expect_nearest("-" + text);
        expect_nearest(text + "000");
    }
    for (const char* text : {"9007199254740993", "9007199254740995", "9007199254740993.0",
                             "18014398509481990", "18014398509481989.99", "0.1", "0.3",
                             "123456789012345678.9", "0.000000000000000000012345678901234567"}) {
        expect_nearest(text);
    }
}

// A single-precision variable takes the nearest double first, then the nearest single:
// 1.0000000596046447754 lies above the half-way point 1 + 2^-24 of two singles, but its nearest
// double is that point itself, which goes to the even single 1.
TEST(ParseRealPlain, SingleRoundsTheNearestDouble) {
    struct Case {
        const char* text;
        float expected;
    };
    for (const Case& c :
         {Case{"1.0000000596046447754", 1.0f}, Case{"1.000000059604645", 1.0f + 0x1p-23f},
          Case{"1.00000005960464477", 1.0f}, Case{"35000.37", static_cast<float>(35000.37)}}) {
        double value = 0;
        ASSERT_EQ(parse_real(c.text, false, 0, value), NumberStatus::ok) << c.text;
        float single = 0;
        ASSERT_EQ(recordio::narrow_to_single(value, single), NumberStatus::ok) << c.text;
        EXPECT_EQ(single, c.expected) << c.text;
    }
}

// Fields as the record layouts read them: blanks before, after and inside, implied decimals when
// there is no point.
TEST(ParseRealPlain, BlankPaddedFieldsWithImpliedDecimals) {
    recordio_test::Xorshift next(0x7A646E4D9B1C2F3Eu);
    for (int i = 0; i < 20000; ++i) {
        std::string digits = random_digits(next, 1 + static_cast<int>(next() % 22));
        const auto point = static_cast<std::size_t>(next() % (digits.size() + 1));
        std::string text = next() % 3 == 0 ? "-" : "";
        text += next() % 4 == 0 ? digits : digits.substr(0, point) + "." + digits.substr(point);
        text = std::string(next() % 20, ' ') + text + std::string(next() % 12, ' ');
        if (next() % 8 == 0) text.insert(next() % text.size(), " ");
        const int implied = static_cast<int>(next() % 12);
        double got = 1;
        ASSERT_EQ(parse_real(text, true, implied, got), NumberStatus::ok) << text;
        ASSERT_EQ(got, nearest_of_first_20(text, implied)) << '"' << text << "\" " << implied;
    }
}

}  // namespace

namespace {

// A field of up to 12 characters drawn from digits, blanks, signs, points, exponent letters and a
// few characters no number holds.
std::string random_real_text(recordio_test::Xorshift& next) {
    static constexpr char alphabet[] = "0123456789012345678901234567890123456789    +-..EeDdQ,x";
    const auto length = static_cast<std::size_t>(next() % 13);
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += alphabet[next() % (sizeof alphabet - 1)];
    return text;
}

// A fixed-column field as records hold it: blanks, an optional sign, up to 20 digits with or
// without a point, blanks; now and then a blank or a second point inside.
std::string random_field_text(recordio_test::Xorshift& next) {
    std::string text(next() % 4, ' ');
    if (next() % 3 == 0) text += next() % 2 == 0 ? '-' : '+';
    const auto digits = static_cast<int>(next() % 21);
    const auto point = static_cast<int>(next() % (digits + 2));  // digits + 1: no point
    for (int i = 0; i < digits; ++i) {
        if (i == point) text += '.';
        text += static_cast<char>('0' + next() % 10);
        if (next() % 64 == 0) text += next() % 2 == 0 ? ' ' : '.';
    }
    if (point == digits) text += '.';
    text.append(next() % 3, ' ');
    return text;
}

// The quick reading of plain decimals inside parse_real against the full rule alone: the same
// status, and on success the same bits, for every text, blank rule and count of implied decimals.
TEST(ParseReal, QuickReadingAgreesWithTheFullRule) {
    recordio_test::Xorshift next(0x9E3779B97F4A7C15u);
    std::vector<std::string> texts = {"",
                                      " ",
                                      "-",
                                      "+.",
                                      ".",
                                      "-0",
                                      "  -99208.0",
                                      "1 2 3.4 5",
                                      "-.5",
                                      "12345678",
                                      "1.5E3",
                                      "1-3",
                                      "1+3",
                                      "99999999999999999999.5",
                                      "00000000000000000000000001.25",
                                      "4.9e-324",
                                      "1e400"};
    for (int i = 0; i < 200000; ++i) texts.push_back(random_real_text(next));
    for (int i = 0; i < 200000; ++i) texts.push_back(random_field_text(next));
    for (const std::string& text : texts) {
        for (const bool skip_blanks : {false, true}) {
            for (const int implied : {0, 1, 3, 5, 7, 23}) {
                double quick = -1.0;
                double full = -1.0;
                const NumberStatus want =
                    recordio::parse_real_fully(text, skip_blanks, implied, full);
                ASSERT_EQ(parse_real(text, skip_blanks, implied, quick), want)
                    << '"' << text << '"' << skip_blanks << implied;
                if (want != NumberStatus::ok) continue;
                ASSERT_EQ(std::bit_cast<std::uint64_t>(quick), std::bit_cast<std::uint64_t>(full))
                    << '"' << text << '"' << skip_blanks << implied;
            }
        }
    }
}

// The quick reading of short integers inside parse_integer against the full loop alone: the same
// status, and on success the same value, for texts of digits, blanks, signs and other characters,
// around nine and ten digits and the ends of the 32-bit range.
TEST(ParseInteger, QuickReadingAgreesWithTheFullLoop) {
    recordio_test::Xorshift next(0xBF58476D1CE4E5B9u);
    std::vector<std::string> texts = {"",           " ",           "-",           "+",
                                      "- 1",        "1 ",          " -0",         "+7",
                                      "999999999",  "-999999999",  "1000000000",  "2147483647",
                                      "2147483648", "-2147483648", "-2147483649", "0000000000012",
                                      "1-",         "12a",         "\xB9"};
    static constexpr char alphabet[] = "01234567890123456789     +-.x\xB9";
    for (int i = 0; i < 200000; ++i) {
        std::string text(next() % 8, ' ');
        const auto length = static_cast<std::size_t>(next() % 12);
        for (std::size_t k = 0; k < length; ++k) {
            text += k < 2 || next() % 8 == 0 ? alphabet[next() % (sizeof alphabet - 1)]
                                             : static_cast<char>('0' + next() % 10);
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        for (const bool skip_blanks : {false, true}) {
            std::int32_t quick = -1;
            std::int32_t full = -1;
            const NumberStatus want = recordio::parse_integer_fully(text, skip_blanks, full);
            ASSERT_EQ(recordio::parse_integer(text, skip_blanks, quick), want)
                << '"' << text << '"' << skip_blanks;
            if (want == NumberStatus::ok) {
                ASSERT_EQ(quick, full) << '"' << text << '"';
            }
        }
    }
}

}  // namespace
