// Smallest and largest coordinates of the picked stations, as the report shows them.
#pragma once

namespace gravity {

// 9999.0 marks an extreme as unset: the next station's value takes its place, even when an
// earlier station had exactly that value.
inline constexpr double UNSET_EXTREME = 9999.0;

struct Extremes {
    double min_first = UNSET_EXTREME;
    double min_second = UNSET_EXTREME;
    double max_first = UNSET_EXTREME;
    double max_second = UNSET_EXTREME;
};

// Takes one picked station's pair (packed latitude and longitude, or easting and northing).
void update_extremes(Extremes& extremes, double first, double second);

}  // namespace gravity
