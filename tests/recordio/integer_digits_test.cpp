#include "recordio/integer_digits.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "xorshift.h"

namespace {

std::string standard_text(std::uint64_t value) {
    char buf[24];
    return {buf, std::to_chars(buf, buf + sizeof buf, value).ptr};
}

void expect_standard_digits(std::uint64_t value) {
    char buf[24];
    const int count = recordio::write_decimal_digits(value, buf);
    ASSERT_EQ(std::string(buf, static_cast<std::size_t>(count)), standard_text(value)) << value;
    ASSERT_EQ(recordio::decimal_digit_count(value), count) << value;
}

// Every power of ten and its neighbours, powers of two and their neighbours, and random values
// of every length give the digits of the standard conversion.
TEST(IntegerDigits, MatchTheStandardConversion) {
    std::vector<std::uint64_t> values = {0, std::numeric_limits<std::uint64_t>::max()};
    for (int k = 0; k <= 19; ++k) {
        const std::uint64_t p = recordio::power_of_ten(k);
        values.insert(values.end(), {p - 1, p, p + 1});
    }
    for (int b = 0; b < 64; ++b) {
        const std::uint64_t p = std::uint64_t{1} << b;
        values.insert(values.end(), {p - 1, p, p + 1});
    }
    recordio_test::Xorshift next(0xA0761D6478BD642Fu);
    for (int i = 0; i < 20000; ++i) values.push_back(next() >> (next() % 64));
    for (const std::uint64_t value : values) expect_standard_digits(value);
}

// The eight characters of the lane-parallel conversion are those of the standard one, leading
// zeros included: every value below 10^5, every value around a power of ten and random ones.
TEST(IntegerDigits, EightDigitCharsMatchTheStandardConversion) {
    std::vector<std::uint32_t> values;
    for (std::uint32_t v = 0; v < 100000; ++v) values.push_back(v);
    for (int k = 1; k <= 8; ++k) {
        const auto p = static_cast<std::uint32_t>(recordio::power_of_ten(k));
        for (std::uint32_t d = 1; d <= 100; ++d) values.insert(values.end(), {p - d, p + d});
    }
    recordio_test::Xorshift next(0x9E3779B97F4A7C15u);
    for (int i = 0; i < 200000; ++i)
        values.push_back(static_cast<std::uint32_t>(next() % 100000000));
    for (const std::uint32_t value : values) {
        if (value >= 100000000) continue;
        const std::uint64_t word = recordio::eight_digit_chars(value);
        char got[8];
        std::memcpy(got, &word, sizeof got);
        const std::string text = standard_text(value);
        ASSERT_EQ(std::string(got, 8), std::string(8 - text.size(), '0') + text) << value;
    }
}

}  // namespace
