/*
 * Drives the display-settings dialog through the recording fake: each case scripts the clicks and
 * the closing button, calls display_settings on a loaded viewer, then compares the logged control
 * calls and the viewer state. The controls are read back only on OK, while Cancel and the close
 * box leave the state as it was. The last case checks the static dialog template.
 */
#include "viewer/display_settings.h"

#include <gtest/gtest.h>

#include "fake_viewer.h"

namespace {

namespace fake = platform::fake;
using platform::DIALOG_CLOSED;
using viewer_test::click;
using viewer_test::FakeViewer;
using viewer_test::join;
using viewer_test::Lines;

// Values that run_dialog returns for the two buttons, logged as "  -> 1" and "  -> 2".
constexpr int OK = 1;
constexpr int CANCEL = 2;

// Every display of dialog 106 begins with these five calls: opening it and labelling the check
// boxes 1010, 1011, 1008 and 1009.
const Lines TEXTS = {
    "open_dialog 106",
    "set_control_text 106 1010 \"モノクロ表示\"",
    "set_control_text 106 1011 \"線分毎に分割\"",
    "set_control_text 106 1008 \"ｻｰﾁｱﾄﾞﾚｽを無視\"",
    "set_control_text 106 1009 \"先頭から再表示\"",
};

// On OK the radio buttons 1002 to 1005 are read in order; 1003 is set for the default scale_index
// 2 and 1005 reads back as 4, so the index is the control id minus 1001.
const Lines READ_SCALE = {
    "control_state 106 1002 -> off",
    "control_state 106 1003 -> off",
    "control_state 106 1004 -> off",
    "control_state 106 1005 -> on",
};

TEST(DisplaySettings, SeveralPagesOkTakesScaleAndPaging) {
    FakeViewer viewer;
    viewer.load("0 0 1 -3\n10 10 1 -3\n20 20 1 2\n");
    ASSERT_EQ(viewer.state.page_count, 3);
    viewer.state.search_address = 2;
    // Clicking 1005, 1008 and 1009 and then OK makes the scale 4, ignores the search address,
    // which also drops search_address from 2 to 0, and restarts the display from the first page.
    fake::script(fake::DialogAnswer{OK, {click(1005), click(1008), click(1009)}});
    display_settings(viewer.state);
    EXPECT_EQ(fake::log(), join({TEXTS,
                                 {
                                     "enable_control 106 1008 on",
                                     "enable_control 106 1009 on",
                                     "set_control_state 106 1008 off",
                                     "set_control_state 106 1009 off",
                                     "set_control_state 106 1003 on",
                                     "run_dialog 106",
                                     "  click 1005 on",
                                     "  click 1008 on",
                                     "  click 1009 on",
                                     "  -> 1",
                                 },
                                 READ_SCALE,
                                 {
                                     "control_state 106 1009 -> on",
                                     "control_state 106 1008 -> on",
                                     "close_dialog 106",
                                 }}));
    EXPECT_EQ(viewer.state.scale_index, 4);
    EXPECT_TRUE(viewer.state.start_from_beginning);
    EXPECT_FALSE(viewer.state.use_search_address);
    EXPECT_EQ(viewer.state.search_address, 0);

    // Shown again, the dialog starts from these settings; unticking 1008 pages again.
    fake::clear_log();
    fake::script(fake::DialogAnswer{OK, {click(1008, false)}});
    display_settings(viewer.state);
    const Lines& log = fake::log();
    // Index 7 is the first line after the five TEXTS lines and the two enable_control lines, so
    // the saved ticks are set before run_dialog.
    EXPECT_EQ(log[7], "set_control_state 106 1008 on");
    EXPECT_EQ(log[8], "set_control_state 106 1009 on");
    EXPECT_EQ(log[9], "set_control_state 106 1005 on");
    EXPECT_TRUE(viewer.state.use_search_address);
    EXPECT_EQ(viewer.state.scale_index, 4);
}

TEST(DisplaySettings, OnePageDisablesPagingAndOkClearsStartFromBeginning) {
    FakeViewer viewer;
    viewer.load("0 0 1 3\n10 10 1 2\n");
    ASSERT_EQ(viewer.state.page_count, 1);
    viewer.state.start_from_beginning = true;
    viewer.state.use_search_address = true;
    fake::script(fake::DialogAnswer{OK, {click(1005)}});
    display_settings(viewer.state);
    // With one page the paging boxes are disabled and never set, and only 1009 is read on OK, so
    // start_from_beginning goes off while use_search_address stays true.
    EXPECT_EQ(fake::log(), join({TEXTS,
                                 {
                                     "enable_control 106 1008 off",
                                     "enable_control 106 1009 off",
                                     "set_control_state 106 1003 on",
                                     "run_dialog 106",
                                     "  click 1005 on",
                                     "  -> 1",
                                 },
                                 READ_SCALE,
                                 {
                                     "control_state 106 1009 -> off",
                                     "close_dialog 106",
                                 }}));
    EXPECT_FALSE(viewer.state.start_from_beginning);
    EXPECT_TRUE(viewer.state.use_search_address);
}

TEST(DisplaySettings, CancelOrCloseBoxChangesNothing) {
    for (const int button : {CANCEL, DIALOG_CLOSED}) {
        SCOPED_TRACE(button);
        FakeViewer viewer;
        viewer.load("0 0 1 -3\n10 10 1 -3\n20 20 1 2\n");
        viewer.state.search_address = 1;
        // Clicks that would change the scale and both ticks are discarded: the log ends with the
        // button's value and close_dialog, with no control reads.
        fake::script(fake::DialogAnswer{button, {click(1002), click(1008), click(1009)}});
        display_settings(viewer.state);
        EXPECT_EQ(fake::log().back(), "close_dialog 106");
        EXPECT_EQ(fake::log()[fake::log().size() - 2], "  -> " + std::to_string(button));
        EXPECT_EQ(viewer.state.scale_index, 2);
        EXPECT_TRUE(viewer.state.use_search_address);
        EXPECT_FALSE(viewer.state.start_from_beginning);
        EXPECT_EQ(viewer.state.search_address, 1);
    }
}

TEST(DisplaySettings, TemplateHoldsTheDialogsControls) {
    const platform::DialogTemplate& dialog = viewer::display_settings_template();
    EXPECT_EQ(dialog.caption, "画面表示方法の設定");
    EXPECT_TRUE(dialog.close_box);
    EXPECT_TRUE(dialog.modal_frame);
    EXPECT_EQ(dialog.width, 155);
    EXPECT_EQ(dialog.height, 137);
    // The four radio buttons form one group.
    const auto index = platform::find_control(dialog, 1004);
    ASSERT_TRUE(index.has_value());
    EXPECT_EQ(platform::radio_group(dialog, *index).size(), 4u);
}

}  // namespace
