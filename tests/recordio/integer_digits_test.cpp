#include "recordio/integer_digits.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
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

}  // namespace
