/*
 * Tests dialog-unit to pixel conversion and the lookup of controls in a DialogTemplate.
 * find_control maps a control id to its index and never matches NO_CONTROL_ID. radio_group takes
 * an index and returns the indices of the radio buttons in that control's group. A group runs from
 * one control with STYLE_GROUP up to the next, and without such styles it spans the whole dialog.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/dialog.h"

namespace {

using namespace platform;

TEST(DialogUnits, ToPixels) {
    const struct {
        int units, base, x_pixels, y_pixels;
    } cases[] = {
        {0, 6, 0, 0},     {4, 6, 6, 3}, {8, 12, 24, 12},    {50, 6, 75, 38},
        {14, 12, 42, 21}, {1, 6, 2, 1}, {259, 7, 453, 227}, {-10, 6, -15, -8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dialog_units_to_pixels_x(c.units, c.base), c.x_pixels)
            << c.units << " " << c.base;
        EXPECT_EQ(dialog_units_to_pixels_y(c.units, c.base), c.y_pixels)
            << c.units << " " << c.base;
    }
}

// Builds a 10 by 10 control at the origin with no text, so only the id, kind and style matter to
// the group tests.
ControlTemplate control(int id, ControlKind kind, std::uint32_t style = STYLE_NONE) {
    return {id, kind, 0, 0, 10, 10, "", style};
}

// Groups run from a control with the group style to the next one, as in a settings dialog
// whose radio buttons sit after the group box or label that starts their group.
DialogTemplate grouped_template() {
    DialogTemplate t;
    t.number = 108;
    t.controls = {
        control(1, ControlKind::default_push_button, STYLE_GROUP | STYLE_TAB_STOP),
        control(1053, ControlKind::push_button, STYLE_GROUP | STYLE_TAB_STOP),
        control(1010, ControlKind::radio_button),
        control(1011, ControlKind::radio_button),
        control(1012, ControlKind::group_box, STYLE_GROUP),
        control(1013, ControlKind::radio_button),
        control(1014, ControlKind::radio_button),
        control(1015, ControlKind::group_box, STYLE_GROUP),
        control(1022, ControlKind::text, STYLE_GROUP),
        control(1023, ControlKind::radio_button),
        control(1043, ControlKind::check_box),
        control(1024, ControlKind::radio_button),
        control(1025, ControlKind::group_box, STYLE_GROUP),
        control(NO_CONTROL_ID, ControlKind::text),
    };
    return t;
}

// Turns indices from radio_group back into control ids, so the expectations can be written as ids.
std::vector<int> ids(const DialogTemplate& t, const std::vector<std::size_t>& indices) {
    std::vector<int> out;
    for (const std::size_t i : indices) out.push_back(t.controls[i].id);
    return out;
}

// Only radio buttons are ever members. The check box 1043 sits between 1023 and 1024 without
// splitting their group, but asking for it gives an empty list, as does asking for the push button
// 1 or the group box 1012.
TEST(DialogTemplate, RadioGroups) {
    const DialogTemplate t = grouped_template();
    const struct {
        int id;
        std::vector<int> group;
    } cases[] = {
        {1010, {1010, 1011}},
        {1011, {1010, 1011}},
        {1013, {1013, 1014}},
        {1023, {1023, 1024}},
        {1024, {1023, 1024}},
        {1043, {}},
        {1, {}},
        {1012, {}},
    };
    for (const auto& c : cases) {
        const auto index = find_control(t, c.id);
        ASSERT_TRUE(index) << c.id;
        EXPECT_EQ(ids(t, radio_group(t, *index)), c.group) << c.id;
    }
    // An index one past the last control gives an empty group rather than failing.
    EXPECT_TRUE(radio_group(t, t.controls.size()).empty());
}

TEST(DialogTemplate, WithoutGroupStylesTheWholeDialogIsOneGroup) {
    DialogTemplate t;
    t.controls = {control(1, ControlKind::default_push_button),
                  control(1002, ControlKind::radio_button),
                  control(1003, ControlKind::radio_button), control(1008, ControlKind::check_box),
                  control(1005, ControlKind::radio_button)};
    // Index 4 is radio button 1005. With no STYLE_GROUP anywhere, every radio button in the dialog
    // is in its group, and the check box is left out.
    EXPECT_EQ(ids(t, radio_group(t, 4)), (std::vector<int>{1002, 1003, 1005}));
}

TEST(DialogTemplate, FindControl) {
    const DialogTemplate t = grouped_template();
    EXPECT_EQ(find_control(t, 1053), 1u);
    EXPECT_EQ(find_control(t, 9999), std::nullopt);
    // The last control carries NO_CONTROL_ID, yet looking that id up still finds nothing.
    EXPECT_EQ(find_control(t, NO_CONTROL_ID), std::nullopt);  // unaddressed controls stay so
}

}  // namespace
