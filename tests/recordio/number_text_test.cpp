#include "recordio/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <string>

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
