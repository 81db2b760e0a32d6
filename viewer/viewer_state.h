// The viewer's one process-wide record of settings and file facts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "viewer/metafile.h"

namespace viewer {

struct ViewerState {
    Metafile metafile;
    std::string metafile_path;  // full path of the open metafile
    std::string base_name;      // its last component without folder and extension

    // Extent of the plot in display units, and its number of pages; set by the scan.
    std::int32_t x_min = 0;
    std::int32_t y_min = 0;
    std::int32_t x_max = 0;
    std::int32_t y_max = 0;
    std::int32_t page_count = 0;

    // Paging: the page at which the last display stopped (0: none).
    std::int32_t search_address = 0;
    bool use_search_address = true;
    bool start_from_beginning = false;

    // Display scale: 1 = 200 %, 2 = 100 %, 3 = 50 %, 4 = 25 %.
    std::int32_t scale_index = 2;
    std::array<float, 4> SCALE_FACTORS = {2.0f, 1.0f, 0.5f, 0.25f};
    float display_scale = 0.0f;
    std::int32_t x_shift = 0;
    std::int32_t y_shift = 0;
    std::int32_t window_height = 0;  // plot window's drawing-surface height, in pixels

    // Print settings.
    bool print_all_pages = false;
    bool print_colour = true;
    std::int32_t mono_mode = 1;
    std::int32_t line_width = 1;
    float x_scale_pct = 100.0f;
    float y_scale_pct = 100.0f;
    bool y_equals_x = true;
    std::int32_t x_offset = 100;
    std::int32_t y_offset = 100;
    bool portrait = true;
    bool print_frame = false;
    bool print_setup_saved = false;
    bool report_window_open = false;
};

// The record for the whole run; menu commands reach it here.
ViewerState& viewer_state();

}  // namespace viewer
