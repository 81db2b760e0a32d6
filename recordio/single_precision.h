// Storing a computed double into a single-precision quantity, as the programs hold their
// single-precision results and coordinates.
#pragma once

#include <cmath>
#include <limits>

namespace recordio {

// Rounds to the nearest single-precision value as the hardware store does, overflowing to an
// infinity instead of leaving an out-of-range conversion undefined.
inline float to_single(double x) {
    constexpr double largest = std::numeric_limits<float>::max();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    // Halfway between the largest single and 2^128: from there on the rounding gives infinity.
    constexpr double overflow_threshold = 0x1.ffffffp+127;
    const double magnitude = std::fabs(x);
    if (magnitude <= largest || std::isnan(x)) return static_cast<float>(x);
    const float rounded =
        magnitude < overflow_threshold ? std::numeric_limits<float>::max() : infinity;
    return x < 0 ? -rounded : rounded;
}

}  // namespace recordio
