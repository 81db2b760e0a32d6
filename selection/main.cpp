// selmora: point selection.
#include "recordio/sequential_file.h"
#include "selection/point_selection_main.h"

int main() {
    selection::point_selection_main();
    // point_selection_main is declared not to return, so this is reached only if it does.
    recordio::end_run();
}
