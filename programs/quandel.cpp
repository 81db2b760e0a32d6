// quandel: the metafile viewer on the Qt windowing layer.
#include "platform/window_layer.h"
#include "viewer/about_box.h"
#include "viewer/shell.h"

int main(int argc, char** argv) {
    return platform::run_program(
        argc, argv, {viewer::build_menus, viewer::viewer_main, &viewer::program_icon()});
}
