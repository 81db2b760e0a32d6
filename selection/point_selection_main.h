// The point selection program: copies the records of "selmora1.dat" to "selmora2.dat", keeping
// them by ordinal, by a rectangle and by a void z value, scaling them on the way, and reports the
// totals and the extremes of the coordinates read.
#pragma once

namespace selection {

// Runs the program once, from its files' opening to the closing pause, and ends the run.
[[noreturn]] void point_selection_main();

}  // namespace selection
