#include "recordio/exact_scaling.h"

#include <array>

namespace recordio {

namespace {

constexpr std::array<std::uint64_t, MAX_POWER_OF_FIVE + 1> POWERS_OF_FIVE = [] {
    std::array<std::uint64_t, MAX_POWER_OF_FIVE + 1> powers{};
    std::uint64_t p = 1;
    for (auto& power : powers) {
        power = p;
        p *= 5;
    }
    return powers;
}();

// x / 2^shift with shift >= 1; x stays below 2^127 wherever this is used.
ScaledValue shift_down(Uint128 x, int shift) {
    if (shift >= 127) return {0, shift == 127 && (x >> 126) != 0};
    const Uint128 half = Uint128{1} << (shift - 1);
    const Uint128 remainder = x & ((half << 1) - 1);
    return {x >> shift, remainder >= half};
}

ScaledValue divide(Uint128 numerator, Uint128 denominator) {
    const Uint128 remainder = numerator % denominator;
    return {numerator / denominator, remainder >= denominator - remainder};
}

}  // namespace

std::uint64_t power_of_five(int k) {
    return POWERS_OF_FIVE[static_cast<std::size_t>(k)];
}

bool scale_by_power_of_ten(BinaryValue value, int power, ScaledValue& scaled) {
    if (power > MAX_POWER_OF_FIVE || power < -MAX_POWER_OF_FIVE) return false;
    // value * 10^power = significand * 5^power * 2^(exponent + power)
    const int twos = value.exponent + power;
    if (power >= 0) {
        const Uint128 product = Uint128{value.significand} * power_of_five(power);  // < 2^116
        if (twos < 0) {
            scaled = shift_down(product, -twos);
            return true;
        }
        if (bit_length(product) + twos > 127) return false;
        scaled = {product << twos, false};
        return true;
    }
    const Uint128 five = power_of_five(-power);
    if (twos >= 0) {
        if (bit_length(value.significand) + twos > 127) return false;
        scaled = divide(Uint128{value.significand} << twos, five);
        return true;
    }
    if (bit_length(five) - twos > 127) return false;
    scaled = divide(value.significand, five << -twos);
    return true;
}

}  // namespace recordio
