/*
 * Draws a metafile's plot records into the plot window, scaled and shifted into screen
 * coordinates, page by page. display_metafile derives the shift and scale from the extent in
 * ViewerState, rewinds the file, reads through any pages before the search address without drawing
 * them, and draws move and draw records. At each page end, end_of_page frames the extent in grey
 * and stores the page as the next search address, and the page dialog asks whether to go on.
 */
#include "viewer/display_metafile.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "platform/dialog.h"
#include "platform/window_layer.h"
#include "viewer/int32_math.h"
#include "viewer/integer_field.h"
#include "viewer/page_dialog.h"
#include "viewer/plot_record.h"

namespace viewer {

namespace {

using platform::plot_window;

constexpr double LEFT_MARGIN = 20.0;
constexpr double TOP_MARGIN = 40.0;
constexpr std::int32_t FRAME_GAP = 10;  // display units between the extent and its frame

// The drawing operations take 16-bit coordinates: a computed one passes as its low 16 bits.
std::int16_t low_16_bits(std::int32_t value) {
    // Casting through uint16_t keeps the low 16 bits, e.g. 70000 becomes 4464.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

float scale_factor(const ViewerState& state) {
    // A scale index outside 1..4 falls back to 2, so SCALE_FACTORS is read only at 0..3.
    const std::int32_t index =
        state.scale_index >= 1 && state.scale_index <= 4 ? state.scale_index : 2;
    return state.SCALE_FACTORS[static_cast<std::size_t>(index - 1)];
}

// The display transform of a point in display units.
std::int32_t screen_x(const ViewerState& state, double x) {
    return truncate_to_int32(state.x_shift + x * state.display_scale);
}
std::int32_t screen_y(const ViewerState& state, double y) {
    // The y axis is flipped against window_height, so larger plot y values land higher on the
    // screen.
    return truncate_to_int32(state.y_shift + (state.window_height - y) * state.display_scale);
}

void draw_record(const ViewerState& state, const PlotRecord& record) {
    const std::int32_t code = drawing_code(record.code);
    if (code != DRAW && code != MOVE) return;
    const std::int16_t sx = low_16_bits(screen_x(state, to_display_units(record.x)));
    const std::int16_t sy = low_16_bits(screen_y(state, to_display_units(record.y)));
    if (code == DRAW) {
        platform::set_graphics_colour(plot_window(), display_colour(record.pen));
        platform::line_to(plot_window(), sx, sy);
    } else {
        platform::move_to(plot_window(), sx, sy);
    }
}

// Shows the page dialog for `page`; true when the user asks for the next page.
bool ask_next_page(std::int32_t page) {
    const platform::Dialog dialog = platform::open_dialog(page_dialog_template());
    const std::array<char, 6> number = format_i6(page);
    platform::set_control_text(dialog, PAGE_NUMBER_TEXT, std::string_view(number.data(), 6));
    platform::set_control_text(dialog, NEXT_PAGE_BUTTON, NEXT_PAGE_TEXT);
    platform::set_control_text(dialog, STAY_BUTTON, STAY_TEXT);
    // Any way out of the dialog other than the next-page button counts as staying; the window is
    // cleared only when moving on.
    const bool next = platform::run_dialog(dialog) == NEXT_PAGE_BUTTON;
    if (next) platform::clear_window(plot_window());
    platform::close_dialog(dialog);
    return next;
}

}  // namespace

platform::Rgb display_colour(std::int32_t pen) {
    std::int32_t remainder = pen % 16;
    // Pens 16, 32 and so on become 16, which the final % 16 turns into index 0, and pen 17 gives
    // index 1. Negative pens that are not multiples of 16 give white.
    if (remainder == 0) remainder = 16;
    if (remainder < 0) return platform::WHITE;
    return DISPLAY_COLOURS[static_cast<std::size_t>(remainder % 16)];
}

std::array<char, 6> format_i6(std::int32_t value) {
    std::array<char, 6> field;
    put_integer_field(value, field);
    return field;
}

void display_metafile(ViewerState& state) {
    // Once the last page has been reached, the search address goes back to 0, so no page is
    // skipped and the pass starts at page 1.
    if (!state.start_from_beginning && state.search_address == state.page_count) {
        state.search_address = 0;
    }
    const std::int32_t skip = state.search_address;
    if (!platform::activate_window(plot_window())) platform::write_line(plot_window(), " ");

    const float s = scale_factor(state);
    // The shifts put x_min at the left margin and y_max at the top margin. For example, x_min 100
    // with a scale of 0.5 gives x_shift 20 - 50 = -30, and screen_x(100) is then 20.
    state.x_shift = truncate_to_int32(LEFT_MARGIN - static_cast<double>(state.x_min) * s);
    state.y_shift = truncate_to_int32(TOP_MARGIN -
                                      (static_cast<double>(state.window_height) - state.y_max) * s);
    state.display_scale = s;

    platform::clear_window(plot_window());
    state.metafile.rewind();
    std::int32_t page = 1;
    PlotRecord record;
    // A read error (the file changed since its scan) ends the pass as the end of the file does.
    while (read_plot_record(state.metafile, record) == ReadOutcome::record) {
        if (record.code == END_OF_DATA) break;
        // Pages up to skip are read without drawing, but their page ends still advance the count.
        const bool skipped = !state.start_from_beginning && page <= skip;
        if (!skipped) {
            // Codes at or above FIRST_IGNORED_CODE are passed over before the page-end check.
            if (record.code >= FIRST_IGNORED_CODE) continue;
            draw_record(state, record);
        }
        if (!is_page_end(record.code)) continue;
        if (skipped) {
            page = next_page(page);
            continue;
        }
        // Without a search address, page ends neither prompt nor advance page, so every page is
        // drawn into the same window.
        if (!state.use_search_address) continue;
        end_of_page(state, page);
        if (page == state.page_count || !ask_next_page(page)) break;
        page = next_page(page);
    }
    // Rewinding leaves the file at its start for the next pass. end_of_page then frames the page
    // that was reached.
    state.metafile.rewind();
    end_of_page(state, page);
}

int display_metafile(bool) {
    display_metafile(viewer_state());
    return 0;
}

void end_of_page(ViewerState& state, std::int32_t page) {
    const platform::Window plot = plot_window();
    platform::set_graphics_colour(plot, FRAME_GREY);
    const double s = state.display_scale;
    const double h = state.window_height;
    // FRAME_GAP widens the extent on every side before the same transform as screen_x and screen_y
    // is applied.
    const auto left = low_16_bits(
        truncate_to_int32((static_cast<double>(state.x_min) - FRAME_GAP) * s + state.x_shift));
    const auto right = low_16_bits(
        truncate_to_int32((static_cast<double>(state.x_max) + FRAME_GAP) * s + state.x_shift));
    const auto bottom =
        low_16_bits(truncate_to_int32((h - state.y_min + FRAME_GAP) * s + state.y_shift));
    const auto top =
        low_16_bits(truncate_to_int32((h - state.y_max - FRAME_GAP) * s + state.y_shift));
    platform::move_to(plot, left, bottom);
    platform::line_to(plot, right, bottom);
    platform::line_to(plot, right, top);
    platform::line_to(plot, left, top);
    platform::line_to(plot, left, bottom);
    platform::set_graphics_colour(plot, platform::WHITE);

    // The page shown becomes the next pass's search address, so a later display resumes from it.
    state.search_address = state.use_search_address ? page : 0;
    if (state.page_count <= 1) return;

    platform::set_text_position(plot, 1, 1);
    platform::set_graphics_colour(plot, display_colour(1));
    // format_i6 gives a fixed six-character field, so each number takes exactly six characters in
    // the status line.
    const std::array<char, 6> address = format_i6(state.search_address);
    const std::array<char, 6> count = format_i6(state.page_count);
    std::string status = " Page :";
    status.append(address.data(), address.size());
    status += "  :: Max Page :";
    status.append(count.data(), count.size());
    platform::set_text_colour(plot, platform::WHITE);
    platform::write_line(plot, status);
}

}  // namespace viewer
