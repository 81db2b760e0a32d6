// The parts of the dialog module that depend only on a template.
#include <cstdint>

#include "platform/dialog.h"

namespace platform {

namespace {

// units * base / divisor, rounded to the nearest integer (halves away from zero).
int scale_rounded(int units, int base, int divisor) {
    // The product is taken in 64 bits so that units times base cannot overflow before the
    // division. For example, 5 * 7 / 4 gives (35 + 2) / 4 = 9, and -35 gives (-35 - 2) / 4 = -9.
    const std::int64_t product = static_cast<std::int64_t>(units) * base;
    const std::int64_t half = divisor / 2;
    const std::int64_t rounded =
        product >= 0 ? (product + half) / divisor : (product - half) / divisor;
    return static_cast<int>(rounded);
}

}  // namespace

// Horizontal units are quarters of the base width, so 10 units at base 7 give (70 + 2) / 4 = 18
// pixels.
int dialog_units_to_pixels_x(int units, int base_width) {
    return scale_rounded(units, base_width, 4);
}

int dialog_units_to_pixels_y(int units, int base_height) {
    // Vertical units are eighths of the base height.
    return scale_rounded(units, base_height, 8);
}

std::vector<std::size_t> radio_group(const DialogTemplate& dialog_template, std::size_t index) {
    const auto& controls = dialog_template.controls;
    if (index >= controls.size() || controls[index].kind != ControlKind::radio_button) return {};
    std::size_t first = index;
    while (first > 0 && (controls[first].style & STYLE_GROUP) == 0) --first;
    std::vector<std::size_t> group;
    for (std::size_t i = first; i < controls.size(); ++i) {
        // The group ends at the next STYLE_GROUP control. Controls that are not radio buttons are
        // skipped but do not end the group.
        if (i > first && (controls[i].style & STYLE_GROUP) != 0) break;
        if (controls[i].kind == ControlKind::radio_button) group.push_back(i);
    }
    return group;
}

std::optional<std::size_t> find_control(const DialogTemplate& dialog_template, int control_id) {
    // NO_CONTROL_ID never matches, even if a control in the template carries it.
    if (control_id == NO_CONTROL_ID) return std::nullopt;
    for (std::size_t i = 0; i < dialog_template.controls.size(); ++i) {
        if (dialog_template.controls[i].id == control_id) return i;
    }
    return std::nullopt;
}

}  // namespace platform
