// Exact decimal scaling of a double in 128-bit integers: the value times a power of ten,
// rounded down, and whether the part rounded away is one half or more.
#pragma once

#include <array>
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

// 5^k for k from 0 to MAX_POWER_OF_FIVE, the largest power of five that fits 64 bits.
inline constexpr int MAX_POWER_OF_FIVE = 27;

namespace exact_scaling_detail {

inline constexpr auto POWERS_OF_FIVE = [] {
    std::array<std::uint64_t, MAX_POWER_OF_FIVE + 1> powers{};
    std::uint64_t p = 1;
    for (auto& power : powers) {
        power = p;
        p *= 5;
    }
    return powers;
}();

inline constexpr int MAX_EXACT_POWER = 22;  // 10^22 is the largest power of ten a double holds

// 10^k as doubles for k from 0 to MAX_EXACT_POWER, every one exact.
inline constexpr std::array<double, MAX_EXACT_POWER + 1> EXACT_POWERS = [] {
    std::array<double, MAX_EXACT_POWER + 1> powers{};
    double p = 1.0;
    for (auto& power : powers) {
        power = p;
        p *= 10.0;
    }
    return powers;
}();

}  // namespace exact_scaling_detail

inline std::uint64_t power_of_five(int k) {
    return exact_scaling_detail::POWERS_OF_FIVE[static_cast<std::size_t>(k)];
}

// value / 2^shift for a value below 2^127 and shift >= 1.
inline ScaledValue shift_down(Uint128 x, int shift) {
    if (shift >= 127) return {0, shift == 127 && (x >> 126) != 0};
    const Uint128 half = Uint128{1} << (shift - 1);
    return {x >> shift, (x & ((half << 1) - 1)) >= half};
}

// scale_by_power_of_ten for every case it serves.
bool scale_exactly(BinaryValue value, int power, ScaledValue& scaled);

// Powers from -MAX_POWER_OF_FIVE to MAX_POWER_OF_FIVE; false when the power lies outside that
// range or an intermediate would not fit 128 bits. Inline for the usual case of writing a
// fraction: significand * 5^power shifted down.
inline bool scale_by_power_of_ten(BinaryValue value, int power, ScaledValue& scaled) {
    if (power < 0 || power > MAX_POWER_OF_FIVE) return scale_exactly(value, power, scaled);
    const int shift = -(value.exponent + power);
    if (shift < 1) return scale_exactly(value, power, scaled);
    scaled = shift_down(Uint128{value.significand} * power_of_five(power), shift);  // < 2^116
    return true;
}

// Bits needed to write the number; 0 for 0.
inline int bit_length(Uint128 x) {
    const auto high = static_cast<std::uint64_t>(x >> 64);
    if (high != 0) return 128 - std::countl_zero(high);
    return 64 - std::countl_zero(static_cast<std::uint64_t>(x));
}

}  // namespace recordio
