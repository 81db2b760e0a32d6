// The quick way of reading the common number texts: an optional sign and digits with at most one
// point, no exponent. Of the digits the first 20 significant ones count, as in the full reading
// rule; the value is their integer D times 10^p, converted exactly:
// - D below 2^53 and |p| at most 22: both are exact doubles and one multiplication or division
//   rounds correctly;
// - otherwise, for p from -27 to 27, in 128-bit integers: D * 5^p * 2^p or D / (5^-p * 2^-p),
//   rounded to the nearest double (ties to even) from the exact quotient and remainder.
#pragma once

#include <cstdint>
#include <string_view>

#include "recordio/exact_scaling.h"

namespace recordio {

namespace plain_decimal_detail {

using exact_scaling_detail::EXACT_POWERS;
using exact_scaling_detail::MAX_EXACT_POWER;

}  // namespace plain_decimal_detail

// The shortest case of read_plain_decimal, for the fields of fixed-column records: blanks only
// around the number (when `skip_blanks` is set), an optional sign, at most 19 digits with at most
// one point, their integer D below 2^53 and the power of ten p within 22 either way. D and 10^p
// are then exact doubles and one multiplication or division rounds correctly. One pass over the
// characters; false, with `value` untouched, for anything else.
// Inline: it serves nearly every field of a record, and a call around it costs as much again.
inline bool read_short_decimal(std::string_view text, bool skip_blanks, int implied_decimals,
                               double& value) {
    using plain_decimal_detail::EXACT_POWERS;
    using plain_decimal_detail::MAX_EXACT_POWER;
    const char* at = text.data();
    const char* end = at + text.size();
    if (skip_blanks) {
        while (at < end && *at == ' ') ++at;
        while (end > at && end[-1] == ' ') --end;
    }
    bool negative = false;
    if (at < end && (*at == '-' || *at == '+')) negative = *at++ == '-';
    const char* const first = at;
    const char* point = nullptr;
    std::uint64_t digits = 0;
    for (; at < end; ++at) {
        const unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
        if (digit <= 9) {
            // Wraps harmlessly past 19 digits: such texts are refused below.
            digits = digits * 10 + digit;
        } else if (*at == '.' && point == nullptr) {
            point = at;
        } else {
            return false;
        }
    }
    const long count = (end - first) - (point != nullptr ? 1 : 0);
    if (count <= 0 || count > 19 || digits >= (std::uint64_t{1} << 53)) return false;
    const long power = point != nullptr ? -(end - point - 1) : -static_cast<long>(implied_decimals);
    if (power > MAX_EXACT_POWER || power < -MAX_EXACT_POWER) return false;
    const auto exact = static_cast<double>(digits);
    const double magnitude = power >= 0 ? exact * EXACT_POWERS[static_cast<std::size_t>(power)]
                                        : exact / EXACT_POWERS[static_cast<std::size_t>(-power)];
    value = negative ? -magnitude : magnitude;
    return true;
}

// Reads such a text into the nearest double, blanks skipped when `skip_blanks` is set and the
// last `implied_decimals` digits taken as decimals when there is no point. False, with `value`
// untouched, for any text outside that form or beyond those ranges: the full reading rule
// decides those.
bool read_plain_decimal(std::string_view text, bool skip_blanks, int implied_decimals,
                        double& value);

}  // namespace recordio
