// Screen display of the open metafile, page by page, in the plot window.
#pragma once

#include <array>
#include <cstdint>

#include "platform/types.h"
#include "viewer/viewer_state.h"

namespace viewer {

// Screen colours of pen remainders 0 to 15; the plot window's background is black.
inline constexpr std::array<platform::Rgb, 16> DISPLAY_COLOURS = {{
    {0, 0, 0},
    {255, 255, 255},
    {255, 0, 0},
    {255, 0, 255},
    {0, 255, 0},
    {0, 255, 255},
    {255, 255, 0},
    {0, 0, 255},
    {136, 136, 136},
    {0, 0, 170},
    {170, 0, 0},
    {170, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 170, 0},
    {170, 170, 170},
}};

inline constexpr platform::Rgb FRAME_GREY{119, 119, 119};

// The screen colour of a pen number: its remainder by 16 (sign of the pen, 0 counting as 16)
// is white when negative, DISPLAY_COLOURS[remainder mod 16] otherwise.
platform::Rgb display_colour(std::int32_t pen);

// Draws the next page (or every page over each other when use_search_address is off), asking
// after each page but the last whether to go on.
void display_metafile(ViewerState& state);
int display_metafile(bool);  // menu routine

// Frames the extent in grey, sets search_address and writes the status line.
void end_of_page(ViewerState& state, std::int32_t page);

// An integer right-aligned in 6 columns, or 6 asterisks when it does not fit.
std::array<char, 6> format_i6(std::int32_t value);

}  // namespace viewer
