#include "recordio/decimal_digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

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

}  // namespace

DecimalDigits to_decimal_digits(double value, DigitMode mode, int n) {
    DecimalDigits result;
    const bool sign = std::signbit(value);
    if (std::isnan(value) || std::isinf(value)) {
        result.special =
            std::isnan(value) ? DecimalDigits::Special::nan : DecimalDigits::Special::inf;
        result.negative = sign;
        return result;
    }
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
