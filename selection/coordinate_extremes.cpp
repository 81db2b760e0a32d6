/*
 * Keeps running bounds of the points read. The first point sets all four bounds, and each later
 * point widens them, both coordinates rounded to single precision before comparing.
 */
#include "selection/coordinate_extremes.h"

#include <algorithm>

#include "recordio/single_precision.h"

namespace selection {

void take_into_extremes(CoordinateExtremes& extremes, double x, double y) {
    const float xs = recordio::to_single(x);
    const float ys = recordio::to_single(y);
    // The first point replaces the zero bounds outright, so a zero is not kept inside the range.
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
