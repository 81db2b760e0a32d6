// The least and greatest x and y of the records read, held in single precision.
#pragma once

namespace selection {

// Before the first record every bound is zero, which is what the report shows for an empty file.
struct CoordinateExtremes {
    float xmin = 0.0f;
    float ymin = 0.0f;
    float xmax = 0.0f;
    float ymax = 0.0f;
    bool any = false;  // a record has been taken
};

// Widens the extremes by one point, its coordinates converted to single precision first.
void take_into_extremes(CoordinateExtremes& extremes, double x, double y);

}  // namespace selection
