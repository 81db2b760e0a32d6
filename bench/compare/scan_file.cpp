// The viewer's scan pass over one metafile, as a process of its own, so that bench/compare.sh
// can time it beside `wc -l` (the viewer itself needs a window and a file dialog).
//
//   bench_scan_file FILE
//
// Prints the page count and the extent; exit status 1 when the file cannot be opened or read.
#include <cstdio>

#include "viewer/scan_metafile.h"
#include "viewer/viewer_state.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    static viewer::ViewerState state;
    if (!state.metafile.open(argv[1]) || !viewer::scan_metafile(state)) {
        std::fprintf(stderr, "%s: cannot scan\n", argv[1]);
        return 1;
    }
    std::printf("%d pages, x %d..%d, y %d..%d\n", static_cast<int>(state.page_count),
                static_cast<int>(state.x_min), static_cast<int>(state.x_max),
                static_cast<int>(state.y_min), static_cast<int>(state.y_max));
    return 0;
}
