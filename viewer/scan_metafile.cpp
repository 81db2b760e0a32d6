/*
 * Makes one pass over the plot records of the rewound metafile, widening a running extent in
 * display units and counting pages. The results go into ViewerState only when the end is reached
 * without a read error.
 */
#include "viewer/scan_metafile.h"

#include <limits>

#include "viewer/plot_record.h"

namespace viewer {

namespace {

constexpr std::int32_t EXTENT_SENTINEL = 9999;

// Counting stops at the largest count rather than overflowing (a file of some 2^31 page ends).
void count_page(std::int32_t& page_count) {
    if (page_count < std::numeric_limits<std::int32_t>::max()) ++page_count;
}

}  // namespace

bool scan_metafile(ViewerState& state) {
    state.metafile.rewind();
    // The extent starts inverted, minimum 9999 and maximum -9999. An x_max still at -9999 after
    // the loop sets the whole extent to 0.
    std::int32_t x_min = EXTENT_SENTINEL;
    std::int32_t y_min = EXTENT_SENTINEL;
    std::int32_t x_max = -EXTENT_SENTINEL;
    std::int32_t y_max = -EXTENT_SENTINEL;
    std::int32_t page_count = 0;
    std::int32_t previous_code = MOVE;
    PlotRecord record;
    for (;;) {
        const ReadOutcome outcome = read_plot_record(state.metafile, record);
        // Returns before any state field is written, so a failed scan leaves the previous extent
        // and page count.
        if (outcome == ReadOutcome::read_error) return false;
        if (outcome == ReadOutcome::end_of_file) {
            if (!is_page_end(previous_code)) count_page(page_count);
            break;
        }
        if (record.code == END_OF_DATA) {
            if (!is_page_end(previous_code)) count_page(page_count);
            break;
        }
        if (is_page_end(record.code)) count_page(page_count);
        if (record.code < FIRST_IGNORED_CODE) {
            const std::int32_t x = to_display_units(record.x);
            const std::int32_t y = to_display_units(record.y);
            if (x > x_max) x_max = x;
            if (x < x_min) x_min = x;
            if (y > y_max) y_max = y;
            if (y < y_min) y_min = y;
        }
        previous_code = record.code;
    }
    if (page_count < 1) page_count = 1;
    if (x_max == -EXTENT_SENTINEL) x_min = x_max = y_min = y_max = 0;
    state.x_min = x_min;
    state.y_min = y_min;
    state.x_max = x_max;
    state.y_max = y_max;
    state.page_count = page_count;
    return true;
}

}  // namespace viewer
