// The fixed-point text of a value from its rounded scaled integer: with d decimals, the magnitude
// times 10^d rounded half up (rounded_fixed_integer) written with the point d digits from its
// right. Built straight into its destination, with its length known before the first character.
#pragma once

#include <cstddef>
#include <cstdint>

#include "recordio/integer_digits.h"

namespace recordio {

struct FixedShape {
    std::uint64_t rounded = 0;
    int decimals = 0;
    bool minus = false;              // never on zero
    bool zero_before_point = false;  // "0." of a magnitude below 1: the zero a narrow field drops
    int whole_digits = 0;            // digits before the point when there is no such zero

    // Characters of the whole text, the droppable zero included.
    std::size_t length() const {
        return static_cast<std::size_t>((minus ? 1 : 0) + (zero_before_point ? 1 : whole_digits) +
                                        1 + decimals);
    }
};

// Inline: both sit in the innermost loop of writing fixed-point fields.
inline FixedShape fixed_shape(std::uint64_t rounded, int decimals, bool negative) {
    FixedShape shape;
    shape.rounded = rounded;
    shape.decimals = decimals;
    shape.minus = negative && rounded != 0;
    const int count = decimal_digit_count(rounded);
    shape.zero_before_point = rounded == 0 || count <= decimals;
    shape.whole_digits = shape.zero_before_point ? 0 : count - decimals;
    return shape;
}

inline void write_fixed(const FixedShape& shape, bool drop_zero, char* out) {
    // From the right: the decimals two at a time (a division by the constant 100 is cheap where
    // one by 10^decimals is not), the point, then the digits before it.
    char* at = out + shape.length() - (drop_zero ? 1 : 0);
    std::uint64_t rest = shape.rounded;
    int decimals = shape.decimals;
    for (; decimals >= 2; decimals -= 2) {
        at -= 2;
        put_digit_pair(rest % 100, at);
        rest /= 100;
    }
    if (decimals == 1) {
        *--at = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    *--at = '.';
    if (!shape.zero_before_point) {
        at -= shape.whole_digits;
        write_decimal_digits(rest, shape.whole_digits, at);
    } else if (!drop_zero) {
        *--at = '0';
    }
    if (shape.minus) *--at = '-';
}

}  // namespace recordio
