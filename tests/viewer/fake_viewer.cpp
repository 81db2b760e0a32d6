/*
 * Builds the expected log lines that the recording fake writes for the display's steps, and a
 * FakeViewer that resets the fake to a 640 by PLOT_HEIGHT plot window and loads a scratch metafile
 * into a viewer state. The helpers return plain string vectors that tests join in order and
 * compare with fake::log(). load writes the file, opens and scans it, then clears the log, so a
 * later comparison sees only what the test itself drives. rewrite changes the file's bytes without
 * reopening or rescanning it.
 */
#include "fake_viewer.h"

#include <gtest/gtest.h>

#include "viewer/scan_metafile.h"

namespace viewer_test {

namespace fake = platform::fake;

Lines join(std::initializer_list<Lines> pieces) {
    Lines all;
    for (const Lines& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

// The frame is a closed loop of five points that starts and ends at (left, bottom), drawn in grey
// 119 119 119, with white set again after it.
Lines frame_lines(int left, int right, int bottom, int top) {
    const auto point = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
    return {
        "set_graphics_colour plot 119 119 119", "move_to plot " + point(left, bottom),
        "line_to plot " + point(right, bottom), "line_to plot " + point(right, top),
        "line_to plot " + point(left, top),     "line_to plot " + point(left, bottom),
        "set_graphics_colour plot 255 255 255",
    };
}

Lines status_lines(std::string_view status) {
    return {
        "set_text_position plot 1 1",
        "set_graphics_colour plot 255 255 255",
        "set_text_colour plot 255 255 255",
        "write_line plot \"" + std::string(status) + "\"",
    };
}

Lines page_dialog_lines(std::string_view page, int button) {
    Lines lines = {
        "open_dialog 107",
        "set_control_text 107 1009 \"" + std::string(page) + "\"",
        "set_control_text 107 1006 \"次ページ\"",
        "set_control_text 107 1007 \"表示確定\"",
        "run_dialog 107",
        "  -> " + std::to_string(button),
    };
    // Only button 1006 clears the plot window before the dialog closes; any other button closes it
    // directly.
    if (button == 1006) lines.push_back("clear_window plot");
    lines.push_back("close_dialog 107");
    return lines;
}

fake::ControlChange click(int id, bool on) {
    return {id, std::nullopt, on};
}

fake::ControlChange type(int id, std::string text) {
    return {id, std::move(text), std::nullopt};
}

Lines display_start() {
    return {"activate_window plot -> true", "clear_window plot"};
}

FakeViewer::FakeViewer() {
    // Resetting the fake gives each FakeViewer an empty log, and window_height takes the same
    // height as the fake's plot window.
    fake::reset({.plot_size = {640, PLOT_HEIGHT}});
    state.window_height = PLOT_HEIGHT;
}

void FakeViewer::load(std::string_view content) {
    path = folder.write("plot.vkm", content);
    ASSERT_TRUE(state.metafile.open(path));
    // An ASSERT failure here returns from load only; the calling test goes on unless it checks for
    // a fatal failure.
    ASSERT_TRUE(scan_metafile(state));
    // Clearing the log after the scan keeps opening and scanning out of what tests compare.
    fake::clear_log();
}

void FakeViewer::rewrite(std::string_view content) {
    folder.write("plot.vkm", content);
}

}  // namespace viewer_test
