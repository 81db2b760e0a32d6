#include "viewer/display_metafile.h"

#include <gtest/gtest.h>

#include <limits>

#include "fake_viewer.h"
#include "viewer/plot_record.h"

namespace {

namespace fake = platform::fake;
using platform::DIALOG_CLOSED;
using viewer_test::display_start;
using viewer_test::FakeViewer;
using viewer_test::frame_lines;
using viewer_test::join;
using viewer_test::Lines;
using viewer_test::page_dialog_lines;
using viewer_test::status_lines;

constexpr int NEXT = 1006;
constexpr int STAY = 1007;

// Three pages, extent 0 to 10 in x and y (display units). At 100 % on a plot window 480 pixels
// high: x_shift 20, y_shift 40 - (480 - 10) = -430, so a point (x, y) lands at (20 + x, 50 - y)
// and the frame runs from x 10 to 40 and from y 60 (bottom) to 30 (top).
constexpr const char* THREE_PAGES =
    "0 0 2 3\n"       // page 1: move to (20, 50)
    "100 0 2 -2\n"    //   red line to (30, 50), page end
    "0 100 4 3\n"     // page 2: move to (20, 40)
    "100 100 4 -3\n"  //   move to (30, 40), page end
    "50 50 7 3\n"     // page 3: move to (25, 45)
    "60 60 7 2\n"     //   blue line to (26, 44)
    "0 0 0 999\n";

const Lines PAGE_1 = {"move_to plot 20 50", "set_graphics_colour plot 255 0 0",
                      "line_to plot 30 50"};
const Lines PAGE_2 = {"move_to plot 20 40", "move_to plot 30 40"};
const Lines PAGE_3 = {"move_to plot 25 45", "set_graphics_colour plot 0 0 255",
                      "line_to plot 26 44"};
const Lines FRAME = frame_lines(10, 40, 60, 30);

Lines end_of_page(const char* page) {
    return join({FRAME, status_lines(std::string(" Page :") + page + "  :: Max Page :     3")});
}

// Page 1, "次ページ", page 2, "表示確定".
const Lines PAGE_1_THEN_2 =
    join({display_start(), PAGE_1, end_of_page("     1"), page_dialog_lines("     1", NEXT), PAGE_2,
          end_of_page("     2"), page_dialog_lines("     2", STAY), end_of_page("     2")});

void answer_page_dialog(int button) {
    fake::script(fake::DialogAnswer{button, {}});
}

TEST(DisplayMetafile, ThreePagesWithTheDefaultSettings) {
    FakeViewer viewer;
    viewer.load(THREE_PAGES);
    ASSERT_EQ(viewer.state.page_count, 3);

    answer_page_dialog(NEXT);
    answer_page_dialog(STAY);
    display_metafile(viewer.state);
    EXPECT_EQ(fake::log(), PAGE_1_THEN_2);
    EXPECT_EQ(viewer.state.search_address, 2);
    EXPECT_EQ(viewer.state.x_shift, 20);
    EXPECT_EQ(viewer.state.y_shift, -430);
    EXPECT_EQ(viewer.state.display_scale, 1.0f);

    // The next display draws page 3 only and ends without a dialog.
    fake::clear_log();
    display_metafile(viewer.state);
    EXPECT_EQ(fake::log(), join({display_start(), PAGE_3, end_of_page("     3")}));
    EXPECT_EQ(viewer.state.search_address, 3);

    // After the last page the display begins again at page 1.
    fake::clear_log();
    answer_page_dialog(DIALOG_CLOSED);
    display_metafile(viewer.state);
    EXPECT_EQ(fake::log(),
              join({display_start(), PAGE_1, end_of_page("     1"),
                    page_dialog_lines("     1", DIALOG_CLOSED), end_of_page("     1")}));
    EXPECT_EQ(viewer.state.search_address, 1);
    EXPECT_EQ(fake::unused_answers(), 0u);
}

TEST(DisplayMetafile, StartFromBeginningRedrawsFromPageOne) {
    FakeViewer viewer;
    viewer.load(THREE_PAGES);
    viewer.state.start_from_beginning = true;

    answer_page_dialog(STAY);
    display_metafile(viewer.state);
    EXPECT_EQ(viewer.state.search_address, 1);

    fake::clear_log();
    answer_page_dialog(NEXT);
    answer_page_dialog(STAY);
    display_metafile(viewer.state);
    EXPECT_EQ(fake::log(), PAGE_1_THEN_2);
    EXPECT_EQ(viewer.state.search_address, 2);
}

TEST(DisplayMetafile, IgnoringTheSearchAddressDrawsEveryPageOverEachOther) {
    FakeViewer viewer;
    viewer.load(THREE_PAGES);
    viewer.state.use_search_address = false;
    display_metafile(viewer.state);
    EXPECT_EQ(fake::log(), join({display_start(), PAGE_1, PAGE_2, PAGE_3, end_of_page("     0")}));
    EXPECT_EQ(viewer.state.search_address, 0);
}

TEST(DisplayMetafile, OnePageHasNoStatusLineAndNoDialog) {
    FakeViewer viewer;
    viewer.load("0 0 2 3\n100 0 2 -2\n");
    display_metafile(viewer.state);
    EXPECT_EQ(fake::log(), join({display_start(),
                                 {"move_to plot 20 40"},
                                 {"set_graphics_colour plot 255 0 0", "line_to plot 30 40"},
                                 frame_lines(10, 40, 50, 30),
                                 frame_lines(10, 40, 50, 30)}));
    EXPECT_EQ(viewer.state.search_address, 1);
}

TEST(DisplayMetafile, CodesThatDrawMoveEndPagesOrPassOver) {
    // Extent x 0 to 11, y 0: every point lands on y 40, at x 20 + x.
    FakeViewer viewer;
    viewer.load(
        "0 0 1 3\n10 0 1 2\n20 0 1 -2\n30 0 1 -3\n40 0 1 -1\n50 0 1 -4\n60 0 1 -13\n"
        "70 0 1 100\n80 0 1 5000\n90 0 1 0\n100 0 1 -14\n110 0 1 2\n");
    ASSERT_EQ(viewer.state.page_count, 6);
    viewer.state.use_search_address = false;
    display_metafile(viewer.state);
    const Lines drawing = {
        "move_to plot 20 40",
        "set_graphics_colour plot 255 255 255",
        "line_to plot 21 40",
        "set_graphics_colour plot 255 255 255",
        "line_to plot 22 40",
        "move_to plot 23 40",
        "set_graphics_colour plot 255 255 255",
        "line_to plot 31 40",
    };
    EXPECT_EQ(fake::log(), join({display_start(), drawing, frame_lines(10, 41, 50, 30),
                                 status_lines(" Page :     0  :: Max Page :     6")}));
}

TEST(DisplayMetafile, PenColours) {
    struct PenCase {
        std::int32_t pen;
        platform::Rgb colour;
    };
    const PenCase cases[] = {
        {0, {0, 0, 0}},
        {16, {0, 0, 0}},
        {-16, {0, 0, 0}},
        {-32, {0, 0, 0}},
        {-1, {255, 255, 255}},
        {-17, {255, 255, 255}},
        {17, {255, 255, 255}},
        {18, {255, 0, 0}},
        {8, {136, 136, 136}},
        {31, {170, 170, 170}},
        {std::numeric_limits<std::int32_t>::max(), {170, 170, 170}},
        {std::numeric_limits<std::int32_t>::min(), {0, 0, 0}},
    };
    for (const PenCase& c : cases) {
        SCOPED_TRACE(c.pen);
        EXPECT_EQ(viewer::display_colour(c.pen), c.colour);
    }
    // The display draws each line in its record's colour.
    FakeViewer viewer;
    viewer.load("0 0 0 3\n10 0 -17 2\n20 0 18 2\n");
    display_metafile(viewer.state);
    const Lines& log = fake::log();
    EXPECT_EQ(log[3], "set_graphics_colour plot 255 255 255");
    EXPECT_EQ(log[5], "set_graphics_colour plot 255 0 0");
}

TEST(DisplayMetafile, ScaleMovesPixels) {
    struct ScaleCase {
        std::int32_t scale_index;
        const char* line;
    };
    // A point at display x 3 with x_min 0: trunc(20 + 3 * s); y lands at 40 at every scale.
    const ScaleCase cases[] = {
        {4, "line_to plot 20 40"},  // 25 %: trunc(20 + 0.75)
        {3, "line_to plot 21 40"},  // 50 %
        {2, "line_to plot 23 40"},  // 100 %
        {1, "line_to plot 26 40"},  // 200 %
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.scale_index);
        FakeViewer viewer;
        viewer.load("0 0 1 3\n30 0 1 2\n");
        viewer.state.scale_index = c.scale_index;
        display_metafile(viewer.state);
        EXPECT_EQ(fake::log()[4], c.line);
    }
}

TEST(DisplayMetafile, FarCoordinatesPassAsTheirLow16Bits) {
    // x 400000 is display x 40000: pixel 40020, which passes as 40020 - 65536.
    FakeViewer viewer;
    viewer.load("0 0 1 3\n400000 0 1 2\n");
    display_metafile(viewer.state);
    EXPECT_EQ(fake::log()[4], "line_to plot -25516 40");
}

TEST(DisplayMetafile, ExtremeExtentsStayDefined) {
    // Values at the ends of the 32-bit range at 200 %: nothing overflows.
    FakeViewer viewer;
    viewer.load("2147483647 2147483647 1 3\n-2147483648 -2147483648 1 2\n");
    viewer.state.scale_index = 1;
    display_metafile(viewer.state);
    EXPECT_EQ(viewer.state.x_min, -214748364);
    EXPECT_EQ(viewer.state.x_shift, 20 + 2 * 214748364);
}

TEST(DisplayMetafile, ReadErrorAfterTheScanEndsThePassLikeTheEndOfFile) {
    FakeViewer viewer;
    viewer.load(THREE_PAGES);
    // The file changes on disk after its scan: page 2 can no longer be read.
    viewer.rewrite("0 0 2 3\n100 0 2 -2\n0 100 4 3\nabc\n50 50 7 3\n60 60 7 2\n");
    answer_page_dialog(NEXT);
    display_metafile(viewer.state);
    EXPECT_EQ(fake::log(), join({display_start(),
                                 PAGE_1,
                                 end_of_page("     1"),
                                 page_dialog_lines("     1", NEXT),
                                 {"move_to plot 20 40"},
                                 end_of_page("     2")}));
    EXPECT_EQ(viewer.state.search_address, 2);
    // The file is rewound: the next pass reads it from its first record.
    viewer::PlotRecord record;
    ASSERT_EQ(read_plot_record(viewer.state.metafile, record), viewer::ReadOutcome::record);
    EXPECT_EQ(record, (viewer::PlotRecord{0, 0, 2, 3}));
}

TEST(DisplayMetafile, FormatI6) {
    EXPECT_EQ(std::string(viewer::format_i6(1).data(), 6), "     1");
    EXPECT_EQ(std::string(viewer::format_i6(123456).data(), 6), "123456");
    EXPECT_EQ(std::string(viewer::format_i6(-12345).data(), 6), "-12345");
    EXPECT_EQ(std::string(viewer::format_i6(1234567).data(), 6), "******");
}

}  // namespace
