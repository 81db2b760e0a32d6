#include "recordio/decimal_digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "recordio/exact_scaling.h"
#include "recordio/integer_digits.h"

namespace recordio {

namespace {

// Significant digits of a double in scientific notation, with its exponent (0.digits * 10^exp).
struct ScientificDigits {
    const char* digits;  // `count` digits, no point
    int count;
    int exponent;
};

// Writes the magnitude with `precision` digits after the first one (correctly rounded) into
// buf, then removes the point so that the digits stand in one run.
ScientificDigits scientific_digits(double magnitude, int precision, char* buf, std::size_t size) {
    const auto result =
        std::to_chars(buf, buf + size, magnitude, std::chars_format::scientific, precision);
    // Layout: d.ddd...e[+-]xx
    const char* e_mark = static_cast<const char*>(std::memchr(buf, 'e', result.ptr - buf));
    int exp10 = 0;
    const char* exp_text = e_mark + 1;
    if (*exp_text == '+') ++exp_text;
    std::from_chars(exp_text, result.ptr, exp10);
    buf[1] = buf[0];  // digits now run from buf + 1 up to the 'e'
    return {buf + 1, static_cast<int>(e_mark - (buf + 1)), exp10 + 1};
}

// True when the digits from index `from` on are "5" followed only by zeros: a value that
// rounding at the last printed digit may have moved onto the half-way point.
bool looks_like_half(const ScientificDigits& s, int from) {
    if (from >= s.count || s.digits[from] != '5') return false;
    for (int i = from + 1; i < s.count; ++i) {
        if (s.digits[i] != '0') return false;
    }
    return true;
}

DecimalDigits zero_result() {
    return DecimalDigits{};
}

// The result for NaN and infinity, or nothing for a finite value.
bool special_result(double value, DecimalDigits& result) {
    if (!std::isnan(value) && !std::isinf(value)) return false;
    result.special = std::isnan(value) ? DecimalDigits::Special::nan : DecimalDigits::Special::inf;
    result.negative = std::signbit(value);
    return true;
}

// Digits from magnitude * 10^power rounded half up, where the rounded integer has at most 16
// digits or is 10^16 reached by a carry. A carry through every digit leaves the single digit 1.
// Written straight into the result, which holds the default zero result before.
void digits_of_scaled(const ScaledValue& scaled, int power, bool negative, DecimalDigits& result) {
    const auto rounded = static_cast<std::uint64_t>(scaled.whole) + (scaled.half_or_more ? 1 : 0);
    if (rounded == 0) return;
    const int length = decimal_digit_count(rounded);
    if (scaled.half_or_more && rounded == power_of_ten(length - 1)) {
        result.digits[0] = '1';
        result.count = 1;
    } else {
        write_decimal_digits(rounded, length, result.digits);
        result.count = length;
    }
    result.exponent = length - power;
    result.negative = negative;
}

// `keep` significant digits (1 to 16): the decimal exponent is estimated from the binary one and
// confirmed by the scaled integer having exactly `keep` digits.
bool significant_by_scaling(BinaryValue binary, int keep, bool negative, DecimalDigits& result) {
    const int bit_exponent = bit_length(binary.significand) - 1 + binary.exponent;
    // floor(bit_exponent * log10(2)) + 1, at most one too small or too large.
    int exponent = static_cast<int>((static_cast<long>(bit_exponent) * 1233) >> 12) + 1;
    for (int attempt = 0; attempt < 3; ++attempt) {
        ScaledValue scaled;
        const int power = keep - exponent;
        if (!scale_by_power_of_ten(binary, power, scaled)) return false;
        if (scaled.whole >= power_of_ten(keep)) {
            ++exponent;
        } else if (scaled.whole < power_of_ten(keep - 1)) {
            --exponent;
        } else {
            digits_of_scaled(scaled, power, negative, result);
            return true;
        }
    }
    return false;
}

// The digit rule in 128-bit integers where the scaling stays within them; false elsewhere.
bool digits_by_scaling(double value, DigitMode mode, int n, DecimalDigits& result) {
    const bool negative = std::signbit(value);
    const BinaryValue binary = binary_value(std::fabs(value));
    if (mode == DigitMode::significant) {
        if (n < 1) return false;
        return significant_by_scaling(binary, std::min(n, DecimalDigits::MAX_DIGITS), negative,
                                      result);
    }
    ScaledValue scaled;
    if (!scale_by_power_of_ten(binary, n, scaled)) return false;
    if (scaled.whole < power_of_ten(DecimalDigits::MAX_DIGITS)) {
        digits_of_scaled(scaled, n, negative, result);
        return true;
    }
    // More than 16 digits before the point of the scaled value: 16 significant ones are kept.
    return significant_by_scaling(binary, DecimalDigits::MAX_DIGITS, negative, result);
}

}  // namespace

bool scaled_fixed_integer(double value, int decimals, std::uint64_t& rounded) {
    if (!std::isfinite(value)) return false;
    ScaledValue scaled;
    if (!scale_by_power_of_ten(binary_value(std::fabs(value)), decimals, scaled)) return false;
    if (scaled.whole >= power_of_ten(DecimalDigits::MAX_DIGITS)) return false;
    rounded = static_cast<std::uint64_t>(scaled.whole) + (scaled.half_or_more ? 1 : 0);
    return true;
}

DecimalDigits to_decimal_digits(double value, DigitMode mode, int n) {
    DecimalDigits result;
    if (special_result(value, result) || value == 0.0) return result;
    if (!digits_by_scaling(value, mode, n, result))
        result = expanded_decimal_digits(value, mode, n);
    return result;
}

DecimalDigits expanded_decimal_digits(double value, DigitMode mode, int n) {
    DecimalDigits result;
    const bool sign = std::signbit(value);
    if (special_result(value, result)) return result;
    if (value == 0.0) return zero_result();

    // 25 correctly rounded digits decide every case but one: when the digits behind the last
    // kept one read "5000...", the rounding to 25 digits may have lifted a value from below the
    // half-way point, so the exact expansion (never longer than 767 digits) decides.
    constexpr int FAST_DIGITS = 25;
    constexpr int EXACT_DIGITS = 770;
    char fast_buf[64];
    const double magnitude = std::fabs(value);
    ScientificDigits s = scientific_digits(magnitude, FAST_DIGITS - 1, fast_buf, sizeof fast_buf);
    const auto keep_for = [&](int exponent) {
        const long wanted = mode == DigitMode::after_point ? static_cast<long>(n) + exponent : n;
        return static_cast<int>(std::min<long>(wanted, DecimalDigits::MAX_DIGITS));
    };
    int keep = keep_for(s.exponent);
    char exact_buf[EXACT_DIGITS + 16];
    if (keep >= 0 && looks_like_half(s, keep)) {
        s = scientific_digits(magnitude, EXACT_DIGITS - 1, exact_buf, sizeof exact_buf);
        keep = keep_for(s.exponent);
    }
    if (keep < 0) return zero_result();

    int exponent = s.exponent;
    std::memcpy(result.digits, s.digits, static_cast<std::size_t>(keep));
    int count = keep;
    if (s.digits[keep] >= '5') {
        int i = keep - 1;
        while (i >= 0 && result.digits[i] == '9') {
            result.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++result.digits[i];
        } else {  // carried through every kept digit, or rounded up from none
            result.digits[0] = '1';
            count = 1;
            ++exponent;
        }
    } else if (keep == 0) {
        return zero_result();
    }
    result.count = count;
    result.exponent = exponent;
    result.negative = sign;
    return result;
}

}  // namespace recordio
