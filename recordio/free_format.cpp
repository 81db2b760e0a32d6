#include "recordio/free_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "recordio/field_store.h"
#include "recordio/number_text.h"

namespace recordio {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_true_false(char c) {
    return c == 'T' || c == 't' || c == 'F' || c == 'f';
}
bool ends_value(char c) {
    return is_blank(c) || c == ',' || c == '/' || c == ')';
}

// The line being read and the position in it.
class FreeInput {
  public:
    FreeInput(SequentialFile& source, bool end_branch) : source_(source), end_branch_(end_branch) {}

    // False at the end of input when the caller has an end branch; IO-09 without one.
    bool next_line() {
        if (!read_line(source_, line_)) {
            if (!end_branch_) report_file_condition(source_, "end of file");
            return false;
        }
        at_ = 0;
        return true;
    }
    void skip_blanks() {
        while (at_ < line_.size() && is_blank(line_[at_])) ++at_;
    }
    bool at_line_end() const { return at_ >= line_.size(); }
    char peek(std::size_t ahead = 0) const {
        return at_ + ahead < line_.size() ? line_[at_ + ahead] : '\0';
    }

    // A whole number directly followed by "*": the count, with the position behind the "*".
    // 0 when there is none.
    std::int64_t repeat_count() {
        std::size_t end = at_;
        if (end < line_.size() && (line_[end] == '+' || line_[end] == '-')) ++end;
        const std::size_t digits_from = end;
        while (end < line_.size() && is_digit(line_[end])) ++end;
        if (end == digits_from || end >= line_.size() || line_[end] != '*') return 0;
        std::int32_t count = 0;
        const FieldVariable count_variable(count);
        store_integer(line_.substr(at_, end - at_), false, count_variable,
                      IoError::wrong_value_kind);
        if (count < 1) fail_with(IoError::bad_character);
        at_ = end + 1;
        return count;
    }

    std::string_view take_value() {
        const std::size_t from = at_;
        while (at_ < line_.size() && !ends_value(line_[at_])) ++at_;
        const std::string_view value = line_.substr(from, at_ - from);
        skip_blanks();
        if (peek() == ',') ++at_;
        return value;
    }
    void advance() { ++at_; }

  private:
    SequentialFile& source_;
    bool end_branch_;
    std::string_view line_;
    std::size_t at_ = 0;
};

void store_value(std::string_view text, const FieldVariable& variable) {
    if (variable.kind == FieldVariable::Kind::integer) {
        store_integer(text, false, variable, IoError::wrong_value_kind);
    } else {
        store_real(text, false, 0, variable, IoError::wrong_value_kind);
    }
}

// Free-format text of a real with `decimals` digits after the point: the fixed form for zero,
// subnormal values and magnitudes from 2^-11 up to 10^6, the exponent form with three exponent
// digits and `letter` otherwise.
NumberText real_text(double x, int decimals, char letter) {
    const double magnitude = std::fabs(x);
    const bool fixed = std::isnan(x) || std::isinf(x) || x == 0.0 ||
                       std::fpclassify(x) == FP_SUBNORMAL ||
                       (magnitude >= 0.00048828125 && magnitude < 1000000.0);
    if (fixed) return fixed_text(x, decimals);
    const DecimalDigits r = to_decimal_digits(x, DigitMode::significant, decimals + 1);
    NumberText text;
    char* out = text.chars;
    if (r.negative) *out++ = '-';
    *out++ = r.digits[0];
    *out++ = '.';
    for (int i = 1; i <= decimals; ++i) *out++ = i < r.count ? r.digits[i] : '0';
    *out++ = letter;
    const int shown = r.exponent - 1;
    *out++ = shown < 0 ? '-' : '+';
    const int e = std::abs(shown);
    *out++ = static_cast<char>('0' + e / 100);
    *out++ = static_cast<char>('0' + e / 10 % 10);
    *out++ = static_cast<char>('0' + e % 10);
    text.length = static_cast<std::size_t>(out - text.chars);
    return text;
}

// The text of one value and the width of its field; built in place, never copied.
NumberText free_text(const FieldValue& value, std::size_t& width) {
    switch (value.kind) {
        case FieldValue::Kind::integer:
            break;
        case FieldValue::Kind::single:
            width = 16;
            return real_text(static_cast<double>(value.single), 7, 'E');
        case FieldValue::Kind::real:
            width = 25;
            return real_text(value.real, 16, 'D');
        case FieldValue::Kind::text:
            fail_with(IoError::wrong_field_kind);
    }
    width = 12;
    NumberText text;
    text.length = integer_text(value.integer, text.chars);
    return text;
}

}  // namespace

bool read_free_format(SequentialFile& source, std::initializer_list<FieldVariable> variables,
                      bool end_branch) {
    return read_free_format(
        source, std::span<const FieldVariable>(variables.begin(), variables.size()), end_branch);
}

void write_free_format(SequentialFile& destination, std::initializer_list<FieldValue> values) {
    write_free_format(destination, std::span<const FieldValue>(values.begin(), values.size()));
}

bool read_free_format(SequentialFile& source, std::span<const FieldVariable> variables,
                      bool end_branch) {
    FreeInput input(source, end_branch);
    if (!input.next_line()) return true;
    const std::size_t total = variables.size();
    std::size_t next = 0;
    while (next < total) {
        while (input.at_line_end()) {
            if (!input.next_line()) return true;
            input.skip_blanks();
        }
        input.skip_blanks();
        const std::int64_t count = input.repeat_count();
        const bool repeated = count > 0;
        // The variables this item serves: a repeat count larger than those left fills them.
        const std::size_t served =
            repeated ? static_cast<std::size_t>(std::min<std::int64_t>(count, total - next)) : 1;
        if (input.at_line_end()) {
            if (repeated) next += served;  // a repeated null at the end of the line
            continue;
        }
        const char c = input.peek();
        if (c == '/') return false;
        if (c == ',' || (repeated && is_blank(c))) {
            input.advance();
            next += served;
            continue;
        }
        if (c == '+' || c == '-' || is_digit(c) || (c == '.' && !is_true_false(input.peek(1)))) {
            const std::string_view value = input.take_value();
            for (std::size_t i = 0; i < served; ++i) store_value(value, variables[next++]);
            continue;
        }
        if (c == '\'' || c == '(' || is_true_false(c) || c == '.') {
            fail_with(IoError::wrong_value_kind);
        }
        fail_with(IoError::bad_character);
    }
    return false;
}

void write_free_format(SequentialFile& destination, std::span<const FieldValue> values) {
    const std::span<char> line = line_scratch(destination);
    std::size_t column = 0;
    for (const FieldValue& value : values) {
        std::size_t width = 0;
        const NumberText text = free_text(value, width);
        if (width > line.size()) fail_with(IoError::record_too_long);
        if (column + width > line.size()) {
            write_line(destination, std::string_view(line.data(), column));
            column = 0;
        }
        place_in_field(text.view(), line.subspan(column, width));
        column += width;
    }
    write_line(destination, std::string_view(line.data(), column));
}

}  // namespace recordio
