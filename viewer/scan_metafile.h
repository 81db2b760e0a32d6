// The scan pass: the plot's extent and its number of pages.
#pragma once

#include "viewer/viewer_state.h"

namespace viewer {

// Reads the metafile from its first record to its end and sets x_min, x_max, y_min, y_max and
// page_count. False at a read error; the extent and page count are then of no use. Leaves the
// metafile where it stopped.
bool scan_metafile(ViewerState& state);

}  // namespace viewer
