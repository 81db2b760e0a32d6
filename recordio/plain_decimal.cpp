#include "recordio/plain_decimal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "recordio/byte_words.h"
#include "recordio/exact_scaling.h"

namespace recordio {

namespace {

using plain_decimal_detail::EXACT_POWERS;
using plain_decimal_detail::MAX_EXACT_POWER;
constexpr int SIGNIFICANT_DIGITS_READ = 20;
// Digits standing behind the point or left out before it, far past any power handled here.
constexpr int MAX_POSITIONS = 64;
constexpr std::uint64_t EXACT_LIMIT = std::uint64_t{1} << 53;
constexpr int GUARDED_BITS = 54;  // a double's 53 bits and one more that decides the rounding

// The text as sign, digit integer and power of ten.
struct PlainParts {
    bool negative = false;
    std::uint64_t leading = 0;  // the first 19 significant digits: always within 64 bits
    int twentieth = 0;          // the 20th significant digit, when there is one
    int significant = 0;        // digits counted from the first one that is not 0
    int power = 0;
    bool any_digit = false;
    bool has_point = false;

    Uint128 digits() const {
        if (significant < SIGNIFICANT_DIGITS_READ) return leading;
        return Uint128{leading} * 10 + static_cast<unsigned>(twentieth);
    }
};

void take_digit(char c, PlainParts& parts) {
    parts.any_digit = true;
    const auto digit = static_cast<unsigned>(c - '0');
    if (parts.significant == 0 && digit == 0) {
        if (parts.has_point) --parts.power;  // a leading zero behind the point
        return;
    }
    if (parts.significant < SIGNIFICANT_DIGITS_READ) {
        if (++parts.significant < SIGNIFICANT_DIGITS_READ) {
            parts.leading = parts.leading * 10 + digit;
        } else {
            parts.twentieth = static_cast<int>(digit);
        }
        if (parts.has_point) --parts.power;
    } else if (!parts.has_point) {
        ++parts.power;  // a digit left out before the point
    }
}

bool split_plain(std::string_view text, bool skip_blanks, PlainParts& parts) {
    bool started = false;  // a sign, digit or point was seen
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            started = true;
            take_digit(c, parts);
            if (parts.power > MAX_POSITIONS || parts.power < -MAX_POSITIONS) return false;
        } else if (c == '.' && !parts.has_point) {
            started = parts.has_point = true;
        } else if ((c == '+' || c == '-') && !started) {
            started = true;
            parts.negative = c == '-';
        } else if (!(c == ' ' && skip_blanks)) {
            return false;
        }
    }
    return parts.any_digit;
}

// The nearest double (ties to even) of (whole + a nonzero fraction when `inexact`) * 2^twos.
// `whole` has at least GUARDED_BITS bits unless `inexact` is false.
double round_to_double(Uint128 whole, bool inexact, int twos) {
    const int excess = bit_length(whole) - GUARDED_BITS;
    if (excess < 0 && !inexact) return std::ldexp(static_cast<double>(whole), twos);  // exact
    if (excess > 0) {
        inexact = inexact || (whole & ((Uint128{1} << excess) - 1)) != 0;
        whole >>= excess;
        twos += excess;
    }
    auto kept = static_cast<std::uint64_t>(whole >> 1);
    const bool guard = (whole & 1) != 0;
    if (guard && (inexact || (kept & 1) != 0)) ++kept;
    return std::ldexp(static_cast<double>(kept), twos + 1);
}

// D * 10^power for D of up to 20 digits and power from -27 to 27; false when a product would not
// fit 128 bits.
bool scaled_to_double(Uint128 digits, int power, double& magnitude) {
    if (power >= 0) {
        const Uint128 five = power_of_five(power);
        if (bit_length(digits) + bit_length(five) > 128) return false;
        magnitude = round_to_double(digits * five, false, power);
        return true;
    }
    // D / 5^u / 2^u: the quotient is taken with GUARDED_BITS or one more bits.
    const int u = -power;
    const Uint128 five = power_of_five(u);
    const int shift = GUARDED_BITS - bit_length(digits) + bit_length(five);
    // One division; the remainder follows from the quotient.
    const Uint128 numerator = shift >= 0 ? digits << shift : digits;
    const Uint128 quotient = numerator / five;
    const bool inexact = numerator - quotient * five != 0;
    if (shift >= 0) {
        magnitude = round_to_double(quotient, inexact, -u - shift);
        return true;
    }
    const Uint128 dropped = quotient & ((Uint128{1} << -shift) - 1);
    magnitude = round_to_double(quotient >> -shift, inexact || dropped != 0, -u - shift);
    return true;
}

bool to_magnitude(Uint128 digits, int power, double& magnitude) {
    if (digits < EXACT_LIMIT && power <= MAX_EXACT_POWER && power >= -MAX_EXACT_POWER) {
        const auto exact = static_cast<double>(static_cast<std::uint64_t>(digits));
        magnitude = power >= 0 ? exact * EXACT_POWERS[static_cast<std::size_t>(power)]
                               : exact / EXACT_POWERS[static_cast<std::size_t>(-power)];
        return true;
    }
    if (power > MAX_POWER_OF_FIVE || power < -MAX_POWER_OF_FIVE) return false;
    return scaled_to_double(digits, power, magnitude);
}

// The common shape in one pass without per-character bookkeeping: blanks, a sign, digits, a
// point and digits, blanks, with at most 19 digits in all (leading zeros included). False for
// anything else.
bool split_compact(std::string_view text, bool skip_blanks, PlainParts& parts) {
    const char* at = text.data();
    const char* const end = at + text.size();
    const auto skip = [&] {
        if (!skip_blanks) return;
        for (; end - at >= 8; at += 8) {
            const int blanks = first_flagged_byte(~bytes_equal(load_word(at), ' ') & BYTE_HIGHS);
            if (blanks < 8) {
                at += blanks;
                return;
            }
        }
        while (at < end && *at == ' ') ++at;
    };
    const auto digits = [&] {
        const char* const from = at;
        for (; at < end && *at >= '0' && *at <= '9'; ++at) {
            // Wraps around harmlessly past 19 digits: such texts are refused below.
            parts.leading = parts.leading * 10 + static_cast<unsigned>(*at - '0');
        }
        return static_cast<long>(at - from);
    };
    skip();
    if (at < end && (*at == '+' || *at == '-')) parts.negative = *at++ == '-';
    long count = digits();
    if (at < end && *at == '.') {
        ++at;
        parts.has_point = true;
        const long decimals = digits();
        count += decimals;
        parts.power = -static_cast<int>(std::min<long>(decimals, MAX_POSITIONS + 1));
    }
    skip();
    return at == end && count > 0 && count < SIGNIFICANT_DIGITS_READ;
}

}  // namespace

bool read_plain_decimal(std::string_view text, bool skip_blanks, int implied_decimals,
                        double& value) {
    PlainParts parts;
    if (!split_compact(text, skip_blanks, parts)) {
        parts = PlainParts{};
        if (!split_plain(text, skip_blanks, parts)) return false;
    }
    const Uint128 digits = parts.digits();
    if (digits == 0) {
        value = parts.negative ? -0.0 : 0.0;
        return true;
    }
    if (!parts.has_point) {
        if (implied_decimals > MAX_POSITIONS || implied_decimals < -MAX_POSITIONS) return false;
        parts.power -= implied_decimals;
    }
    double magnitude = 0.0;
    if (!to_magnitude(digits, parts.power, magnitude)) return false;
    value = parts.negative ? -magnitude : magnitude;
    return true;
}

}  // namespace recordio
