/*
 * Builds dialog 108 once as a static template whose captions are mostly blank, then fills them in
 * each time it is shown. set_texts writes the fixed captions and the open metafile's name, extent,
 * page count and shown page. set_choices then marks the radio buttons and check boxes and fills
 * the number fields from ViewerState. Only when run_dialog returns OK does read_choices copy the
 * controls back into the same fields, and the dialog is closed after that read. Scales are held as
 * floats in the state but pass through their fields as truncated integers.
 */
#include "viewer/print_settings.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "viewer/integer_field.h"

namespace viewer {

namespace {

using platform::ControlKind;
using platform::STYLE_AUTO_HSCROLL;
using platform::STYLE_BORDER;
using platform::STYLE_CENTRED;
using platform::STYLE_DIGITS_ONLY;
using platform::STYLE_GROUP;
using platform::STYLE_NONE;
using platform::STYLE_TAB_STOP;

// Digits-only edits for the scales and the line width, so a minus sign cannot be typed there,
// unlike the offsets below.
constexpr std::uint32_t NUMBER_EDIT =
    STYLE_BORDER | STYLE_DIGITS_ONLY | STYLE_TAB_STOP | STYLE_AUTO_HSCROLL;
// The offsets take any character, so that a minus sign can be typed.
constexpr std::uint32_t OFFSET_EDIT = STYLE_BORDER | STYLE_TAB_STOP | STYLE_AUTO_HSCROLL;
constexpr std::uint32_t LABEL = STYLE_GROUP;
constexpr std::uint32_t CENTRED_LABEL = STYLE_CENTRED | STYLE_GROUP;

// "座標範囲", 22 blanks, "最小", 4 blanks, "最大": the heading of the two columns of the ranges.
const std::string RANGE_HEADING_TEXT =
    "座標範囲" + std::string(22, ' ') + "最小" + std::string(4, ' ') + "最大";

// Pairs a control id with the caption that set_texts writes into it before the dialog shows.
struct RunTimeText {
    int id;
    std::string_view text;
};

// The fixed texts set before the dialog shows, in the order they are set; the facts of the
// metafile are set between FILE_NAME_LABEL and the cancel button.
constexpr RunTimeText LEADING_TEXTS[] = {
    {PAGES_GROUP, "印刷対象"},
    {ALL_PAGES, "全ﾍﾟｰｼﾞ印刷"},
    {SHOWN_PAGE_ONLY, "表示中のﾍﾟｰｼﾞのみ"},
    {COLOUR_GROUP, "色の扱い"},
    {COLOUR_PRINT, "カラー印刷"},
    {MONOCHROME_PRINT, "モノクロ印刷"},
    {MONO_GROUP, "モノクロ時の設定"},
    {ALL_SOLID, "全て実線"},
    {PEN_AS_STYLE, "ﾍﾟﾝ番号を線種に"},
    {PEN_AS_WIDTH, "ﾍﾟﾝ番号を太さに"},
    {ORIENTATION_GROUP, "印刷方向"},
    {PORTRAIT, "縦"},
    {LANDSCAPE, "横"},
    {SCALE_GROUP, "スケール（％）"},
    {OFFSET_GROUP, "オフセット（100倍）"},
    {LINE_WIDTH_LABEL, "線の太さ"},
    // The unit of the line width, printer dots.
    {LINE_WIDTH_UNIT, "ﾄﾞｯﾄ"},
    {PRINT_FRAME_LABEL, "最大・最小枠の印刷"},
    {INFO_HEADING, "VORA-KX ﾒﾀﾌｧｲﾙ 情報"},
    {FILE_NAME_LABEL, "ﾌｧｲﾙ名"},
};

// Also the cancel button's template text; set_texts writes it once more after the metafile's
// facts.
constexpr std::string_view CANCEL_TEXT = "ｷｬﾝｾﾙ";
constexpr std::string_view PAGE_COUNT_TEXT = "総ﾍﾟｰｼﾞ数";
constexpr std::string_view SHOWN_PAGE_TEXT = "表示中のﾍﾟｰｼﾞ";

// Strips only trailing spaces: "ABC   " gives "ABC". When the text is all blanks or empty,
// find_last_not_of returns npos and the result is an empty view.
std::string_view without_trailing_blanks(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// A scale held as a real, truncated toward zero to the integer the field shows.
std::int32_t truncated_scale(float scale) {
    // -2^31 is exact as a float, so the bounds are tested in float before the cast, which would be
    // undefined outside the int32 range. NaN fails scale >= low and gives the minimum, 3e9 gives
    // the maximum, 99.9 gives 99 and -0.5 gives 0.
    constexpr float low = -2147483648.0f;
    if (!(scale >= low)) return std::numeric_limits<std::int32_t>::min();
    if (scale >= -low) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(scale);
}

// Writes one value through integer_fields. Its width argument is 2 for the line width, 6 for
// scales and offsets and 7 for the page numbers.
void set_number(platform::Dialog dialog, int id, std::int32_t value, int width) {
    platform::set_control_text(dialog, id, integer_fields({value}, width));
}

// The integer typed in the field; the setting keeps its value when there is none.
void read_number(platform::Dialog dialog, int id, std::int32_t& setting) {
    setting = read_integer_field(platform::control_text(dialog, id), setting);
}

// A scale holds a whole percent, so its truncation is the value it keeps.
void read_scale(platform::Dialog dialog, int id, float& setting) {
    // The fallback and the comparison both use the truncated value the field was filled with, so
    // an untouched field never rewrites the setting. With 150.5 the field shows 150 and reads back
    // 150, equal to previous, so 150.5 stays; typing 151 sets 151.0.
    const std::int32_t previous = truncated_scale(setting);
    const std::int32_t value = read_integer_field(platform::control_text(dialog, id), previous);
    if (value != previous) setting = static_cast<float>(value);
}

// Writes the LEADING_TEXTS captions in table order, then the metafile's facts. These are the name
// without trailing blanks, each axis's minimum and maximum as two fields of width 8, page_count,
// and search_address as the shown page.
void set_texts(platform::Dialog dialog, const ViewerState& state) {
    for (const RunTimeText& text : LEADING_TEXTS) {
        platform::set_control_text(dialog, text.id, text.text);
    }
    platform::set_control_text(dialog, FILE_NAME, without_trailing_blanks(state.base_name));
    platform::set_control_text(dialog, RANGE_HEADING, RANGE_HEADING_TEXT);
    platform::set_control_text(dialog, X_RANGE, integer_fields({state.x_min, state.x_max}, 8));
    platform::set_control_text(dialog, Y_RANGE, integer_fields({state.y_min, state.y_max}, 8));
    platform::set_control_text(dialog, PAGE_COUNT_LABEL, PAGE_COUNT_TEXT);
    set_number(dialog, PAGE_COUNT, state.page_count, 7);
    platform::set_control_text(dialog, SHOWN_PAGE_LABEL, SHOWN_PAGE_TEXT);
    set_number(dialog, SHOWN_PAGE, state.search_address, 7);
    platform::set_control_text(dialog, PRINT_SETTINGS_CANCEL, CANCEL_TEXT);
}

// Only turns controls on. Each radio group gets the one button that matches the state, and a check
// box whose setting is false is left as the dialog opened it.
void set_choices(platform::Dialog dialog, const ViewerState& state) {
    platform::set_control_state(dialog, state.print_all_pages ? ALL_PAGES : SHOWN_PAGE_ONLY, true);
    platform::set_control_state(dialog, state.print_colour ? COLOUR_PRINT : MONOCHROME_PRINT, true);
    platform::set_control_state(dialog, state.portrait ? PORTRAIT : LANDSCAPE, true);
    if (state.print_frame) platform::set_control_state(dialog, PRINT_FRAME, true);
    // mono_mode 1 and 2 select their own buttons; any other value, 3 or one out of range, shows as
    // PEN_AS_WIDTH.
    const int mono = state.mono_mode == 1   ? ALL_SOLID
                     : state.mono_mode == 2 ? PEN_AS_STYLE
                                            : PEN_AS_WIDTH;
    platform::set_control_state(dialog, mono, true);
    set_number(dialog, LINE_WIDTH, state.line_width, 2);
    set_number(dialog, X_SCALE, truncated_scale(state.x_scale_pct), 6);
    if (state.y_equals_x) platform::set_control_state(dialog, Y_EQUALS_X, true);
    // With Y=X set, the Y field shows the X scale, so both fields agree even when y_scale_pct
    // differs.
    set_number(dialog, Y_SCALE,
               truncated_scale(state.y_equals_x ? state.x_scale_pct : state.y_scale_pct), 6);
    set_number(dialog, X_OFFSET, state.x_offset, 6);
    set_number(dialog, Y_OFFSET, state.y_offset, 6);
}

// Each two-button group is read from one button, so print_all_pages, print_colour and portrait are
// true only when ALL_PAGES, COLOUR_PRINT and PORTRAIT are on.
void read_choices(platform::Dialog dialog, ViewerState& state) {
    state.print_all_pages = platform::control_state(dialog, ALL_PAGES);
    state.print_colour = platform::control_state(dialog, COLOUR_PRINT);
    state.portrait = platform::control_state(dialog, PORTRAIT);
    // Maps back to 1, 2 or 3; with neither of the first two buttons on the result is 3, so an
    // out-of-range mode becomes 3 on OK.
    state.mono_mode = platform::control_state(dialog, ALL_SOLID)      ? 1
                      : platform::control_state(dialog, PEN_AS_STYLE) ? 2
                                                                      : 3;
    // Monochrome printing takes no width from the field: it keeps the colour width.
    if (state.print_colour) read_number(dialog, LINE_WIDTH, state.line_width);
    state.print_frame = platform::control_state(dialog, PRINT_FRAME);
    state.y_equals_x = platform::control_state(dialog, Y_EQUALS_X);
    // X is read first so that, with Y=X on, y_scale_pct copies the new X value, fraction included,
    // and the Y field is ignored.
    read_scale(dialog, X_SCALE, state.x_scale_pct);
    if (state.y_equals_x) {
        state.y_scale_pct = state.x_scale_pct;
    } else {
        read_scale(dialog, Y_SCALE, state.y_scale_pct);
    }
    read_number(dialog, X_OFFSET, state.x_offset);
    read_number(dialog, Y_OFFSET, state.y_offset);
}

}  // namespace

// Built on the first call as a function-local static and returned by reference to every later
// showing. The letter labels with bare ids 1017 to 1036 are never written by set_texts.
const platform::DialogTemplate& print_settings_template() {
    static const platform::DialogTemplate dialog{
        .number = 108,
        .caption = "ﾒﾀﾌｧｲﾙの印刷方法設定",
        .close_box = true,
        .modal_frame = true,
        .x = 0,
        .y = 0,
        .width = 259,
        .height = 225,
        .font_name = "ＭＳ Ｐゴシック",
        .font_points = 9,
        .controls =
            {
                {PRINT_SETTINGS_OK, ControlKind::default_push_button, 190, 165, 50, 14, "OK",
                 STYLE_GROUP | STYLE_TAB_STOP},
                {PRINT_SETTINGS_CANCEL, ControlKind::push_button, 190, 190, 50, 14,
                 std::string(CANCEL_TEXT), STYLE_GROUP | STYLE_TAB_STOP},
                {ALL_PAGES, ControlKind::radio_button, 10, 20, 70, 15, "", STYLE_NONE},
                {SHOWN_PAGE_ONLY, ControlKind::radio_button, 10, 35, 70, 15, "", STYLE_NONE},
                {PAGES_GROUP, ControlKind::group_box, 5, 10, 85, 45, "", STYLE_GROUP},
                {COLOUR_PRINT, ControlKind::radio_button, 10, 75, 70, 15, "", STYLE_NONE},
                {MONOCHROME_PRINT, ControlKind::radio_button, 10, 90, 70, 15, "", STYLE_NONE},
                {COLOUR_GROUP, ControlKind::group_box, 5, 65, 85, 45, "", STYLE_GROUP},
                {X_SCALE, ControlKind::edit, 115, 20, 55, 15, "", NUMBER_EDIT},
                {1017, ControlKind::text, 105, 20, 10, 15, "X", CENTRED_LABEL},
                {Y_SCALE, ControlKind::edit, 115, 35, 55, 15, "", NUMBER_EDIT},
                {1019, ControlKind::text, 105, 35, 10, 15, "Y", CENTRED_LABEL},
                {SCALE_GROUP, ControlKind::group_box, 100, 10, 75, 60, "", STYLE_NONE},
                {X_OFFSET, ControlKind::edit, 115, 85, 55, 15, "", OFFSET_EDIT},
                {1027, ControlKind::text, 105, 85, 10, 15, "X", CENTRED_LABEL},
                {Y_OFFSET, ControlKind::edit, 115, 101, 55, 15, "", OFFSET_EDIT},
                {1029, ControlKind::text, 105, 101, 10, 15, "Y", CENTRED_LABEL},
                {OFFSET_GROUP, ControlKind::group_box, 100, 75, 75, 45, "", STYLE_NONE},
                {Y_EQUALS_X, ControlKind::check_box, 123, 54, 10, 10, "Check1", STYLE_TAB_STOP},
                {1022, ControlKind::text, 135, 55, 30, 15, "Y=X", LABEL},
                {PORTRAIT, ControlKind::radio_button, 10, 195, 30, 15, "", STYLE_NONE},
                {LANDSCAPE, ControlKind::radio_button, 50, 195, 30, 15, "", STYLE_NONE},
                {ORIENTATION_GROUP, ControlKind::group_box, 5, 185, 85, 30, "", STYLE_GROUP},
                {INFO_HEADING, ControlKind::text, 180, 10, 70, 10, "", LABEL},
                {FILE_NAME_LABEL, ControlKind::text, 185, 25, 60, 10, "", LABEL},
                {FILE_NAME, ControlKind::text, 197, 40, 53, 10, "", LABEL},
                {RANGE_HEADING, ControlKind::text, 185, 55, 60, 20, "", LABEL},
                {1035, ControlKind::text, 185, 75, 10, 15, "X", CENTRED_LABEL},
                {1036, ControlKind::text, 185, 91, 10, 15, "Y", CENTRED_LABEL},
                {X_RANGE, ControlKind::text, 195, 75, 50, 15, "", LABEL},
                {Y_RANGE, ControlKind::text, 195, 91, 50, 15, "", LABEL},
                {PAGE_COUNT_LABEL, ControlKind::text, 185, 110, 35, 15, "", LABEL},
                {PAGE_COUNT, ControlKind::text, 220, 110, 30, 15, "", LABEL},
                {SHOWN_PAGE_LABEL, ControlKind::text, 185, 130, 35, 15, "", LABEL},
                {SHOWN_PAGE, ControlKind::text, 220, 130, 30, 15, "", LABEL},
                {PRINT_FRAME, ControlKind::check_box, 100, 155, 10, 15, "Check2", STYLE_TAB_STOP},
                {PRINT_FRAME_LABEL, ControlKind::text, 111, 159, 65, 10, "", LABEL},
                {ALL_SOLID, ControlKind::radio_button, 10, 130, 70, 15, "", STYLE_NONE},
                {PEN_AS_STYLE, ControlKind::radio_button, 10, 145, 70, 15, "", STYLE_NONE},
                {PEN_AS_WIDTH, ControlKind::radio_button, 10, 160, 70, 15, "", STYLE_NONE},
                {MONO_GROUP, ControlKind::group_box, 5, 120, 85, 60, "", STYLE_GROUP},
                {LINE_WIDTH_LABEL, ControlKind::text, 105, 135, 30, 10, "", LABEL},
                {LINE_WIDTH, ControlKind::edit, 140, 130, 15, 15, "", NUMBER_EDIT},
                // The width's unit, right of its field.
                {LINE_WIDTH_UNIT, ControlKind::text, 157, 135, 18, 10, "", LABEL},
            },
    };
    return dialog;
}

// Fills the dialog, runs it, reads it back only on PRINT_SETTINGS_OK, and closes it last because
// read_choices queries its controls. Any other result from run_dialog leaves ViewerState
// untouched.
void print_settings(ViewerState& state) {
    const platform::Dialog dialog = platform::open_dialog(print_settings_template());
    set_texts(dialog, state);
    set_choices(dialog, state);
    if (platform::run_dialog(dialog) == PRINT_SETTINGS_OK) read_choices(dialog, state);
    platform::close_dialog(dialog);
}

// Menu routine: applies the dialog to the global viewer_state and always returns 0; its bool
// argument is unused.
int print_settings(bool) {
    print_settings(viewer_state());
    return 0;
}

}  // namespace viewer
