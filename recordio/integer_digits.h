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
