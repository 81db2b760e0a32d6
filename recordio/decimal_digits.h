// The digit rule through which every printed real number goes: the decimal digits of the exact
// stored value, at most 16 significant digits, rounded half up at the last kept digit.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

#include "recordio/exact_scaling.h"
#include "recordio/integer_digits.h"

namespace recordio {

enum class DigitMode : std::uint8_t {
    after_point,  // n digits after the decimal point are shown
    significant,  // n significant digits are shown
};

struct DecimalDigits {
    enum class Special : std::uint8_t { none, nan, inf };
    static constexpr int MAX_DIGITS = 16;

    bool negative = false;
    // 1 to 16 digits; the first is not 0 unless the digits are "0".
    char digits[MAX_DIGITS] = {'0'};
    int count = 1;
    // The magnitude is 0.digits times 10 to the power exponent.
    int exponent = 0;
    Special special = Special::none;

    std::string_view text() const { return {digits, static_cast<std::size_t>(count)}; }
};

// A single-precision value is widened exactly before it is given here.
DecimalDigits to_decimal_digits(double value, DigitMode mode, int n);

// The digit rule with `decimals` digits after the point as one integer: |value| * 10^decimals
// rounded half up, its digits being those of to_decimal_digits (a carry through every digit
// gives the power of ten). For a finite value where that integer is below 10^16 and the exact
// scaling fits 128 bits; false elsewhere.
// Inline: it begins every fixed-point field written.
inline bool rounded_fixed_integer(double value, int decimals, std::uint64_t& rounded) {
    if (!std::isfinite(value)) return false;
    ScaledValue scaled;
    if (!scale_by_power_of_ten(binary_value(std::fabs(value)), decimals, scaled)) return false;
    if (scaled.whole >= power_of_ten(DecimalDigits::MAX_DIGITS)) return false;
    rounded = static_cast<std::uint64_t>(scaled.whole) + (scaled.half_or_more ? 1 : 0);
    return true;
}

// The same digits from the value's long decimal expansion, for any value and n; slower.
// to_decimal_digits falls back on it where its exact integer path cannot serve.
DecimalDigits expanded_decimal_digits(double value, DigitMode mode, int n);

}  // namespace recordio
