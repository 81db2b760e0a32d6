/*
 * Tracks the running minimum and maximum of each coordinate of the picked stations, and each
 * still-unset extreme takes the first value offered to it before any comparison is made.
 */
#include "gravity/station_extremes.h"

#include <cmath>

namespace gravity {

namespace {

// Held in single precision like the window's zero tolerance.
constexpr double UNSET_TOLERANCE = 1e-8f;

// A value within tolerance of 9999.0 counts as unset, so a real coordinate of 9999.0 is replaced
// on the next call.
void take_when_unset(double& extreme, double value) {
    if (std::fabs(extreme - UNSET_EXTREME) < UNSET_TOLERANCE) extreme = value;
}

}  // namespace

void update_extremes(Extremes& e, double first, double second) {
    take_when_unset(e.min_first, first);
    take_when_unset(e.min_second, second);
    take_when_unset(e.max_first, first);
    take_when_unset(e.max_second, second);
    if (first < e.min_first) e.min_first = first;
    if (second < e.min_second) e.min_second = second;
    if (first > e.max_first) e.max_first = first;
    if (second > e.max_second) e.max_second = second;
}

}  // namespace gravity
