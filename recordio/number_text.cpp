/*
 * Turns numbers into text and into right-aligned fields of fixed width, and reads real numbers
 * back from text. fixed_text and exponent_text build a NumberText through TextBuilder and mark
 * where a zero before the point stands. The NumberText overload of place_in_field uses that mark
 * to drop the zero when the text is exactly one column too wide. place_fixed and place_integer
 * first try short routes for common shapes, then fall back to general ones; a text that still does
 * not fit turns the field into asterisks. For reading, split_real scans the text once into sign,
 * kept digits and exponents, and parse_real_fully rebuilds them as "digits e exponent" for
 * std::from_chars.
 */
#include "recordio/number_text.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "recordio/fixed_integer_text.h"
#include "recordio/integer_digits.h"
#include "recordio/short_field_text.h"

namespace recordio {

namespace {

// Appends to a NumberText without checking room; length counts the characters put so far.
class TextBuilder {
  public:
    explicit TextBuilder(NumberText& text) : text_(text) {}
    void put(char c) { text_.chars[text_.length++] = c; }
    void put(std::string_view s) {
        std::memcpy(text_.chars + text_.length, s.data(), s.size());
        text_.length += s.size();
    }
    void zeros(long n) {
        for (long i = 0; i < n; ++i) put('0');
    }
    // Records the position of the character just put, so place_in_field knows which zero it may
    // drop.
    void mark_zero() { text_.droppable_zero = static_cast<int>(text_.length) - 1; }

  private:
    NumberText& text_;
};

// Writes the sign, and "nan" or "inf" for a special value; false when that finished the text.
bool start_text(const DecimalDigits& r, TextBuilder& out) {
    // The sign comes before a special value too, so negative infinity reads "-inf".
    if (r.negative) out.put('-');
    if (r.special == DecimalDigits::Special::none) return true;
    out.put(r.special == DecimalDigits::Special::nan ? "nan" : "inf");
    return false;
}

void put_zero_point(TextBuilder& out) {
    out.put('0');
    out.mark_zero();
    out.put('.');
}

bool is_zero(const DecimalDigits& r) {
    return r.count == 1 && r.digits[0] == '0';
}

std::uint64_t magnitude_of(std::int32_t value) {
    // Widens to 64 bits before taking abs, because the magnitude of INT32_MIN, 2147483648, does
    // not fit in 32 bits.
    return static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(value)));
}

// Blanks from `from` up to `to`, in overlapping word stores for the short runs fields leave
// rather than a call to memset.
void fill_blanks(char* from, char* to) {
    static constexpr char blanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    const auto n = static_cast<std::size_t>(to - from);
    // For 8 to 16 blanks, two 8-byte stores, one from each end, overlap in the middle: 11 blanks
    // write bytes 0–7 and then 3–10.
    if (n > 16) {
        std::memset(from, ' ', n);
    } else if (n >= 8) {
        std::memcpy(from, blanks, 8);
        std::memcpy(to - 8, blanks, 8);
    } else if (n >= 4) {
        std::memcpy(from, blanks, 4);
        std::memcpy(to - 4, blanks, 4);
    } else {
        // Below 4 blanks each byte is set on its own; n of 0 writes nothing.
        if (n > 0) from[0] = ' ';
        if (n > 1) from[1] = ' ';
        if (n > 2) from[2] = ' ';
    }
}

void fill_asterisks(std::span<char> field) {
    for (char& c : field) c = '*';
}

}  // namespace

std::size_t integer_text(std::int32_t value, char* out) {
    // -42 gives "-42" and a returned length of 3: the sign counts as one character, followed by
    // the digits of the magnitude.
    const bool negative = value < 0;
    if (negative) *out++ = '-';
    return (negative ? 1 : 0) +
           static_cast<std::size_t>(write_decimal_digits(magnitude_of(value), out));
}

NumberText fixed_text(double value, int decimals) {
    // A negative count of decimals acts as 0, and a count above MAX_DECIMALS acts as MAX_DECIMALS.
    decimals = std::clamp(decimals, 0, MAX_DECIMALS);
    NumberText text;
    TextBuilder out(text);
    std::uint64_t rounded = 0;
    // When the value, scaled and rounded, fits a 64-bit integer, the shape-based writer produces
    // the text; droppable_zero is 1 when a minus sign precedes the zero, else 0.
    if (rounded_fixed_integer(value, decimals, rounded)) {
        const FixedShape shape = fixed_shape(rounded, decimals, std::signbit(value));
        write_fixed(shape, false, text.chars);
        text.length = shape.length();
        if (shape.zero_before_point) text.droppable_zero = shape.minus ? 1 : 0;
        return text;
    }
    // Otherwise the text is built from the digits with value = 0.digits × 10^e, laid out around
    // the point according to e.
    const DecimalDigits r = to_decimal_digits(value, DigitMode::after_point, decimals);
    if (!start_text(r, out)) return text;
    const std::string_view digits = r.text();
    const long e = r.exponent;
    if (is_zero(r)) {
        put_zero_point(out);
        out.zeros(decimals);
    } else if (e <= 0) {
        put_zero_point(out);
        out.zeros(-e);
        out.put(digits);
        out.zeros(decimals - (-e + static_cast<long>(digits.size())));
    } else if (static_cast<long>(digits.size()) >= e) {
        out.put(digits.substr(0, static_cast<std::size_t>(e)));
        out.put('.');
        out.put(digits.substr(static_cast<std::size_t>(e)));
        out.zeros(decimals - (static_cast<long>(digits.size()) - e));
    } else {
        out.put(digits);
        out.zeros(e - static_cast<long>(digits.size()));
        out.put('.');
        out.zeros(decimals);
    }
    return text;
}

NumberText exponent_text(double value, int digits) {
    digits = std::clamp(digits, 0, MAX_DECIMALS);
    const DecimalDigits r = to_decimal_digits(value, DigitMode::significant, digits);
    NumberText text;
    TextBuilder out(text);
    if (!start_text(r, out)) return text;
    // The text takes the form 0.ddd with its leading zero marked droppable; the digits are padded
    // with zeros when fewer come back than asked for.
    put_zero_point(out);
    out.put(r.text());
    out.zeros(digits - r.count);
    out.put('E');
    out.put(r.exponent < 0 ? '-' : '+');
    const int magnitude = std::abs(r.exponent);
    // The exponent keeps at least two digits: 5 gives "E+05" and 123 gives "E+123".
    if (magnitude < 10) out.put('0');
    char exp_digits[12];
    out.put(std::string_view(exp_digits, integer_text(magnitude, exp_digits)));
    return text;
}

void place_in_field(std::string_view text, std::span<char> field) {
    // A text wider than the field turns the whole field into asterisks. Otherwise the text is
    // right-aligned, with blanks to its left.
    if (text.size() > field.size()) {
        fill_asterisks(field);
        return;
    }
    char* const start = field.data() + (field.size() - text.size());
    fill_blanks(field.data(), start);
    std::copy(text.begin(), text.end(), start);
}

namespace {

// place_fixed for every shape its short route leaves: wider texts, wider fields, and the values
// that take the whole text. Out of line, so that its large frame stays off the short route.
[[gnu::noinline]] void place_fixed_generally(double value, int decimals, std::span<char> field) {
    std::uint64_t rounded = 0;
    // A value that fails the integer route goes through fixed_text and the NumberText overload of
    // place_in_field, which can still drop a leading zero.
    if (!rounded_fixed_integer(value, decimals, rounded)) {
        place_in_field(fixed_text(value, decimals), field);
        return;
    }
    const FixedShape shape = fixed_shape(rounded, decimals, std::signbit(value));
    const std::size_t length = shape.length();
    if (length <= field.size()) {
        char* const start = field.data() + (field.size() - length);
        fill_blanks(field.data(), start);
        write_fixed(shape, false, start);
    } else if (shape.zero_before_point && length - 1 == field.size()) {
        write_fixed(shape, true, field.data());
    } else {
        fill_asterisks(field);
    }
}

}  // namespace

void place_fixed(double value, int decimals, std::span<char> field) {
    decimals = std::clamp(decimals, 0, MAX_DECIMALS);
    std::uint64_t rounded = 0;
    // Decimals are clamped before either route, so both see the same count. The short route
    // returns false when it cannot place the shape.
    if (rounded_fixed_integer(value, decimals, rounded) &&
        place_short_fixed(fixed_shape(rounded, decimals, std::signbit(value)), field)) {
        return;
    }
    place_fixed_generally(value, decimals, field);
}

void place_integer(std::int32_t value, std::span<char> field) {
    const bool minus = value < 0;
    const std::uint64_t magnitude = magnitude_of(value);
    const int count = decimal_digit_count(magnitude);
    // What the short route leaves is right-aligned as a sign and digits, or becomes asterisks when
    // it is too long: -123 in 3 columns.
    if (place_short_integer(magnitude, count, minus, field)) return;
    const auto length = static_cast<std::size_t>(count + (minus ? 1 : 0));
    if (length > field.size()) {
        fill_asterisks(field);
        return;
    }
    char* at = field.data() + (field.size() - length);
    fill_blanks(field.data(), at);
    if (minus) *at++ = '-';
    write_decimal_digits(magnitude, count, at);
}

void place_in_field(const NumberText& text, std::span<char> field) {
    // A text that fits, or one with no droppable zero (a negative mark), is placed as it stands.
    if (text.length <= field.size() || text.droppable_zero < 0) {
        place_in_field(text.view(), field);
        return;
    }
    if (text.length - 1 > field.size()) {
        fill_asterisks(field);
        return;
    }
    // Exactly one column too wide: the text without its leading zero fills the field.
    const auto zero = static_cast<std::size_t>(text.droppable_zero);
    // Copies the characters before the zero (a minus or nothing), then the rest after it: "-0.5"
    // in 3 columns becomes "-.5".
    std::copy_n(text.chars, zero, field.begin());
    std::copy(text.chars + zero + 1, text.chars + text.length,
              field.begin() + static_cast<std::ptrdiff_t>(zero));
}

namespace {

// Only the first 20 significant digits are kept; any later digits before the point only raise
// point_exponent.
constexpr int SIGNIFICANT_DIGITS_READ = 20;
// Exponents are held within this bound; any value beyond it overflows or underflows a double.
constexpr std::int64_t EXPONENT_BOUND = 1'000'000;

// The parts of a real number's text, gathered in one pass.
struct RealParts {
    bool negative = false;
    char digits[SIGNIFICANT_DIGITS_READ];
    int count = 0;                    // significant digits kept
    bool any_digit = false;           // a digit of the number, zeros included
    std::int64_t point_exponent = 0;  // value = 0.digits * 10^point_exponent (before exponent)
    bool has_point = false;
    std::int64_t exponent = 0;
};

NumberStatus split_real(std::string_view text, bool skip_blanks, RealParts& parts) {
    enum class Stage { start, mantissa, exponent_sign, exponent_digits_unsigned, exponent_digits };
    Stage stage = Stage::start;
    bool exponent_negative = false;
    bool exponent_digit = false;
    bool in_exponent = false;
    for (const char c : text) {
        // With skip_blanks, a blank anywhere is ignored, so "1 2" reads as 12.
        if (c == ' ' && skip_blanks) continue;
        const bool digit = c >= '0' && c <= '9';
        switch (stage) {
            case Stage::start:
                stage = Stage::mantissa;
                if (c == '+' || c == '-') {
                    parts.negative = c == '-';
                    continue;
                }
                [[fallthrough]];
            case Stage::mantissa:
                if (digit) {
                    parts.any_digit = true;
                    // Leading zeros are not kept, and after the point each one lowers
                    // point_exponent: "0.005" gives digits "5" with point_exponent -2.
                    if (parts.count == 0 && c == '0') {
                        if (parts.has_point) --parts.point_exponent;
                    } else {
                        if (parts.count < SIGNIFICANT_DIGITS_READ) parts.digits[parts.count++] = c;
                        // Each kept digit before the point raises point_exponent: "120" gives
                        // digits "120" with point_exponent 3, that is 0.120 × 10^3.
                        if (!parts.has_point) ++parts.point_exponent;
                    }
                    // The clamp means a very long run of digits cannot overflow the count; the
                    // bound lies far past any double.
                    parts.point_exponent =
                        std::clamp(parts.point_exponent, -EXPONENT_BOUND, EXPONENT_BOUND);
                } else if (c == '.' && !parts.has_point) {
                    parts.has_point = true;
                } else if (std::strchr("EeDdQq", c) != nullptr && c != '\0') {
                    stage = Stage::exponent_sign;
                    in_exponent = true;
                } else if (c == '+') {
                    stage = Stage::exponent_sign;
                    in_exponent = true;
                } else if (c == '-') {
                    stage = Stage::exponent_digits_unsigned;
                    in_exponent = true;
                    exponent_negative = true;
                } else {
                    return NumberStatus::bad_character;
                }
                break;
            case Stage::exponent_sign:
                stage = Stage::exponent_digits;
                if (c == '+' || c == '-') {
                    exponent_negative = c == '-';
                    continue;
                }
                [[fallthrough]];
            case Stage::exponent_digits_unsigned:
            case Stage::exponent_digits:
                if (!digit) return NumberStatus::bad_character;
                exponent_digit = true;
                // Exponent digits saturate at EXPONENT_BOUND instead of overflowing.
                parts.exponent = std::min(parts.exponent * 10 + (c - '0'), EXPONENT_BOUND);
                break;
        }
    }
    // A sign or point with no digit is bad. An empty or all-blank text never leaves start and
    // reads as zero.
    if (!parts.any_digit && stage != Stage::start) return NumberStatus::bad_character;
    // An exponent mark or sign with no digit after it, as in "1E" or "1-", is bad.
    if (in_exponent && !exponent_digit) return NumberStatus::bad_character;
    if (exponent_negative) parts.exponent = -parts.exponent;
    return NumberStatus::ok;
}

}  // namespace

NumberStatus parse_real_fully(std::string_view text, bool skip_blanks, int implied_decimals,
                              double& value) {
    RealParts parts;
    const NumberStatus status = split_real(text, skip_blanks, parts);
    if (status != NumberStatus::ok) return status;
    // A text of only zeros, or of nothing, gives a signed zero, so "-0" stays negative.
    if (parts.count == 0) {  // blank, or zeros only
        value = parts.negative ? -0.0 : 0.0;
        return NumberStatus::ok;
    }
    std::int64_t exponent = parts.point_exponent + parts.exponent;
    // Without a point, implied_decimals moves the point left: "12345" with 2 gives exponent 5 − 2
    // = 3, that is 123.45.
    if (!parts.has_point) exponent -= implied_decimals;
    // 0.digits * 10^exponent lies in [10^(exponent-1), 10^exponent).
    if (exponent > 400) return NumberStatus::out_of_range;
    double magnitude = 0.0;
    if (exponent >= -400) {
        char buf[SIGNIFICANT_DIGITS_READ + 16];
        std::memcpy(buf, parts.digits, static_cast<std::size_t>(parts.count));
        char* end = buf + parts.count;
        *end++ = 'e';
        // Rebuilds the number as "digits e (exponent − count)": digits "12345" with exponent 3
        // give "12345e-2".
        end = std::to_chars(end, buf + sizeof buf, exponent - parts.count).ptr;
        const auto result = std::from_chars(buf, end, magnitude);
        // from_chars reports overflow and underflow alike as out of range and leaves the value
        // unset. A positive exponent means overflow; underflow becomes 0.
        if (result.ec == std::errc::result_out_of_range) {
            if (exponent > 0) return NumberStatus::out_of_range;
            magnitude = 0.0;
        }
        if (std::isinf(magnitude)) return NumberStatus::out_of_range;
    }
    value = parts.negative ? -magnitude : magnitude;
    return NumberStatus::ok;
}

}  // namespace recordio
