// The viewer's one process-wide record of settings and file facts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/common_dialogs.h"
#include "platform/types.h"
#include "viewer/metafile.h"

namespace viewer {

// Colours of the pens for exports and paper, by pen index 0 to 16.
inline constexpr std::array<platform::Rgb, 17> PAPER_COLOURS = {{
    {255, 255, 255},
    {0, 0, 0},
    {255, 0, 0},
    {255, 0, 255},
    {0, 255, 0},
    {0, 255, 255},
    {255, 255, 0},
    {0, 0, 255},
    {63, 63, 63},
    {127, 127, 127},
    {127, 0, 0},
    {127, 0, 127},
    {0, 127, 0},
    {0, 127, 127},
    {127, 127, 0},
    {0, 0, 127},
    {31, 31, 31},
}};

// The paper or print pen entry, 1 to 16, of a metafile pen number: its remainder by 16 (with the
// sign of the pen), 0 taking 16. A negative remainder has no entry of its own: it takes entry 1,
// black, as the screen shows such pens in the colour of pen 1 (white on the black window), so
// the export and the printed page show them as they show pen 1. Entry 0 (white) is never taken:
// a white line would vanish on paper.
int paper_pen_entry(std::int32_t pen);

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
    platform::PrintDialogRecord print_setup_record;
    platform::PrintDialogRecord print_dialog_record;
    bool report_window_open = false;
    platform::Window report_window;  // the print report window, once open

    std::array<platform::Pen, 17> paper_pens{};  // solid, width 1, in PAPER_COLOURS
    platform::Pen white_pen;
};

// The record for the whole run; menu commands reach it here. Only one thread uses it at a time:
// the main routine until the first metafile is open, the window thread after that.
ViewerState& viewer_state();

// Sets the defaults, takes the plot window's height, makes the paper pens and sets the plot
// window's text colour to white.
void init_viewer(ViewerState& state);

// Menu routine: deletes the viewer's pens and ends the run.
[[noreturn]] int exit_viewer(bool);

}  // namespace viewer
