// Printing the open metafile: the print dialog, the print pens, the mapping of metafile units to
// printer pixels, the extent frame and the print report window.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/drawing.h"
#include "platform/types.h"
#include "viewer/viewer_state.h"

namespace viewer {

inline constexpr std::string_view PRINT_JOB_NAME = "VORA-KX.95 Document";

// What the printer reports of its printable area, read once per job.
struct DeviceCaps {
    std::int32_t horz_res = 0;   // width in pixels
    std::int32_t horz_size = 0;  // width in millimetres
    std::int32_t vert_res = 0;   // height in pixels
    std::int32_t vert_size = 0;  // height in millimetres
};

// Everything to_printer reads: the job's device and the settings of orientation, scale and
// offset, with the extent's x_max (display units) that landscape turns about.
struct PrintMapping {
    DeviceCaps caps;
    bool portrait = true;
    float x_scale_pct = 100.0f;
    float y_scale_pct = 100.0f;
    std::int32_t x_offset = 100;
    std::int32_t y_offset = 100;
    std::int32_t x_max = 0;
};

PrintMapping print_mapping(const ViewerState& state, const DeviceCaps& caps);

struct PrinterPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const PrinterPoint&, const PrinterPoint&) = default;
};

// A point in metafile units to printer pixels: at 100 % 50 units make a millimetre, the origin
// lies (x_offset + 100) / 50 mm right of the printable area's left edge and (y_offset + 200) / 50
// mm above its bottom edge, y grows upward; landscape turns the plot a quarter turn about
// 10 × x_max. Integer steps truncate toward zero and are exact wherever their products fit
// 64 bits; a size of 0 mm counts as 1 mm; a result beyond 32 bits stops at the nearest end.
PrinterPoint to_printer(const PrintMapping& mapping, std::int32_t x, std::int32_t y);

// The pen that prints pen entry 1 to 16 under the current settings.
struct PrintPen {
    platform::PenStyle style = platform::PenStyle::solid;
    int width = 1;
    platform::Rgb colour;
    friend bool operator==(const PrintPen&, const PrintPen&) = default;
};
PrintPen print_pen(const ViewerState& state, int entry);

// The rectangle 10 units outside the extent, in the paper pen #3F3F3F, which stays selected.
void print_extent_frame(platform::Surface printer, const ViewerState& state,
                        const PrintMapping& mapping);

// Asks for a printer and copies, then prints every page, or only the page at which the display
// stopped, once per copy; lists the printable area, the copies and each page started in the
// print report window.
void print_metafile(ViewerState& state);
int print_metafile(bool);  // menu routine

}  // namespace viewer
