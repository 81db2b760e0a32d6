#include "recordio/fixed_integer_text.h"

#include "recordio/integer_digits.h"

namespace recordio {

FixedShape fixed_shape(std::uint64_t rounded, int decimals, bool negative) {
    FixedShape shape;
    shape.rounded = rounded;
    shape.decimals = decimals;
    shape.minus = negative && rounded != 0;
    const int count = decimal_digit_count(rounded);
    shape.zero_before_point = rounded == 0 || count <= decimals;
    shape.whole_digits = shape.zero_before_point ? 0 : count - decimals;
    return shape;
}

void write_fixed(const FixedShape& shape, bool drop_zero, char* out) {
    // From the right: the decimals one at a time (a division by the constant 10 is cheap where
    // one by 10^decimals is not), the point, then the digits before it.
    char* at = out + shape.length() - (drop_zero ? 1 : 0);
    std::uint64_t rest = shape.rounded;
    for (int i = 0; i < shape.decimals; ++i) {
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
