// selmora: the point selection.
#include "selection/point_selection_main.h"

int main() {
    selection::point_selection_main();
}
