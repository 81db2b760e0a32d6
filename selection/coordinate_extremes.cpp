#include "selection/coordinate_extremes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace selection {

float to_single(double value) {
    constexpr float largest = std::numeric_limits<float>::max();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    // Halfway between the largest single and 2^128: from here on the nearest single is infinity.
    constexpr double overflow_from = 0x1.ffffffp+127;
    if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
    if (value >= overflow_from) return infinity;
    if (value <= -overflow_from) return -infinity;
    return static_cast<float>(std::clamp(value, double{-largest}, double{largest}));
}

void take_into_extremes(CoordinateExtremes& extremes, double x, double y) {
    const float xs = to_single(x);
    const float ys = to_single(y);
    if (!extremes.any) {
        extremes = {xs, ys, xs, ys, true};
        return;
    }
    extremes.xmin = std::min(extremes.xmin, xs);
    extremes.xmax = std::max(extremes.xmax, xs);
    extremes.ymin = std::min(extremes.ymin, ys);
    extremes.ymax = std::max(extremes.ymax, ys);
}

}  // namespace selection
