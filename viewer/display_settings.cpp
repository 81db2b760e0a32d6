/*
 * Builds dialog 106 from a static template and runs it modally against the shared viewer state.
 * The current scale and paging flags are set into the controls first, and only an OK answer copies
 * the scale and paging choices back. The paging check boxes are enabled and set only when
 * page_count is not 1. The monochrome and line-division boxes are created disabled, and this code
 * only gives them their Japanese captions.
 */
#include "viewer/display_settings.h"

namespace viewer {

namespace {
// Number of scale radio buttons, ids SCALE_200 to SCALE_200 + 3; scale_index runs from 1 to this
// count.
constexpr int SCALE_COUNT = 4;
}

const platform::DialogTemplate& display_settings_template() {
    using platform::ControlKind;
    using platform::STYLE_DISABLED;
    using platform::STYLE_GROUP;
    using platform::STYLE_NONE;
    using platform::STYLE_TAB_STOP;
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. STYLE_GROUP on the 200% button opens a group and the one on the group box starts the
    // next, so the four scale buttons form one group.
    static const platform::DialogTemplate dialog{
        .number = 106,
        .caption = "画面表示方法の設定",
        .close_box = true,
        .modal_frame = true,
        .width = 155,
        .height = 137,
        .font_name = "ＭＳ Ｐゴシック",
        .font_points = 9,
        .controls =
            {
                {SETTINGS_OK, ControlKind::default_push_button, 20, 105, 50, 14, "OK",
                 STYLE_TAB_STOP},
                {2, ControlKind::push_button, 90, 105, 50, 14, "Cancel", STYLE_TAB_STOP},
                {SCALE_200, ControlKind::radio_button, 18, 19, 28, 10, "200%", STYLE_GROUP},
                {SCALE_200 + 1, ControlKind::radio_button, 18, 29, 32, 15, "100%", STYLE_NONE},
                {SCALE_200 + 2, ControlKind::radio_button, 18, 44, 29, 16, "50%", STYLE_NONE},
                {SCALE_200 + 3, ControlKind::radio_button, 18, 59, 28, 13, "25%", STYLE_NONE},
                {platform::NO_CONTROL_ID, ControlKind::group_box, 7, 7, 51, 71, "Scale",
                 STYLE_GROUP},
                {IGNORE_SEARCH_ADDRESS, ControlKind::check_box, 65, 35, 81, 13,
                 "Ignore Search Address", STYLE_DISABLED | STYLE_TAB_STOP},
                {START_FROM_BEGINNING, ControlKind::check_box, 65, 15, 81, 13,
                 "Start From Beginning", STYLE_DISABLED | STYLE_TAB_STOP},
                {MONOCHROME_DISPLAY, ControlKind::check_box, 65, 55, 81, 13, "Monochrome Display",
                 STYLE_DISABLED | STYLE_TAB_STOP},
                {DIVIDE_EACH_LINE, ControlKind::check_box, 65, 75, 81, 13, "Divide Each Line",
                 STYLE_DISABLED | STYLE_TAB_STOP},
            },
    };
    return dialog;
}

void display_settings(ViewerState& state) {
    const platform::Dialog dialog = platform::open_dialog(display_settings_template());
    platform::set_control_text(dialog, MONOCHROME_DISPLAY, "モノクロ表示");
    platform::set_control_text(dialog, DIVIDE_EACH_LINE, "線分毎に分割");
    platform::set_control_text(dialog, IGNORE_SEARCH_ADDRESS, "ｻｰﾁｱﾄﾞﾚｽを無視");
    platform::set_control_text(dialog, START_FROM_BEGINNING, "先頭から再表示");
    // With a single page there is nothing to page through, so both paging boxes stay disabled and
    // unset.
    const bool paged = state.page_count != 1;
    platform::enable_control(dialog, IGNORE_SEARCH_ADDRESS, paged);
    platform::enable_control(dialog, START_FROM_BEGINNING, paged);
    if (paged) {
        platform::set_control_state(dialog, IGNORE_SEARCH_ADDRESS, !state.use_search_address);
        platform::set_control_state(dialog, START_FROM_BEGINNING, state.start_from_beginning);
    }
    // scale_index 3, for example, checks control 1004, the 50% button; an index outside 1 to 4
    // leaves every scale button clear.
    if (state.scale_index >= 1 && state.scale_index <= SCALE_COUNT) {
        platform::set_control_state(dialog, SCALE_200 + state.scale_index - 1, true);
    }
    // Any other result leaves the state as it was.
    if (platform::run_dialog(dialog) == SETTINGS_OK) {
        for (int i = 0; i < SCALE_COUNT; ++i) {
            // The last checked button wins; with none checked, scale_index keeps its value.
            if (platform::control_state(dialog, SCALE_200 + i)) state.scale_index = i + 1;
        }
        state.start_from_beginning = platform::control_state(dialog, START_FROM_BEGINNING);
        if (state.page_count > 1) {
            state.use_search_address = !platform::control_state(dialog, IGNORE_SEARCH_ADDRESS);
            // Ignoring the search address also clears it to 0.
            if (!state.use_search_address) state.search_address = 0;
        }
    }
    platform::close_dialog(dialog);
}

int display_settings(bool) {
    display_settings(viewer_state());
    return 0;
}

}  // namespace viewer
