// The colour dialog of the File menu ("色設定..."): shown with the process's custom colours;
// the colour chosen is not used.
#pragma once

#include "platform/types.h"

namespace viewer {

// The colour the dialog's record starts from.
inline constexpr platform::Rgb COLOUR_DIALOG_START{0, 0, 255};

// Menu routine: custom colours 1 to 15 become white (the sixteenth keeps the user's last
// choice), then the dialog is shown.
int choose_colour(bool);

}  // namespace viewer
