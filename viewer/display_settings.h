// Dialog 106: the display's scale and how it pages.
#pragma once

#include "platform/dialog.h"
#include "viewer/viewer_state.h"

namespace viewer {

inline constexpr int SETTINGS_OK = 1;
inline constexpr int SCALE_200 = 1002;  // 1002 to 1005: scale_index 1 to 4
inline constexpr int IGNORE_SEARCH_ADDRESS = 1008;
inline constexpr int START_FROM_BEGINNING = 1009;
inline constexpr int MONOCHROME_DISPLAY = 1010;
inline constexpr int DIVIDE_EACH_LINE = 1011;

const platform::DialogTemplate& display_settings_template();

// Shows dialog 106 and, on OK, takes the scale and the paging settings from it.
void display_settings(ViewerState& state);
int display_settings(bool);  // menu routine

}  // namespace viewer
