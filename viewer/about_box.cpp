/*
 * Holds the About dialog's template and the program's icon drawing, and runs the About dialog from
 * a menu routine. The template and the icon are function-local statics returned by reference, so
 * every caller shares the same objects, built on the first call. about_box opens the dialog from
 * the template, runs it until it ends, and then closes it.
 */
#include "viewer/about_box.h"

namespace viewer {

const platform::DialogTemplate& about_dialog_template() {
    using platform::ControlKind;
    // Positions and sizes are in the dialog's units inside a 209 by 119 box. The OK button (id 1)
    // is the default push button and the only tab stop, and both text controls share
    // NO_CONTROL_ID.
    static const platform::DialogTemplate dialog{
        .number = 102,
        .caption = "",
        .close_box = false,
        .modal_frame = true,
        .width = 209,
        .height = 119,
        .font_name = "ＭＳ Ｐゴシック",
        .font_points = 9,
        .controls =
            {
                {1, ControlKind::default_push_button, 143, 87, 50, 14, "OK",
                 platform::STYLE_TAB_STOP},
                // The icon control shows the program's icon (resource 101).
                {ABOUT_ICON, ControlKind::icon, 31, 24, 20, 20, "101", platform::STYLE_NONE},
                {platform::NO_CONTROL_ID, ControlKind::text, 71, 23, 104, 8,
                 std::string(ABOUT_TITLE_TEXT), platform::STYLE_NONE},
                {platform::NO_CONTROL_ID, ControlKind::text, 75, 40, 90, 18,
                 std::string(ABOUT_VERSION_TEXT), platform::STYLE_NONE},
            },
    };
    return dialog;
}

const platform::IconPicture& program_icon() {
    constexpr platform::Rgb PAPER{255, 255, 255};
    constexpr platform::Rgb EDGE{63, 63, 63};
    constexpr platform::Rgb GRID{191, 191, 191};
    constexpr platform::Rgb RED{255, 0, 0};
    constexpr platform::Rgb BLUE{0, 0, 255};
    constexpr platform::Rgb GREEN{0, 127, 0};
    // Lines are listed in drawing order, so the grid and the pen lines lie over the paper and its
    // edge.
    static const platform::IconPicture icon{
        .background = {0, 0, 127},
        .lines =
            {
                // The sheet, its edge and a faint grid.
                {PAPER, 5, 4, 27, 4, 1},
                {PAPER, 5, 16, 27, 16, 23},
                {EDGE, 4, 3, 28, 3, 1},
                {EDGE, 28, 3, 28, 29, 1},
                {EDGE, 28, 29, 4, 29, 1},
                {EDGE, 4, 29, 4, 3, 1},
                {GRID, 10, 5, 10, 28, 1},
                {GRID, 16, 5, 16, 28, 1},
                {GRID, 22, 5, 22, 28, 1},
                {GRID, 5, 10, 27, 10, 1},
                {GRID, 5, 16, 27, 16, 1},
                {GRID, 5, 22, 27, 22, 1},
                // Three pens' lines, as a plot draws them.
                {RED, 6, 24, 11, 14, 2},
                {RED, 11, 14, 16, 19, 2},
                {RED, 16, 19, 21, 8, 2},
                {RED, 21, 8, 26, 12, 2},
                {BLUE, 6, 12, 13, 8, 1},
                {BLUE, 13, 8, 20, 13, 1},
                {BLUE, 20, 13, 26, 25, 1},
                {GREEN, 6, 27, 26, 27, 1},
                {GREEN, 6, 27, 6, 6, 1},
            },
    };
    return icon;
}

// The bool argument is ignored, whatever run_dialog returns is discarded, and the routine always
// returns 0.
int about_box(bool) {
    const platform::Dialog dialog = platform::open_dialog(about_dialog_template());
    platform::run_dialog(dialog);
    platform::close_dialog(dialog);
    return 0;
}

}  // namespace viewer
