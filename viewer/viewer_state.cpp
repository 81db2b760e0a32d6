/*
 * Holds the viewer's one state record and sets it up and tears it down: init_viewer fills in the
 * defaults and makes the 17 paper pens, and exit_viewer deletes those pens and the white pen
 * before ending the run, so init_viewer must run first.
 */
#include "viewer/viewer_state.h"

#include "platform/drawing.h"
#include "platform/window_layer.h"

namespace viewer {

ViewerState& viewer_state() {
    // Built on the first call and kept for the whole run, so every caller shares one record.
    static ViewerState state;
    return state;
}

int paper_pen_entry(std::int32_t pen) {
    // For example, pen 35 gives 3; pen 32 gives 0 and so entry 16; pen -5 gives -5 and so entry 1.
    const std::int32_t remainder = pen % 16;
    if (remainder == 0) return 16;
    return remainder < 0 ? 1 : remainder;
}

void init_viewer(ViewerState& state) {
    state.scale_index = 2;
    state.print_setup_saved = false;
    state.metafile.close();
    state.report_window_open = false;
    state.SCALE_FACTORS = {2.0f, 1.0f, 0.5f, 0.25f};
    state.window_height = platform::plot_window_size().height;
    state.use_search_address = true;
    state.metafile_path.clear();
    state.start_from_beginning = false;
    state.page_count = 0;
    state.search_address = 0;
    // One pen for each PAPER_COLOURS entry, 0 to 16, filling all of paper_pens.
    for (std::size_t i = 0; i < PAPER_COLOURS.size(); ++i) {
        state.paper_pens[i] = platform::create_pen(platform::PenStyle::solid, 1, PAPER_COLOURS[i]);
    }
    platform::set_text_colour(platform::plot_window(), platform::WHITE);
    state.print_colour = true;
    state.print_all_pages = false;
    state.portrait = true;
    state.y_equals_x = true;
    state.print_frame = false;
    state.mono_mode = 1;
    state.line_width = 1;
    state.x_scale_pct = 100.0f;
    state.y_scale_pct = 100.0f;
    state.x_offset = 100;
    state.y_offset = 100;
}

int exit_viewer(bool) {
    ViewerState& state = viewer_state();
    platform::delete_pen(state.white_pen);
    for (const platform::Pen pen : state.paper_pens) platform::delete_pen(pen);
    platform::end_run();
}

}  // namespace viewer
