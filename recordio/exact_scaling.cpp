/*
 * Multiplies a double by a power of ten exactly in 128-bit integers. 10^power is split into
 * 5^power and a shift by 2^(exponent + power), and the result is the floor plus whether the
 * dropped part is at least one half.
 */
#include "recordio/exact_scaling.h"

namespace recordio {

namespace {

ScaledValue divide(Uint128 numerator, Uint128 denominator) {
    const Uint128 quotient = numerator / denominator;
    const Uint128 remainder = numerator - quotient * denominator;  // without a second division
    // The test means twice the remainder reaches the denominator, without ever forming twice the
    // remainder.
    return {quotient, remainder >= denominator - remainder};
}

}  // namespace

bool scale_exactly(BinaryValue value, int power, ScaledValue& scaled) {
    if (power > MAX_POWER_OF_FIVE || power < -MAX_POWER_OF_FIVE) return false;
    // value * 10^power = significand * 5^power * 2^(exponent + power)
    const int twos = value.exponent + power;
    if (power >= 0) {
        const Uint128 product = Uint128{value.significand} * power_of_five(power);  // < 2^116
        if (twos < 0) {
            scaled = shift_down(product, -twos);
            return true;
        }
        // A larger shift would push bits past 127, so the case is refused.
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
