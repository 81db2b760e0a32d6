/*
 * Holds the layout of dialog 107, built once on first use and returned by reference for the
 * program's life. The next-page button is the default push button, so Enter chooses it. The page
 * number text starts empty, below a fixed "Page No." label.
 */
#include "viewer/page_dialog.h"

namespace viewer {

const platform::DialogTemplate& page_dialog_template() {
    using platform::ControlKind;
    static const platform::DialogTemplate dialog{
        .number = 107,
        .caption = "ｻｰﾁｱﾄﾞﾚｽの変更",
        .close_box = true,
        .modal_frame = true,
        .width = 103,
        .height = 53,
        .font_name = "ＭＳ Ｐゴシック",
        .font_points = 9,
        .controls =
            {
                {NEXT_PAGE_BUTTON, ControlKind::default_push_button, 46, 7, 50, 14,
                 std::string(NEXT_PAGE_TEXT), platform::STYLE_TAB_STOP},
                {STAY_BUTTON, ControlKind::push_button, 46, 32, 50, 14, std::string(STAY_TEXT),
                 platform::STYLE_TAB_STOP},
                {PAGE_NUMBER_TEXT, ControlKind::text, 7, 24, 31, 11, "", platform::STYLE_NONE},
                {platform::NO_CONTROL_ID, ControlKind::text, 7, 7, 30, 13, "Page No.",
                 platform::STYLE_NONE},
            },
    };
    return dialog;
}

}  // namespace viewer
