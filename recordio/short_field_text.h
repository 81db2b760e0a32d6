// Numbers of at most eight digits written into fields of at most 16 columns without a loop over
// their characters: the text is composed right-aligned in two words of eight columns (the first
// column in the lowest byte, blanks before the text) from the eight digit characters of the
// number, and the field's columns are copied out of them in a few word-sized stores. Record fields
// are nearly all of this kind; every other number takes the general routes of number_text.cpp.
// Inline: they sit in the innermost loop of writing records.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "recordio/fixed_integer_text.h"
#include "recordio/integer_digits.h"

namespace recordio {

namespace short_field_detail {

inline constexpr std::uint64_t BLANK_WORD = 0x2020202020202020u;
inline constexpr std::uint32_t EIGHT_DIGIT_LIMIT = 100000000;

// The bytes below byte k of a word, k from 0 to 8.
inline constexpr std::array<std::uint64_t, 9> LOW_BYTES = [] {
    std::array<std::uint64_t, 9> masks{};
    for (std::size_t k = 1; k < masks.size(); ++k) masks[k] = (masks[k - 1] << 8) | 0xFF;
    return masks;
}();

inline std::uint64_t low_bytes(int k) {
    return LOW_BYTES[static_cast<std::size_t>(k)];
}

// Sixteen columns as two words, the first column in the lowest byte of `left`.
struct Columns16 {
    std::uint64_t left;
    std::uint64_t right;
};

// Blanks in the columns before `start` (6 to 15), and a minus sign at `start` when `minus`.
inline void blank_before(Columns16& columns, int start, bool minus) {
    const int end = start + (minus ? 1 : 0);  // blanks before this column
    if (end >= 8) {
        const std::uint64_t mask = low_bytes(end - 8);
        columns.left = BLANK_WORD;
        columns.right = (columns.right & ~mask) | (BLANK_WORD & mask);
    } else {
        const std::uint64_t mask = low_bytes(end);
        columns.left = (columns.left & ~mask) | (BLANK_WORD & mask);
    }
    if (!minus) return;
    constexpr std::uint64_t BLANK_TO_MINUS = ' ' ^ '-';
    if (start >= 8) {
        columns.right ^= BLANK_TO_MINUS << (8 * (start - 8));
    } else {
        columns.left ^= BLANK_TO_MINUS << (8 * start);
    }
}

// The last field.size() columns (1 to 16) into the field.
inline void copy_right_columns(const Columns16& columns, std::span<char> field) {
    char chars[16];
    std::memcpy(chars, &columns.left, 8);
    std::memcpy(chars + 8, &columns.right, 8);
    const std::size_t n = field.size();
    const char* const from = chars + (16 - n);
    if (n >= 8) {  // two stores, overlapping when n < 16
        std::memcpy(field.data(), from, 8);
        std::memcpy(field.data() + n - 8, chars + 8, 8);
    } else if (n >= 4) {
        std::memcpy(field.data(), from, 4);
        std::memcpy(field.data() + n - 4, chars + 12, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i) field[i] = from[i];
    }
}

}  // namespace short_field_detail

// The integer text of "-" (when `minus`) and the `count` digits of a magnitude below 10^8,
// right-aligned in a field of at most 16 columns that holds it. False, with the field untouched,
// for any other case.
inline bool place_short_integer(std::uint64_t magnitude, int count, bool minus,
                                std::span<char> field) {
    using namespace short_field_detail;
    const auto length = static_cast<std::size_t>(count + (minus ? 1 : 0));
    if (magnitude >= EIGHT_DIGIT_LIMIT || field.size() > 16 || length > field.size()) {
        return false;
    }
    // The eight digits, leading zeros included, in the last eight columns.
    Columns16 columns{BLANK_WORD, eight_digit_chars(static_cast<std::uint32_t>(magnitude))};
    blank_before(columns, 16 - static_cast<int>(length), minus);
    copy_right_columns(columns, field);
    return true;
}

// The fixed-point text of the shape right-aligned in a field of at most 16 columns that holds it,
// for a rounded integer below 10^8 and at most 7 decimals. False, with the field untouched, for
// any other case.
inline bool place_short_fixed(const FixedShape& shape, std::span<char> field) {
    using namespace short_field_detail;
    const std::size_t length = shape.length();
    if (shape.rounded >= EIGHT_DIGIT_LIMIT || shape.decimals > 7 || field.size() > 16 ||
        length > field.size()) {
        return false;
    }
    // Digits d0..d7 in bytes 0..7, leading zeros included (the "0" before the point of a
    // magnitude below 1 among them). The nine characters of the digits and the point end at
    // column 16: d0 at column 7, the other 7 - decimals digits before the point behind it, the
    // point, then the decimals at their own byte + 8.
    const std::uint64_t digits = eight_digit_chars(static_cast<std::uint32_t>(shape.rounded));
    const int point = 7 - shape.decimals;  // the point's byte in the right word
    const std::uint64_t right = ((digits >> 8) & low_bytes(point)) |
                                (std::uint64_t{'.'} << (8 * point)) |
                                (digits & ~low_bytes(point + 1));
    Columns16 columns{(digits << 56) | (BLANK_WORD >> 8), right};
    blank_before(columns, 16 - static_cast<int>(length), shape.minus);
    copy_right_columns(columns, field);
    return true;
}

}  // namespace recordio
