// The viewer's frame: the start-up hook that builds the menus, and the main routine.
#pragma once

namespace viewer {

// Start-up hook: the frame rectangle and the menus (Japanese under code page 932, English
// otherwise). Returns true.
bool build_menus();

// Defaults, frame title, white pen, exit mode and the first open; then lets the menus serve.
void viewer_start_up();

// Main routine: viewer_start_up, then only sleeps.
[[noreturn]] void viewer_main();

}  // namespace viewer
