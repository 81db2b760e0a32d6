// Integer geometry of the viewer without undefined behaviour: reals truncated into 32 bits, and
// products of 32-bit values divided without overflow.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace viewer {

// Truncated toward zero; beyond the 32-bit range the nearest end, NaN the lowest.
inline std::int32_t truncate_to_int32(double value) {
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    if (!(value >= low)) return std::numeric_limits<std::int32_t>::min();
    if (value > high) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

// a × b / c with the division truncating toward zero, for c >= 1: exact while a × b fits 64 bits
// (so wherever a 32-bit product would), in double beyond.
inline double product_quotient(std::int64_t a, std::int64_t b, std::int64_t c) {
    std::int64_t product = 0;
    if (!__builtin_mul_overflow(a, b, &product)) return static_cast<double>(product / c);
    return std::trunc(static_cast<double>(a) * static_cast<double>(b) / static_cast<double>(c));
}

}  // namespace viewer
