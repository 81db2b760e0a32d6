/*
 * Drives the open command. The open-file dialog is shown over the plot window, and the chosen file
 * is opened, named in the window title and status text, and scanned. A failure at any step brings
 * a retry box, and success resets the paging state before the first display. The filter text uses
 * bars as separators and is turned into the NUL-separated form before the dialog sees it.
 */
#include "viewer/open_metafile.h"

#include <filesystem>

#include "platform/common_dialogs.h"
#include "platform/window_layer.h"
#include "viewer/display_metafile.h"
#include "viewer/scan_metafile.h"

namespace viewer {

namespace {

constexpr std::string_view PLOT_TITLE_PREFIX = " VORA-KX ﾒﾀﾌｧｲﾙ：";
constexpr std::uint32_t OPEN_FLAGS = platform::OPEN_FILE_MUST_EXIST |
                                     platform::OPEN_PATH_MUST_EXIST | platform::OPEN_SHOW_HELP |
                                     platform::OPEN_HIDE_READ_ONLY;

// The full path of a file as opened: absolute, without "." and ".." steps; links are kept so
// that the base name is the one the user chose.
std::string full_path(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // When the absolute path cannot be formed, the path is kept as given.
    return error ? path : absolute.lexically_normal().string();
}

// Opens, names and scans the chosen file; false for the retry box.
bool open_and_scan(ViewerState& state, const std::string& path) {
    state.metafile.close();
    if (!state.metafile.open(path)) return false;
    state.metafile_path = full_path(path);
    const platform::Window plot = platform::plot_window();
    platform::set_window_title(plot, std::string(PLOT_TITLE_PREFIX) + state.metafile_path);
    state.base_name = base_name_of(state.metafile_path);
    platform::set_text_colour(plot, platform::WHITE);
    platform::write_line(plot, " Meta_fname = " + state.base_name);
    // The scan's answer decides success, so a file that opens but does not scan also brings the
    // retry box.
    return scan_metafile(state);
}

}  // namespace

std::string filter_bars_to_nul(std::string_view filter) {
    std::string list(filter);
    for (char& c : list) {
        if (c == '|') c = '\0';
    }
    return list;
}

std::string base_name_of(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // For example, "/data/run.1.vkm" gives "run", and a name beginning with "." gives an empty
    // string.
    return std::string(name.substr(0, name.find('.')));
}

std::optional<std::string> ask_metafile_name(std::string_view title, std::string_view file_name,
                                             std::string_view default_extension,
                                             std::string_view filter) {
    platform::OpenFileRequest request;
    request.owner = platform::plot_window();
    request.filter = filter_bars_to_nul(filter);
    // Selects the first filter pair, the metafile pattern of OPEN_FILTER.
    request.filter_index = 1;
    request.file_name = file_name;
    request.title = title;
    request.default_extension = default_extension;
    request.flags = OPEN_FLAGS;
    return platform::get_open_file_name(request);
}

void open_metafile(ViewerState& state) {
    for (;;) {
        const std::optional<std::string> path =
            ask_metafile_name(OPEN_TITLE, OPEN_FILE_NAME, OPEN_DEFAULT_EXTENSION, OPEN_FILTER);
        // A cancelled dialog returns no path and, like a failed open, reaches the retry box.
        if (path && open_and_scan(state, *path)) break;
        const platform::MessageResult answer = platform::message_box(
            "File Open Fairue ", "Try Again", platform::MessageButtons::ok_cancel,
            platform::MessageIcon::information);
        if (answer != platform::MessageResult::ok) exit_viewer(false);
    }
    // Each newly opened file starts with page-wise display on and search_address reset to 0.
    state.use_search_address = true;
    if (state.page_count == 1) state.start_from_beginning = false;
    state.search_address = 0;
    display_metafile(state);
}

int open_metafile(bool) {
    open_metafile(viewer_state());
    return 0;
}

}  // namespace viewer
