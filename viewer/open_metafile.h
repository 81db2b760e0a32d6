// Choosing and opening a plot metafile: open-file dialog, scan, display; a retry box on failure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "viewer/viewer_state.h"

namespace viewer {

inline constexpr std::string_view OPEN_TITLE = "VORA-KX ﾒﾀﾌｧｲﾙの指定";
inline constexpr std::string_view OPEN_FILE_NAME = "*.vkm";
inline constexpr std::string_view OPEN_DEFAULT_EXTENSION = "vkm";
inline constexpr std::string_view OPEN_FILTER = "VORA-KX ﾒﾀﾌｧｲﾙ(*.vkm)|*.vkm|All Files (*.*)|*.*||";

// Asks for a metafile until one opens and scans, then displays it. Cancel in the retry box ends
// the program through exit_viewer.
void open_metafile(ViewerState& state);
int open_metafile(bool);  // menu routine

// Shows the open-file dialog; the chosen file's path, or nothing when none was chosen.
std::optional<std::string> ask_metafile_name(std::string_view title, std::string_view file_name,
                                             std::string_view default_extension,
                                             std::string_view filter);

// The filter text with every "|" replaced by NUL, the form the open-file dialog takes.
std::string filter_bars_to_nul(std::string_view filter);

// The last component of a path ("/" separates), cut at its first ".".
std::string base_name_of(std::string_view path);

}  // namespace viewer
