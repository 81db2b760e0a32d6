#include "viewer/plot_record.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "viewer/metafile.h"

namespace viewer {

namespace {

constexpr int FIELD_COUNT = 4;
constexpr int SIGNIFICANT_DIGITS = 20;            // later digits count as zeros
constexpr std::int64_t EXPONENT_LIMIT = 1000000;  // saturates absurd exponents
constexpr std::int64_t INT32_LOW = -2147483648LL;
constexpr std::int64_t INT32_HIGH = 2147483647LL;

constexpr bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool ends_value(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '/' || c == ')';
}
constexpr bool is_true_false(char c) {
    return c == 'T' || c == 'F' || c == 't' || c == 'f';
}

const char* skip_blanks(const char* p, const char* end) {
    while (p != end && is_blank(*p)) ++p;
    return p;
}

// Optional sign and digits only; false when that is not the form or the value passes 32 bits.
// `whole_form` tells the two failures apart.
bool read_integer(std::string_view text, std::int32_t& value, bool& whole_form) {
    const char* p = text.data();
    const char* end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) ++p;
    whole_form = p != end;
    std::int64_t magnitude = 0;
    for (; p != end; ++p) {
        if (!is_digit(*p)) {
            whole_form = false;
            return false;
        }
        if (magnitude <= INT32_HIGH + 1) magnitude = magnitude * 10 + (*p - '0');
    }
    if (!whole_form) return false;
    const std::int64_t signed_value = negative ? -magnitude : magnitude;
    if (signed_value < INT32_LOW || signed_value > INT32_HIGH) return false;
    value = static_cast<std::int32_t>(signed_value);
    return true;
}

// Digits with at most one point, then an optional exponent: E, D or Q (either case) and an
// optionally signed integer, "+" and an optionally signed integer, or "-" and an unsigned one.
// The nearest double to the decimal value, truncated toward zero, must fit 32 bits.
bool read_real(std::string_view text, std::int32_t& value) {
    const char* p = text.data();
    const char* end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) ++p;

    char significant[SIGNIFICANT_DIGITS];
    int kept = 0;
    std::int64_t order = 0;  // the value is 0.<significant> times 10 to this power
    bool any_digit = false;
    bool point = false;
    for (; p != end; ++p) {
        if (*p == '.' && !point) {
            point = true;
            continue;
        }
        if (!is_digit(*p)) break;
        any_digit = true;
        const bool leading_zero = kept == 0 && *p == '0';
        if (!point && !leading_zero) ++order;
        if (point && leading_zero) --order;
        if (!leading_zero && kept < SIGNIFICANT_DIGITS) significant[kept++] = *p;
    }
    if (!any_digit) return false;

    std::int64_t exponent = 0;
    if (p != end) {
        const char marker = *p++;
        bool exponent_negative = false;
        if (marker == '-') {
            exponent_negative = true;
        } else if (marker == '+' || marker == 'E' || marker == 'e' || marker == 'D' ||
                   marker == 'd' || marker == 'Q' || marker == 'q') {
            if (p != end && (*p == '-' || *p == '+')) exponent_negative = *p++ == '-';
        } else {
            return false;
        }
        if (p == end) return false;
        for (; p != end; ++p) {
            if (!is_digit(*p)) return false;
            if (exponent < EXPONENT_LIMIT) exponent = exponent * 10 + (*p - '0');
        }
        if (exponent_negative) exponent = -exponent;
    }

    if (kept == 0) {  // all digits zero
        value = 0;
        return true;
    }
    order += exponent;
    // Below 0.1 in magnitude the value truncates to 0; from 0.1 up to 1 the nearest double
    // decides, since twenty nines after the point read as 1.0.
    if (order < 0) {
        value = 0;
        return true;
    }
    if (order > 10) return false;  // 10 to the power 10 or more

    char number[SIGNIFICANT_DIGITS + 8];
    int length = 0;
    number[length++] = '.';
    for (int i = 0; i < kept; ++i) number[length++] = significant[i];
    number[length++] = 'e';
    number[length++] = static_cast<char>('0' + order / 10);
    number[length++] = static_cast<char>('0' + order % 10);
    double magnitude = 0.0;
    std::from_chars(number, number + length, magnitude);
    const double truncated = std::trunc(negative ? -magnitude : magnitude);
    if (truncated < static_cast<double>(INT32_LOW) || truncated > static_cast<double>(INT32_HIGH))
        return false;
    value = static_cast<std::int32_t>(truncated);
    return true;
}

}  // namespace

bool read_plot_value(std::string_view text, std::int32_t& value) {
    bool whole_form = false;
    if (read_integer(text, value, whole_form)) return true;
    return !whole_form && read_real(text, value);
}

ReadOutcome read_plot_record(Metafile& file, PlotRecord& record) {
    std::string_view line;
    const auto ended = [&file] {
        return file.failed() ? ReadOutcome::read_error : ReadOutcome::end_of_file;
    };
    if (!file.next_line(line)) return ended();
    std::int32_t fields[FIELD_COUNT] = {record.x, record.y, record.pen, record.code};
    const char* p = line.data();
    const char* end = p + line.size();
    int next = 0;
    while (next < FIELD_COUNT) {
        p = skip_blanks(p, end);
        if (p == end) {  // the record runs on over the next line; empty lines pass
            if (!file.next_line(line)) return ended();
            p = line.data();
            end = p + line.size();
            continue;
        }

        // A repeat count r: a whole number written directly before "*".
        std::int64_t repeat = 1;
        bool has_repeat = false;
        {
            const char* q = p;
            if (*q == '+' || *q == '-') ++q;
            const char* digits = q;
            std::int64_t count = 0;
            while (q != end && is_digit(*q)) {
                if (count <= INT32_HIGH) count = count * 10 + (*q - '0');
                ++q;
            }
            if (q != digits && q != end && *q == '*') {
                // A count below 1, or beyond the 32-bit range, cannot be read.
                if (*p == '-' || count < 1 || count > INT32_HIGH) return ReadOutcome::read_error;
                repeat = count;
                has_repeat = true;
                p = q + 1;
            }
        }
        if (p == end) {
            if (has_repeat) next += static_cast<int>(std::min<std::int64_t>(repeat, FIELD_COUNT));
            continue;
        }

        const char c = *p;
        if (c == '/') break;
        if (c == ',' || (has_repeat && is_blank(c))) {  // a null keeps r fields
            next += static_cast<int>(std::min<std::int64_t>(repeat, FIELD_COUNT));
            ++p;
            continue;
        }
        const bool number = c == '+' || c == '-' || is_digit(c) ||
                            (c == '.' && !(p + 1 != end && is_true_false(p[1])));
        if (!number) return ReadOutcome::read_error;
        const char* value_end = p;
        while (value_end != end && !ends_value(*value_end)) ++value_end;
        std::int32_t value = 0;
        if (!read_plot_value(std::string_view(p, static_cast<std::size_t>(value_end - p)), value))
            return ReadOutcome::read_error;
        for (std::int64_t i = 0; i < repeat && next < FIELD_COUNT; ++i) fields[next++] = value;
        p = skip_blanks(value_end, end);
        if (p != end && *p == ',') ++p;
    }
    record = PlotRecord{fields[0], fields[1], fields[2], fields[3]};
    return ReadOutcome::record;
}

}  // namespace viewer
