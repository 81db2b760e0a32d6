// Numbers as text: the written forms of integers and reals shared by record layouts and free
// format, and the reading rules for integers and reals. Independent of the locale.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "recordio/decimal_digits.h"
#include "recordio/plain_decimal.h"

namespace recordio {

// Room enough for any text built here: a sign, 309 integer digits, a point and the decimals.
inline constexpr int MAX_DECIMALS = 100;
inline constexpr std::size_t NUMBER_TEXT_SIZE = 420;

// A number's text and whether its body begins with a "0" that a narrow field may leave out.
struct NumberText {
    char chars[NUMBER_TEXT_SIZE];
    std::size_t length = 0;
    // Index of the "0" before the point of a magnitude below 1, which a field one column too
    // narrow leaves out; -1 when there is none.
    int droppable_zero = -1;

    std::string_view view() const { return {chars, length}; }
};

// "-" for a negative value, then the decimal digits.
std::size_t integer_text(std::int32_t value, char* out);

// Fixed-point text with `decimals` digits after the point (at most MAX_DECIMALS): "0.5",
// "-1234.50", "12."; "nan", "inf" with "-" in front when the sign bit is set.
NumberText fixed_text(double value, int decimals);

// Exponent-form text with `digits` significant digits: "0.1234E+02", "-.1234E+02" is what the
// field rule makes of "-0.1234E+02" when it is one column too wide.
NumberText exponent_text(double value, int digits);

// Puts the text right-aligned into the field; a text too wide (after leaving out a droppable
// zero) fills the field with asterisks.
void place_in_field(const NumberText& text, std::span<char> field);
void place_in_field(std::string_view text, std::span<char> field);

// The same as place_in_field(fixed_text(value, decimals), field), written straight into the field.
void place_fixed(double value, int decimals, std::span<char> field);

// The same as placing integer_text(value) in the field, written straight into the field.
void place_integer(std::int32_t value, std::span<char> field);

enum class NumberStatus : std::uint8_t { ok, bad_character, out_of_range };

// The common case of parse_integer, for the fields of fixed-column records: blanks in front
// (when `skip_blanks` is set), an optional sign and one to nine digits up to the end, always
// within the 32-bit range. False, with `value` untouched, for anything else.
inline bool read_short_integer(std::string_view text, bool skip_blanks, std::int32_t& value) {
    const char* at = text.data();
    const char* const end = at + text.size();
    if (skip_blanks) {
        while (at < end && *at == ' ') ++at;
    }
    if (at == end) return false;
    const bool negative = *at == '-';
    if (negative || *at == '+') ++at;
    if (end - at < 1 || end - at > 9) return false;
    std::int32_t magnitude = 0;  // below 10^9
    for (; at < end; ++at) {
        const unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
        if (digit > 9) return false;
        magnitude = magnitude * 10 + static_cast<std::int32_t>(digit);
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

// An optional sign and digits; blanks are skipped when `skip_blanks` is set, and nothing at all
// is 0. bad_character for anything else, out_of_range outside the 32-bit range.
// parse_integer without its quick reading of short integers.
inline NumberStatus parse_integer_fully(std::string_view text, bool skip_blanks,
                                        std::int32_t& value) {
    constexpr std::uint64_t LIMIT = std::uint64_t{1} << 31;
    bool negative = false;
    bool seen_sign = false;
    bool seen_digit = false;
    std::uint64_t magnitude = 0;
    for (const char c : text) {
        if (c == ' ' && skip_blanks) continue;
        if ((c == '+' || c == '-') && !seen_sign && !seen_digit) {
            seen_sign = true;
            negative = c == '-';
        } else if (c >= '0' && c <= '9') {
            seen_digit = true;
            // Saturates just above the range, so any length of digits stays defined.
            magnitude = std::min(magnitude * 10 + static_cast<unsigned>(c - '0'), LIMIT + 1);
        } else {
            return NumberStatus::bad_character;
        }
    }
    if (seen_sign && !seen_digit) return NumberStatus::bad_character;
    if (magnitude > (negative ? LIMIT : LIMIT - 1)) return NumberStatus::out_of_range;
    value = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                     : static_cast<std::int32_t>(magnitude);
    return NumberStatus::ok;
}

// Inline, as parse_real and narrow_to_single: they serve every field of every record read.
inline NumberStatus parse_integer(std::string_view text, bool skip_blanks, std::int32_t& value) {
    if (read_short_integer(text, skip_blanks, value)) return NumberStatus::ok;
    return parse_integer_fully(text, skip_blanks, value);
}

// The real-number reading rule: sign, digits with at most one point, an exponent introduced by
// E, D, Q (either case), "+" or "-"; without a point the last `implied_decimals` digits are
// decimals; the first 20 significant digits count. Nothing at all is 0.0. out_of_range when the
// magnitude is too large for a double.
// parse_real without its quick reading of plain decimals.
NumberStatus parse_real_fully(std::string_view text, bool skip_blanks, int implied_decimals,
                              double& value);

// Inline: the quick reading serves most fields, and a call around it would cost as much again.
inline NumberStatus parse_real(std::string_view text, bool skip_blanks, int implied_decimals,
                               double& value) {
    if (read_short_decimal(text, skip_blanks, implied_decimals, value) ||
        read_plain_decimal(text, skip_blanks, implied_decimals, value)) {
        return NumberStatus::ok;
    }
    return parse_real_fully(text, skip_blanks, implied_decimals, value);
}

// The nearest single-precision value of a double read by parse_real; out_of_range when its
// magnitude passes the largest single-precision value.
inline NumberStatus narrow_to_single(double value, float& single) {
    if (std::fabs(value) > static_cast<double>(FLT_MAX)) return NumberStatus::out_of_range;
    single = static_cast<float>(value);
    return NumberStatus::ok;
}

}  // namespace recordio
