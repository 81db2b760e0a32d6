/*
 * Builds a table of the powers of ten and a table of two-digit pairs at compile time, then uses
 * both to count a value's decimal digits and to write those digits from the last pair backwards,
 * so they land in place without a reversal.
 */
#include "recordio/integer_digits.h"

#include <array>

namespace recordio {

namespace {

// Entry k holds 10^k for k from 0 to 19. 10^19 still fits in 64 bits, and the last multiplication,
// past it, is never stored.
constexpr std::array<std::uint64_t, 20> POWERS_OF_TEN = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t p = 1;
    for (auto& power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
}();

// "00" "01" ... "99": the two digits of every number below 100.
constexpr std::array<char, 200> DIGIT_PAIRS = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

}  // namespace

std::uint64_t power_of_ten(int k) {
    return POWERS_OF_TEN[static_cast<std::size_t>(k)];
}

int decimal_digit_count(std::uint64_t value) {
    int count = 1;
    while (count < 20 && value >= POWERS_OF_TEN[static_cast<std::size_t>(count)]) ++count;
    return count;
}

int write_decimal_digits(std::uint64_t value, char* out) {
    const int count = decimal_digit_count(value);
    char* at = out + count;
    // Fills from the end, two digits at a time: 12345 puts 45 at out+3, then 23 at out+1, and
    // leaves 1 for the single-digit branch.
    while (value >= 100) {
        const auto pair = static_cast<std::size_t>(value % 100) * 2;
        value /= 100;
        at -= 2;
        at[0] = DIGIT_PAIRS[pair];
        at[1] = DIGIT_PAIRS[pair + 1];
    }
    if (value >= 10) {
        const auto pair = static_cast<std::size_t>(value) * 2;
        at[-2] = DIGIT_PAIRS[pair];
        at[-1] = DIGIT_PAIRS[pair + 1];
    } else {
        at[-1] = static_cast<char>('0' + value);
    }
    return count;
}

}  // namespace recordio
