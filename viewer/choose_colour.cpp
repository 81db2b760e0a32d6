#include "viewer/choose_colour.h"

#include <algorithm>

#include "platform/common_dialogs.h"

namespace viewer {

int choose_colour(bool) {
    platform::CustomColours& custom = platform::custom_colours();
    std::fill(custom.begin(), custom.begin() + 15, platform::WHITE);
    // No owner and no flags: the dialog opens in its small form without the start colour
    // selected.
    platform::ColourDialogRecord record{
        .owner = platform::no_window, .result = COLOUR_DIALOG_START, .custom = &custom, .flags = 0};
    platform::choose_colour_dialog(record);
    return 0;
}

}  // namespace viewer
