// The print-setup dialog of the File menu ("印刷設定(&S)...").
#pragma once

#include "viewer/viewer_state.h"

namespace viewer {

// Shows the print-setup dialog, starting from the last confirmed one without its printer; a
// confirmed dialog is kept in print_setup_record, its device handles released.
void print_setup(ViewerState& state);
int print_setup(bool);  // menu routine

}  // namespace viewer
