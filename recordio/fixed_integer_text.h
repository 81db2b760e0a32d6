// The fixed-point text of a value from its rounded scaled integer: with d decimals, the magnitude
// times 10^d rounded half up (rounded_fixed_integer) written with the point d digits from its
// right. Built straight into its destination, with its length known before the first character.
#pragma once

#include <cstddef>
#include <cstdint>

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

FixedShape fixed_shape(std::uint64_t rounded, int decimals, bool negative);

// Writes the text (without its droppable zero when `drop_zero` is set) from `out` on.
void write_fixed(const FixedShape& shape, bool drop_zero, char* out);

}  // namespace recordio
