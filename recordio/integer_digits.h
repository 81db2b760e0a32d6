// Decimal digits of unsigned integers, written two at a time from a table. Inline: they sit in
// the innermost loops of writing numbers.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace recordio {

namespace integer_digits_detail {

inline constexpr std::array<std::uint64_t, 20> POWERS_OF_TEN = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t p = 1;
    for (auto& power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
}();

// "00" "01" ... "99": the two digits of every number below 100.
inline constexpr std::array<char, 200> DIGIT_PAIRS = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

}  // namespace integer_digits_detail

// Writes the two digits of a number below 100 at `at`.
inline void put_digit_pair(std::uint64_t below_100, char* at) {
    const auto pair = static_cast<std::size_t>(below_100) * 2;
    at[0] = integer_digits_detail::DIGIT_PAIRS[pair];
    at[1] = integer_digits_detail::DIGIT_PAIRS[pair + 1];
}

// 10 to the power k for k from 0 to 19.
inline std::uint64_t power_of_ten(int k) {
    return integer_digits_detail::POWERS_OF_TEN[static_cast<std::size_t>(k)];
}

// Number of decimal digits of the value; 1 for 0.
inline int decimal_digit_count(std::uint64_t value) {
    // value | 1 has the same count (a power of ten above 1 is even) and at least one bit.
    const std::uint64_t odd = value | 1;
    // About bits * log10(2): the count, or one less.
    const int guess = ((64 - std::countl_zero(odd)) * 1233) >> 12;
    return guess + (odd >= power_of_ten(guess) ? 1 : 0);
}

// The eight decimal digits of a value below 10^8, leading zeros included, as the characters of
// one word: the first digit in its lowest byte, where a store puts the first character. Four
// digits to each half, two to each quarter and one to each byte, every lane at once; the
// multiplications by 10486 / 2^20 and 103 / 2^10 divide by 100 and 10 exactly over the lanes'
// ranges (below 10^4 and 10^2).
inline std::uint64_t eight_digit_chars(std::uint32_t value) {
    const std::uint64_t halves = (value / 10000) | (std::uint64_t{value % 10000} << 32);
    const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007Fu;
    const std::uint64_t quarters = hundreds | ((halves - 100 * hundreds) << 16);
    const std::uint64_t tens = ((quarters * 103) >> 10) & 0x000F000F000F000Fu;
    const std::uint64_t digits = tens | ((quarters - 10 * tens) << 8);
    return digits + 0x3030303030303030u;
}

// Writes the value as `count` decimal digits to out, with leading zeros where it has fewer;
// count is at least decimal_digit_count(value).
inline void write_decimal_digits(std::uint64_t value, int count, char* out) {
    char* at = out + count;
    // 64-bit divisions down to 32 bits, then the cheaper 32-bit ones for the rest.
    while (value > UINT32_MAX) {
        at -= 2;
        put_digit_pair(value % 100, at);
        value /= 100;
    }
    auto rest = static_cast<std::uint32_t>(value);
    while (rest >= 100) {
        at -= 2;
        put_digit_pair(rest % 100, at);
        rest /= 100;
    }
    if (rest >= 10) {
        at -= 2;
        put_digit_pair(rest, at);
    } else {
        *--at = static_cast<char>('0' + rest);
    }
    while (at > out) *--at = '0';
}

// Writes the decimal digits of the value (at most 20) to out; returns how many.
inline int write_decimal_digits(std::uint64_t value, char* out) {
    const int count = decimal_digit_count(value);
    write_decimal_digits(value, count, out);
    return count;
}

}  // namespace recordio
