// The program's icon as data: lines on a square grid, which the layer draws at whatever size a
// window or a dialog needs. Shown as the frame window's icon and by a dialog's icon control.
#pragma once

#include <vector>

#include "platform/types.h"

namespace platform {

inline constexpr int ICON_GRID = 32;  // the picture's grid is ICON_GRID x ICON_GRID cells

struct IconLine {
    Rgb colour;
    int x0 = 0;  // end points on the grid, x to the right and y downward from the top-left
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    int width = 1;  // in grid cells
};

struct IconPicture {
    Rgb background;  // fills the whole square
    std::vector<IconLine> lines;
};

}  // namespace platform
