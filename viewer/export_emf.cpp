#include "viewer/export_emf.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/clipboard.h"
#include "platform/drawing.h"
#include "platform/window_layer.h"
#include "viewer/plot_record.h"

namespace viewer {

namespace {

constexpr std::int32_t MARGIN = 10;  // display units left free on every side of the extent

// ((extent) x 25400 + 508000) / 500, truncating toward zero. The products are taken in 64 bits:
// where the 32-bit arithmetic fits, the result is the same; beyond about 84,500 units, where it
// would overflow, the true value is kept, up to the largest 32-bit frame.
std::int32_t frame_length(std::int32_t low, std::int32_t high) {
    const std::int64_t extent = std::int64_t{high} - low;
    const std::int64_t length = (extent * 25400 + 508000) / 500;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(length, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

struct Point {
    std::int32_t x;
    std::int32_t y;
};

// The picture's point of a record: x to the right from the left margin, y downward from the top
// margin. Display units lie within ±214,748,364, so neither difference can overflow.
Point target_point(const ViewerState& state, const PlotRecord& record) {
    return {to_display_units(record.x) - state.x_min + MARGIN,
            state.y_max - to_display_units(record.y) + MARGIN};
}

// One pass over the metafile onto the recording, from the file's first record.
void record_picture(ViewerState& state, platform::Surface recording) {
    std::int32_t page = 1;
    std::optional<std::int32_t> previous_draw_pen;
    PlotRecord record;
    // The end of the file ends the pass, and so does a record that no longer reads (the file
    // changed after its scan): what was recorded up to there is still a whole picture.
    while (read_plot_record(state.metafile, record) == ReadOutcome::record) {
        if (record.code == END_OF_DATA) break;
        const Point to = target_point(state, record);
        const bool skipped = state.use_search_address && page < state.search_address;
        if (state.use_search_address && page > state.search_address) break;
        if (!skipped) {
            if (record.code >= FIRST_IGNORED_CODE) continue;
            const std::int32_t code = drawing_code(record.code);
            if (code == DRAW) {
                if (previous_draw_pen != record.pen) {
                    platform::select_pen(
                        recording,
                        state.paper_pens[static_cast<std::size_t>(paper_pen_entry(record.pen))]);
                }
                platform::line_to(recording, to.x, to.y);
                previous_draw_pen = record.pen;
            } else if (code == MOVE) {
                platform::move_to(recording, to.x, to.y);
            }
        }
        if (!is_page_end(record.code)) continue;
        platform::move_to(recording, to.x, to.y);
        if (state.use_search_address && page < std::numeric_limits<std::int32_t>::max()) ++page;
    }
}

// A file export that could not be written says so, with the file's name and the system's
// reason, in a message box owned by the frame (the export exists under the Japanese menus only).
void tell_export_failure(std::string_view file_name, std::string_view reason) {
    std::string text = "EMFを保存できません: ";
    text += file_name;
    text += '\n';
    text += reason;
    platform::message_box(text, "EMF保存", platform::MessageButtons::ok,
                          platform::MessageIcon::warning);
}

}  // namespace

platform::EmfFrame emf_frame(const ViewerState& state) {
    return {0, 0, frame_length(state.x_min, state.x_max), frame_length(state.y_min, state.y_max)};
}

std::string emf_file_name(std::string_view base_name) {
    const std::size_t end = base_name.find_last_not_of(' ');
    std::string name(base_name.substr(0, end == std::string_view::npos ? 0 : end + 1));
    name += ".emf";
    return name;
}

void write_emf(ViewerState& state, bool to_file) {
    const std::optional<std::string> file_name =
        to_file ? std::optional(emf_file_name(state.base_name)) : std::nullopt;
    const platform::RecordingStart started =
        platform::create_enh_metafile(file_name, emf_frame(state), EMF_DESCRIPTION);
    if (!started.recording) {
        if (file_name) tell_export_failure(*file_name, started.failure);
        return;
    }
    const platform::Surface recording = *started.recording;
    platform::set_map_mode(recording, platform::MapMode::text);
    platform::set_background_mode(recording, platform::BackgroundMode::transparent);
    platform::select_pen(recording, state.white_pen);

    state.metafile.rewind();
    record_picture(state, recording);
    state.metafile.rewind();

    const platform::ClosedRecording closed = platform::close_enh_metafile(recording);
    const platform::EnhMetafile picture = closed.metafile;
    if (to_file) {
        platform::delete_enh_metafile(picture);
        if (!closed.failure.empty()) tell_export_failure(*file_name, closed.failure);
        return;
    }
    if (!platform::open_clipboard(platform::frame_window())) {
        // Nothing is placed on the clipboard; the picture is not kept either.
        platform::delete_enh_metafile(picture);
        return;
    }
    platform::empty_clipboard();
    if (!platform::set_clipboard_enh_metafile(picture)) platform::delete_enh_metafile(picture);
    platform::close_clipboard();
}

int save_emf(bool) {
    write_emf(viewer_state(), true);
    return 0;
}

int copy_emf(bool) {
    write_emf(viewer_state(), false);
    return 0;
}

}  // namespace viewer
