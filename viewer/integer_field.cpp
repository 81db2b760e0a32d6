/*
 * Converts between 32-bit integers and dialog field text. Values are formatted with std::to_chars
 * into blank-filled fixed-width fields, and a field is read back through the free-format reader,
 * fed by a one-line source.
 */
#include "viewer/integer_field.h"

#include <algorithm>
#include <charconv>

#include "recordio/free_format.h"

namespace viewer {

namespace {

// A field's text as the only line of the input.
class OneLine final : public recordio::LineSource {
  public:
    explicit OneLine(std::string_view text) : text_(text) {}
    // Yields the text once and then reports the end, so the reader cannot run on past the field.
    bool next_line(std::string_view& line) override {
        if (taken_) return false;
        taken_ = true;
        line = text_;
        return true;
    }

  private:
    std::string_view text_;
    bool taken_ = false;
};

}  // namespace

void put_integer_field(std::int32_t value, std::span<char> field) {
    std::fill(field.begin(), field.end(), ' ');
    // Twelve characters hold the longest int32 text, -2147483648, sign included.
    char digits[12];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    const auto length = static_cast<std::size_t>(end - digits);
    // 42 in a 6-column field gives four blanks and then 42; 1234567 needs 7 columns, so it gives
    // six asterisks.
    if (error != std::errc() || length > field.size()) {
        std::fill(field.begin(), field.end(), '*');
        return;
    }
    std::copy(digits, end, field.end() - static_cast<std::ptrdiff_t>(length));
}

std::string integer_fields(std::initializer_list<std::int32_t> values, int width) {
    // A negative width counts as 0 and yields an empty string.
    const auto w = static_cast<std::size_t>(std::max(width, 0));
    std::string text(values.size() * w, ' ');
    std::size_t at = 0;
    for (const std::int32_t value : values) {
        put_integer_field(value, std::span<char>(text.data() + at, w));
        at += w;
    }
    return text;
}

std::int32_t read_integer_field(std::string_view text, std::int32_t previous) {
    // Starting from previous lets a null or blank field keep the old value.
    std::int32_t value = previous;
    const recordio::FieldVariable variables[] = {value};
    OneLine line(text);
    const recordio::FreeRead read = recordio::read_free_values(line, variables);
    return read.outcome == recordio::FreeRead::Outcome::read ? value : previous;
}

}  // namespace viewer
