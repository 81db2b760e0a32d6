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
// scaling fits 128 bits; false elsewhere. Computed in 128-bit integers.
bool scaled_fixed_integer(double value, int decimals, std::uint64_t& rounded);

// The same integer, decided in doubles where that is exact: with 10^decimals exact (at most 22
// decimals) and the rounded product p below 2^52, fma gives the product's exact error e, so that
// |value| * 10^decimals = p + e. With w = floor(p) and f = p - w (both exact), the exact value
// rounds half up to w + 1 just when f + e >= 1/2, and f - 1/2 is exact wherever that is close
// (f a multiple of ulp(p), which is at most 1/2; below p = 1/4 the answer is w either way).
// Everything else goes the 128-bit way.
// Inline: it begins every fixed-point field written.
inline bool rounded_fixed_integer(double value, int decimals, std::uint64_t& rounded) {
    using exact_scaling_detail::EXACT_POWERS;
    using exact_scaling_detail::MAX_EXACT_POWER;
    if (decimals >= 0 && decimals <= MAX_EXACT_POWER) {
        const double magnitude = std::fabs(value);
        const double power = EXACT_POWERS[static_cast<std::size_t>(decimals)];
        const double product = magnitude * power;
        if (product < 0x1p52) {  // never for NaN and infinity
            const double error = std::fma(magnitude, power, -product);
            const auto whole = static_cast<std::int64_t>(product);  // floor: not negative
            const double fraction = product - static_cast<double>(whole);
            rounded = static_cast<std::uint64_t>(whole) + (fraction - 0.5 >= -error ? 1 : 0);
            return true;
        }
    }
    return scaled_fixed_integer(value, decimals, rounded);
}

// The same digits from the value's long decimal expansion, for any value and n; slower.
// to_decimal_digits falls back on it where its exact integer path cannot serve.
DecimalDigits expanded_decimal_digits(double value, DigitMode mode, int n);

}  // namespace recordio
