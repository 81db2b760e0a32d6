/*
 * Reads free-format values, separated by blanks or commas, into typed variables, and writes values
 * into fixed-width fields. read_free_format wraps the file in FileLines, and read_free_values
 * walks its lines through a FreeInput cursor, handling repeat counts, nulls and the closing slash.
 * store_value converts each text by its variable's kind. Failures come back as a FreeRead, which
 * read_free_format turns into a run error. write_free_format packs the texts into columns and
 * begins a new line when the next field does not fit.
 */
#include "recordio/free_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "recordio/field_store.h"
#include "recordio/number_text.h"
#include "recordio/run_error.h"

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
// The slash and the closing parenthesis are left unread, so the caller still sees them.
bool ends_value(char c) {
    return is_blank(c) || c == ',' || c == '/' || c == ')';
}

// The line being read and the position in it.
class FreeInput {
  public:
    explicit FreeInput(LineSource& source) : source_(source) {}

    // False at the end of the input.
    bool next_line() {
        if (!source_.next_line(line_)) return false;
        at_ = 0;
        return true;
    }
    void skip_blanks() {
        while (at_ < line_.size() && is_blank(line_[at_])) ++at_;
    }
    bool at_line_end() const { return at_ >= line_.size(); }
    char peek(std::size_t ahead = 0) const {
        // Past the line end it gives '\0', which passes no separator or digit test, so callers
        // need no bounds check.
        return at_ + ahead < line_.size() ? line_[at_ + ahead] : '\0';
    }

    // A whole number directly followed by "*": the count, with the position behind the "*";
    // 0 when there is none. A count below 1 is IO-07, one beyond 32 bits IO-37.
    NumberStatus repeat_count(std::int32_t& count) {
        // The scan only looks ahead: unless the digits end in '*', the position stays put and
        // count 0 lets the digits be read as a value. "3*1.5" gives 3 with the position on "1.5";
        // "0*" and "-2*" are IO-07.
        count = 0;
        std::size_t end = at_;
        if (end < line_.size() && (line_[end] == '+' || line_[end] == '-')) ++end;
        const std::size_t digits_from = end;
        while (end < line_.size() && is_digit(line_[end])) ++end;
        if (end == digits_from || end >= line_.size() || line_[end] != '*') return NumberStatus::ok;
        const NumberStatus status = parse_integer(line_.substr(at_, end - at_), false, count);
        if (status != NumberStatus::ok) return status;
        if (count < 1) return NumberStatus::bad_character;
        at_ = end + 1;
        return NumberStatus::ok;
    }

    std::string_view take_value() {
        const std::size_t from = at_;
        while (at_ < line_.size() && !ends_value(line_[at_])) ++at_;
        const std::string_view value = line_.substr(from, at_ - from);
        // Blanks and at most one comma after the value are consumed, so in "1.5 , 2" the comma is
        // not read again as a null.
        skip_blanks();
        if (peek() == ',') ++at_;
        return value;
    }
    void advance() { ++at_; }

  private:
    LineSource& source_;
    std::string_view line_;
    std::size_t at_ = 0;
};

FreeRead failure(IoError error) {
    return {FreeRead::Outcome::failed, error};
}

std::optional<IoError> number_error(NumberStatus status, IoError range_error) {
    if (status == NumberStatus::bad_character) return IoError::bad_character;
    if (status == NumberStatus::out_of_range) return range_error;
    return std::nullopt;
}

// A variable is written only when its text converts. A single is read as a double and then
// narrowed, so a value beyond the single range is IO-38.
std::optional<IoError> store_value(std::string_view text, const FieldVariable& variable,
                                   IntegerValues integers) {
    using Kind = FieldVariable::Kind;
    if (variable.kind == Kind::integer) {
        std::int32_t value = 0;
        const NumberStatus status = parse_integer_value(text, integers, value);
        if (status == NumberStatus::ok) *static_cast<std::int32_t*>(variable.target) = value;
        return number_error(status, IoError::integer_overflow);
    }
    if (variable.kind != Kind::single && variable.kind != Kind::real) {
        return IoError::wrong_value_kind;
    }
    double value = 0.0;
    if (auto error = number_error(parse_real(text, false, 0, value), IoError::real_overflow)) {
        return error;
    }
    if (variable.kind == Kind::real) {
        *static_cast<double*>(variable.target) = value;
        return std::nullopt;
    }
    float single = 0.0f;
    if (auto error = number_error(narrow_to_single(value, single), IoError::real_overflow)) {
        return error;
    }
    *static_cast<float*>(variable.target) = single;
    return std::nullopt;
}

// A console program's lines: a file, or the console.
class FileLines final : public LineSource {
  public:
    explicit FileLines(SequentialFile& file) : file_(file) {}
    bool next_line(std::string_view& line) override { return read_line(file_, line); }

  private:
    SequentialFile& file_;
};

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
    // An integer falls out of the switch to width 12; a text value ends the run.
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

// A sign and digits alone take the integer rule, so "3000000000" is IO-37 rather than passing
// through a double; with whole_only every text takes it. Other texts are read as reals and
// truncated toward zero: "2.7" gives 2 and "-2.7" gives -2.
NumberStatus parse_integer_value(std::string_view text, IntegerValues integers,
                                 std::int32_t& value) {
    // A sign and digits only are read by the integer rule, also when they pass 32 bits.
    const std::size_t digits_from = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    const bool whole =
        text.size() > digits_from &&
        std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits_from), text.end(), is_digit);
    if (whole || integers == IntegerValues::whole_only) return parse_integer(text, false, value);
    double real = 0.0;
    const NumberStatus real_status = parse_real(text, false, 0, real);
    if (real_status != NumberStatus::ok) return real_status;
    const double truncated = std::trunc(real);
    // Written as a negated test, so a NaN would also be refused.
    if (!(truncated >= -2147483648.0 && truncated <= 2147483647.0)) {
        return NumberStatus::out_of_range;
    }
    value = static_cast<std::int32_t>(truncated);
    return NumberStatus::ok;
}

// Each pass serves one item (a value, a null or a repeated one) from `next` on. Running out of
// lines before every variable is served gives ended. A slash stops early with the same result as a
// full read, leaving the remaining variables unchanged.
FreeRead read_free_values(LineSource& source, std::span<const FieldVariable> variables,
                          IntegerValues integers) {
    constexpr FreeRead ended{FreeRead::Outcome::ended};
    FreeInput input(source);
    if (!input.next_line()) return ended;
    const std::size_t total = variables.size();
    std::size_t next = 0;
    while (next < total) {
        while (input.at_line_end()) {
            if (!input.next_line()) return ended;
            input.skip_blanks();
        }
        input.skip_blanks();
        std::int32_t count = 0;
        if (auto error = number_error(input.repeat_count(count), IoError::integer_overflow)) {
            return failure(*error);
        }
        const bool repeated = count > 0;
        // The variables this item serves: a repeat count larger than those left fills them.
        const std::size_t served =
            repeated ? std::min(static_cast<std::size_t>(count), total - next) : 1;
        if (input.at_line_end()) {
            // "3*" at the line end skips three variables; a line end without a count serves none
            // and reading moves on to the next line.
            if (repeated) next += served;  // a repeated null at the end of the line
            continue;
        }
        const char c = input.peek();
        if (c == '/') return {};
        // A comma is a null, and the variable keeps its old value. After a count, a blank also
        // ends a null, so "2* 7" skips two variables and puts 7 in the third.
        if (c == ',' || (repeated && is_blank(c))) {
            input.advance();
            next += served;
            continue;
        }
        // A point followed by a logical letter, as in ".T.", is not a number and gets the
        // wrong-kind error below.
        if (c == '+' || c == '-' || is_digit(c) || (c == '.' && !is_true_false(input.peek(1)))) {
            const std::string_view value = input.take_value();
            for (std::size_t i = 0; i < served; ++i) {
                // The same text is converted again for each variable served, so the variables of
                // one repeat may differ in kind.
                if (auto error = store_value(value, variables[next++], integers)) {
                    return failure(*error);
                }
            }
            continue;
        }
        if (c == '\'' || c == '(' || is_true_false(c) || c == '.') {
            return failure(IoError::wrong_value_kind);
        }
        return failure(IoError::bad_character);
    }
    return {};
}

// With end_branch set the caller handles the end itself; otherwise the end of file is reported as
// a file condition. Returns true at the end and false after a full read.
bool read_free_format(SequentialFile& source, std::span<const FieldVariable> variables,
                      bool end_branch) {
    FileLines lines(source);
    const FreeRead read = read_free_values(lines, variables);
    switch (read.outcome) {
        case FreeRead::Outcome::read:
            return false;
        case FreeRead::Outcome::ended:
            if (!end_branch) report_file_condition(source, "end of file");
            return true;
        case FreeRead::Outcome::failed:
            break;
    }
    fail_with(read.error);
}

// Fields go side by side on the scratch line. With an 80-character line, three doubles of width 25
// take 75 columns and a fourth starts the next line. A field wider than the whole line is IO error
// record_too_long.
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
    // The last line is written even when it is empty, as when no values are given.
    write_line(destination, std::string_view(line.data(), column));
}

}  // namespace recordio
