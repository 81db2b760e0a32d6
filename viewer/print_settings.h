// Dialog 108: how the metafile is printed (pages, colour or monochrome pens, line width, scale,
// offset, orientation, extent frame), beside facts about the open metafile.
#pragma once

#include "platform/dialog.h"
#include "viewer/viewer_state.h"

namespace viewer {

// Controls of dialog 108.
enum PrintSettingsControl : int {
    PRINT_SETTINGS_OK = 1,
    PRINT_SETTINGS_CANCEL = 1053,
    ALL_PAGES = 1010,
    SHOWN_PAGE_ONLY = 1011,
    PAGES_GROUP = 1012,
    COLOUR_PRINT = 1013,
    MONOCHROME_PRINT = 1014,
    COLOUR_GROUP = 1015,
    X_SCALE = 1016,
    Y_SCALE = 1018,
    SCALE_GROUP = 1020,
    Y_EQUALS_X = 1021,
    PORTRAIT = 1023,
    LANDSCAPE = 1024,
    ORIENTATION_GROUP = 1025,
    X_OFFSET = 1026,
    Y_OFFSET = 1028,
    OFFSET_GROUP = 1030,
    INFO_HEADING = 1031,
    FILE_NAME_LABEL = 1032,
    FILE_NAME = 1033,
    RANGE_HEADING = 1034,
    X_RANGE = 1037,
    Y_RANGE = 1038,
    PAGE_COUNT_LABEL = 1039,
    PAGE_COUNT = 1040,
    SHOWN_PAGE_LABEL = 1041,
    SHOWN_PAGE = 1042,
    PRINT_FRAME = 1043,
    PRINT_FRAME_LABEL = 1044,
    ALL_SOLID = 1045,
    PEN_AS_STYLE = 1046,
    MONO_GROUP = 1047,
    PEN_AS_WIDTH = 1048,
    LINE_WIDTH = 1049,
    LINE_WIDTH_LABEL = 1051,
    LINE_WIDTH_UNIT = 1052,
};

const platform::DialogTemplate& print_settings_template();

// Shows dialog 108 with the settings and the metafile's facts; on OK takes the settings back. A
// number field that does not read as an integer keeps its setting.
void print_settings(ViewerState& state);
int print_settings(bool);  // menu routine

}  // namespace viewer
