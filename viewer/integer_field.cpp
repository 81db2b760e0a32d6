#include "viewer/integer_field.h"

#include <algorithm>
#include <charconv>

#include "viewer/plot_record.h"

namespace viewer {

namespace {

constexpr bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

constexpr bool ends_value(char c) {
    return is_blank(c) || c == ',' || c == '/' || c == ')';
}

}  // namespace

void put_integer_field(std::int32_t value, std::span<char> field) {
    std::fill(field.begin(), field.end(), ' ');
    char digits[12];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    const auto length = static_cast<std::size_t>(end - digits);
    if (error != std::errc() || length > field.size()) {
        std::fill(field.begin(), field.end(), '*');
        return;
    }
    std::copy(digits, end, field.end() - static_cast<std::ptrdiff_t>(length));
}

std::string integer_fields(std::initializer_list<std::int32_t> values, int width) {
    const auto w = static_cast<std::size_t>(std::max(width, 0));
    std::string text(values.size() * w, ' ');
    std::size_t at = 0;
    for (const std::int32_t value : values) {
        put_integer_field(value, std::span<char>(text.data() + at, w));
        at += w;
    }
    return text;
}

std::optional<std::int32_t> read_integer_field(std::string_view text) {
    std::size_t p = 0;
    while (p < text.size() && is_blank(text[p])) ++p;
    // A repeat count: digits (with an optional plus) directly before "*".
    const std::size_t star = text.find('*', p);
    if (star != std::string_view::npos) {
        std::int32_t count = 0;
        if (star > p && text[p] != '-' && read_free_integer(text.substr(p, star - p), count)) {
            if (count < 1) return std::nullopt;
            p = star + 1;
        }
    }
    if (p == text.size() || ends_value(text[p])) return std::nullopt;  // blank, null or slash
    std::size_t end = p;
    while (end < text.size() && !ends_value(text[end])) ++end;
    std::int32_t value = 0;
    if (!read_free_integer(text.substr(p, end - p), value)) return std::nullopt;
    return value;
}

}  // namespace viewer
