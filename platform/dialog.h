// The dialog module: modal dialogs built from templates held as data.
//
// A template lists its controls with positions and sizes in dialog units, which the layer turns
// into pixels by the dialog font (a horizontal unit is a quarter of the font's average character
// width, a vertical unit an eighth of its height). Radio buttons and check boxes switch
// themselves when clicked; a radio button clears the other radio buttons of its group, a group
// running from a control with the `group` style to the next one. Every push button ends the
// dialog with its id; the close box and Esc end it with DIALOG_CLOSED. Enter presses the push
// button that has the focus, or the default push button while another control has it. Tab moves
// between the controls with a tab stop and the groups of radio buttons, each group one stop at
// its checked button; the arrow keys move within a group, checking the button they reach, round
// from its last button to its first. A radio button or check box too narrow for any text beside
// its indicator shows the indicator alone (a text control beside it is its label); static text
// keeps the columns that its blanks set.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform {

inline constexpr int NO_CONTROL_ID = -1;  // a control that the program never addresses
inline constexpr int DIALOG_CLOSED = 2;   // the result when the close box or Esc ends a dialog

enum class ControlKind : std::uint8_t {
    push_button,
    default_push_button,
    radio_button,
    check_box,
    group_box,
    text,
    edit,
    icon,
};

// Style flags of a control, combined with |.
enum ControlStyle : std::uint32_t {
    STYLE_NONE = 0,
    STYLE_GROUP = 1u << 0,  // starts a group (radio buttons, tab order)
    STYLE_TAB_STOP = 1u << 1,
    STYLE_DISABLED = 1u << 2,
    STYLE_BORDER = 1u << 3,        // edit with a border
    STYLE_DIGITS_ONLY = 1u << 4,   // edit that accepts typed digits alone
    STYLE_CENTRED = 1u << 5,       // text centred (otherwise left)
    STYLE_AUTO_HSCROLL = 1u << 6,  // edit scrolls horizontally
};

struct ControlTemplate {
    int id = NO_CONTROL_ID;
    ControlKind kind = ControlKind::text;
    int x = 0;  // position and size in dialog units
    int y = 0;
    int width = 0;
    int height = 0;
    std::string text;  // UTF-8; for an icon, the name of the picture
    std::uint32_t style = STYLE_NONE;
};

struct DialogTemplate {
    int number = 0;
    std::string caption;  // empty: no caption
    bool close_box = false;
    bool modal_frame = false;  // fixed: nothing to minimise, maximise or size it with; a border
                               // of its own without a caption
    int x = 0;                 // position and size in dialog units
    int y = 0;
    int width = 0;
    int height = 0;
    std::string font_name;  // UTF-8, e.g. "ＭＳ Ｐゴシック"
    int font_points = 9;
    std::vector<ControlTemplate> controls;  // in template order
};

// An open dialog, from open_dialog to close_dialog.
struct Dialog {
    int id = -1;
    friend auto operator<=>(const Dialog&, const Dialog&) = default;
};

// Builds the dialog from its template, owned by the frame window; not shown yet.
Dialog open_dialog(const DialogTemplate& dialog_template);

void set_control_text(Dialog dialog, int control_id, std::string_view text);
std::string control_text(Dialog dialog, int control_id);

// On or off for a radio button or check box (on a radio button, on clears its group).
void set_control_state(Dialog dialog, int control_id, bool on);
bool control_state(Dialog dialog, int control_id);

void enable_control(Dialog dialog, int control_id, bool enabled);

// Shows the dialog modally until a push button, the close box or Esc ends it; returns the id of
// the push button, or DIALOG_CLOSED. The controls keep their values for reading afterwards.
int run_dialog(Dialog dialog);

void close_dialog(Dialog dialog);

// --- Helpers shared by the implementations ---

// Pixels of a dialog-unit length, by the dialog font's base unit (average character width for
// x, height for y), rounded to the nearest pixel as the conversion of dialog units does.
int dialog_units_to_pixels_x(int units, int base_width);
int dialog_units_to_pixels_y(int units, int base_height);

// Indices (into dialog_template.controls) of the radio buttons in the same group as the control
// at `index`, the control itself included; empty if it is not a radio button.
std::vector<std::size_t> radio_group(const DialogTemplate& dialog_template, std::size_t index);

// Index of the control with this id, if any.
std::optional<std::size_t> find_control(const DialogTemplate& dialog_template, int control_id);

}  // namespace platform
