// Exact decimal scaling of a double in 128-bit integers: the value times a power of ten,
// rounded down, and whether the part rounded away is one half or more.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace recordio {

using Uint128 = unsigned __int128;

// A finite positive double as significand * 2^exponent, significand below 2^53.
struct BinaryValue {
    std::uint64_t significand;
    int exponent;
};

inline BinaryValue binary_value(double magnitude) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0) return {fraction, -1074};  // subnormal
    return {fraction | (std::uint64_t{1} << 52), biased - 1075};
}

// floor(value * 10^power) and whether the exact remainder is at least one half.
struct ScaledValue {
    Uint128 whole = 0;
    bool half_or_more = false;
};

// Powers from -MAX_POWER_OF_FIVE to MAX_POWER_OF_FIVE; false when the power lies outside that
// range or an intermediate would not fit 128 bits.
bool scale_by_power_of_ten(BinaryValue value, int power, ScaledValue& scaled);

// 5^k for k from 0 to MAX_POWER_OF_FIVE, the largest power of five that fits 64 bits.
inline constexpr int MAX_POWER_OF_FIVE = 27;
std::uint64_t power_of_five(int k);

// Bits needed to write the number; 0 for 0.
inline int bit_length(Uint128 x) {
    const auto high = static_cast<std::uint64_t>(x >> 64);
    if (high != 0) return 128 - std::countl_zero(high);
    return 64 - std::countl_zero(static_cast<std::uint64_t>(x));
}

}  // namespace recordio
