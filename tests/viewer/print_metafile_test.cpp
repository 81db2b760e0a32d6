/*
 * Tests the viewer's printing path: to_printer maps plot coordinates onto printer dots for a
 * printer's DeviceCaps, and print_pen and paper_pen_entry pick the pen for a table entry or a plot
 * pen number. print_metafile runs a whole job. Jobs run against a recording fake of the platform
 * layer: each test loads a metafile into a FakeViewer, scripts the print dialog's answer, and
 * compares the fake's log of calls with lines built by helpers such as job_start, page_start, draw
 * and job_end. Viewer state fields such as search_address, print_all_pages, print_colour,
 * mono_mode and print_frame decide which pages print and with which pens.
 */
#include "viewer/print_metafile.h"

#include <gtest/gtest.h>

#include "fake_viewer.h"

namespace {

namespace fake = platform::fake;
using viewer::PrinterPoint;
using viewer::PrintMapping;
using viewer::to_printer;
using viewer_test::FakeViewer;
using viewer_test::join;
using viewer_test::Lines;

// An A4 printer at 600 dots per inch.
constexpr viewer::DeviceCaps A4{4960, 210, 7016, 297};

// The default mapping for the A4 caps; each test changes scale, offsets, orientation or x_max from
// this starting point.
PrintMapping a4_mapping() {
    return PrintMapping{.caps = A4};
}

// In portrait, printer x grows with plot x and printer y falls as plot y grows. At 50% scale with
// no offsets, 5000, 2500 lands at 1227, 6331. Landscape with x_max 320 prints (3000, 2500) where
// portrait prints (2500, 200). This fits landscape taking plot y as x and 10 × 320 − 3000 = 200 as
// y.
TEST(ToPrinter, MapsPointsOntoAnA4PrinterAt600Dpi) {
    PrintMapping m = a4_mapping();
    EXPECT_EQ(to_printer(m, 5000, 2500), (PrinterPoint{2455, 5693}));
    EXPECT_EQ(to_printer(m, 0, 0), (PrinterPoint{94, 6875}));
    EXPECT_EQ(to_printer(m, -500, -500), (PrinterPoint{-142, 7111}));
    m.x_scale_pct = m.y_scale_pct = 50.0f;
    m.x_offset = m.y_offset = 0;
    EXPECT_EQ(to_printer(m, 5000, 2500), (PrinterPoint{1227, 6331}));
    PrintMapping landscape = a4_mapping();
    landscape.portrait = false;
    landscape.x_max = 320;
    EXPECT_EQ(to_printer(landscape, 3000, 2500), to_printer(a4_mapping(), 2500, 200));
    EXPECT_EQ(to_printer(landscape, 3000, 2500), (PrinterPoint{1274, 6780}));
}

// Values from an exact model (Python fractions, truncation toward zero): where a 32-bit product
// would overflow, the exact value; beyond 32 bits the nearest end.
TEST(ToPrinter, FarPointsAndLargeOffsetsWithoutOverflow) {
    constexpr std::int32_t MAX = 2147483647;
    constexpr std::int32_t MIN = -MAX - 1;
    const PrintMapping m = a4_mapping();
    EXPECT_EQ(to_printer(m, MAX, MIN), (PrinterPoint{1014430464, 1014602516}));
    EXPECT_EQ(to_printer(m, MIN, MAX), (PrinterPoint{-1014430276, -1014588765}));
    PrintMapping offsets = a4_mapping();
    offsets.x_offset = offsets.y_offset = MAX;
    EXPECT_EQ(to_printer(offsets, 0, 0), (PrinterPoint{1014430417, -1014588719}));
    offsets.x_offset = offsets.y_offset = MIN;
    EXPECT_EQ(to_printer(offsets, 0, 0), (PrinterPoint{-1014430323, 1014602562}));
    // At 1000000% both results lie beyond 32 bits and stop at MAX. Because plot y runs against
    // printer y, a plot y of MIN also ends at MAX.
    PrintMapping huge = a4_mapping();
    huge.x_scale_pct = huge.y_scale_pct = 1000000.0f;
    EXPECT_EQ(to_printer(huge, MAX, MIN), (PrinterPoint{MAX, MAX}));
    // In landscape, printer x comes from plot y, so plot y MAX gives the same x, 1014430464, as
    // portrait gives for plot x MAX above.
    PrintMapping landscape = a4_mapping();
    landscape.portrait = false;
    landscape.x_max = 214748364;
    EXPECT_EQ(to_printer(landscape, MIN, MAX), (PrinterPoint{1014430464, -2029184403}));
}

// With both sizes reported as 0, each size is taken as 1 mm. The same point then lands far outside
// the page (515840 across) instead of the mapping failing.
TEST(ToPrinter, APrinterReportingNoMillimetresCountsOne) {
    PrintMapping m = a4_mapping();
    m.caps.horz_size = 0;
    m.caps.vert_size = 0;
    EXPECT_EQ(to_printer(m, 5000, 2500), (PrinterPoint{515840, -385880}));
}

// A colour setting wins over any mono_mode left from the previous entry: solid, line_width, and
// the entry's paper colour. Mono mode 1 is solid black at line_width. Mode 2 cycles five styles at
// width 1, so entry 6 is solid again. Every other mode tried (3, 0, −4, 9) is solid black with a
// width cycling from 1 to 8; for example, entry 10 gets width 2.
TEST(PrintPen, ByModeForEachEntry) {
    using platform::PenStyle;
    viewer::ViewerState state;
    state.line_width = 3;
    for (int entry = 1; entry <= 16; ++entry) {
        SCOPED_TRACE(entry);
        state.print_colour = true;
        EXPECT_EQ(viewer::print_pen(state, entry),
                  (viewer::PrintPen{PenStyle::solid, 3, viewer::PAPER_COLOURS[entry]}));
        state.print_colour = false;
        state.mono_mode = 1;
        EXPECT_EQ(viewer::print_pen(state, entry),
                  (viewer::PrintPen{PenStyle::solid, 3, platform::BLACK}));
        state.mono_mode = 2;
        static constexpr PenStyle styles[] = {PenStyle::solid, PenStyle::dash, PenStyle::dot,
                                              PenStyle::dash_dot, PenStyle::dash_dot_dot};
        EXPECT_EQ(viewer::print_pen(state, entry),
                  (viewer::PrintPen{styles[(entry - 1) % 5], 1, platform::BLACK}));
        for (const int mode : {3, 0, -4, 9}) {
            state.mono_mode = mode;
            EXPECT_EQ(viewer::print_pen(state, entry),
                      (viewer::PrintPen{PenStyle::solid, (entry - 1) % 8 + 1, platform::BLACK}));
        }
    }
}

// A pen number maps to 1..16 by its remainder by 16, and a remainder of 0 gives 16 (0, 32, −16,
// MIN). A negative number with a non-zero remainder gives 1, so −1, −15 and −17 all take entry 1.
// MAX leaves 15.
TEST(PaperPenEntry, RemainderBySixteenNegativeTakingEntryOne) {
    const std::pair<std::int32_t, int> cases[] = {
        {1, 1},           {2, 2},    {15, 15}, {16, 16},  {0, 16},
        {32, 16},         {17, 1},   {18, 2},  {21, 5},   {-1, 1},
        {-15, 1},         {-16, 16}, {-17, 1}, {-32, 16}, {-2147483647 - 1, 16},
        {2147483647, 15},
    };
    for (const auto& [pen, entry] : cases) {
        SCOPED_TRACE(pen);
        EXPECT_EQ(viewer::paper_pen_entry(pen), entry);
    }
}

// --- Print jobs against the recording fake ---

std::string point(PrinterPoint p) {
    // Formats a printer point the way the fake logs coordinates: x, a space, then y.
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

// A viewer with its paper pens (pen1 to pen17) and a metafile; print pens follow from pen18.
class PrintJob : public ::testing::Test {
  protected:
    // init_viewer resets the state before the content loads. Each test therefore starts from the
    // defaults the expected logs assume, such as colour printing and colour_pens(1).
    void load(std::string_view content) {
        viewer::init_viewer(viewer.state);
        viewer.load(content);
    }

    // Runs one job answered with these copies on the A4 printer (whose document and page steps
    // all fail when `job_fails`).
    void print(int copies = 1, bool job_fails = false) {
        // The log is cleared first so a test can index it from the dialog line at 0. The scripted
        // answer means: confirmed, these copies, a device context created, default caps (the A4
        // printer), and job_fails.
        fake::clear_log();
        fake::script(fake::PrintDialogAnswer{true, copies, true, {}, job_fails});
        viewer::print_metafile(viewer.state);
    }

    // The log of the pass(es): from start_doc to end_doc, both included.
    static Lines passes() {
        // Takes the first start_doc line and the first end_doc after it. With no end_doc, or no
        // start_doc (start is then the log's end), the result is empty, so a job that never ended
        // cannot match.
        const Lines& log = fake::log();
        const auto start = std::find_if(log.begin(), log.end(), [](const std::string& line) {
            return line.rfind("start_doc ", 0) == 0;
        });
        const auto end = std::find_if(start, log.end(), [](const std::string& line) {
            return line.rfind("end_doc ", 0) == 0;
        });
        return end == log.end() ? Lines{} : Lines(start, end + 1);
    }

    // Keeps, in order, the lines written to any text window: the size lines, the copies line and
    // one StartPage line per printed page.
    static Lines report_lines() {
        Lines lines;
        for (const std::string& line : fake::log()) {
            if (line.rfind("write_line text", 0) == 0) lines.push_back(line);
        }
        return lines;
    }

    FakeViewer viewer;
};

// The dialog, pens, report and document start of a first job on the A4 printer (surface1).
Lines job_start(int copies, const Lines& pens) {
    // The expected order is the dialog and its answer, the 16 print pens, the report window
    // opened, the four caps queried, three report lines, then start_doc.
    return join({
        {
            "print_dialog none none none 0x104 copies 0 document \"VORA-KX.95 Document\"",
            "  -> ok device1 device2 surface1 copies " + std::to_string(copies),
        },
        pens,
        {
            "open_text_window -> text2",
            "device_caps surface1 horz_res -> 4960",
            "device_caps surface1 horz_size -> 210",
            "device_caps surface1 vert_res -> 7016",
            "device_caps surface1 vert_size -> 297",
            "write_line text2 \"  HORZ LEN(mm) =          210\"",
            "write_line text2 \"  VERT LEN(mm) =          297\"",
            "write_line text2 \"  Copies " + std::string(11, ' ') + std::to_string(copies) + "\"",
            "start_doc surface1 \"VORA-KX.95 Document\"",
        },
    });
}

// After end_doc the device context and both device handles are released, then the 16 print pens
// from first_pen on are deleted. The viewer's 17 paper pens remain, which is why live_pens is 17
// after a job.
Lines job_end(int first_pen) {
    Lines lines = {"end_doc surface1", "delete_dc surface1", "release_device_handle device1",
                   "release_device_handle device2"};
    for (int pen = first_pen; pen < first_pen + 16; ++pen) {
        lines.push_back("delete_pen pen" + std::to_string(pen));
    }
    return lines;
}

// Entry e gets PAPER_COLOURS[e] and pen number first_pen + e − 1; in a first job, entry 1 is
// pen18.
Lines colour_pens(int width, int first_pen = 18) {
    Lines lines;
    for (int entry = 1; entry <= 16; ++entry) {
        const platform::Rgb c = viewer::PAPER_COLOURS[static_cast<std::size_t>(entry)];
        lines.push_back("create_pen solid " + std::to_string(width) + " " + std::to_string(c.red) +
                        " " + std::to_string(c.green) + " " + std::to_string(c.blue) + " -> pen" +
                        std::to_string(first_pen + entry - 1));
    }
    return lines;
}

std::string start_page_line(int page) {
    std::string number = std::to_string(page);
    // Pads the page number on the left to 12 characters; page 3, for example, gets 11 spaces.
    return "write_line text2 \"  StartPage " + std::string(12 - number.size(), ' ') + number + "\"";
}

Lines page_start(int page, PrinterPoint at) {
    // A page starts, reports its number, and then moves to its first point.
    return {"start_page surface1", start_page_line(page), "move_to surface1 " + point(at)};
}

Lines draw(int pen, PrinterPoint to) {
    // Each draw selects its pen again before drawing the line, even when the pen has not changed.
    return {"select_pen surface1 pen" + std::to_string(pen), "line_to surface1 " + point(to)};
}

TEST_F(PrintJob, OneColourPageWithEveryPenRule) {
    // Pens 2 and 18 take entry 2 (pen19), -1 takes entry 1 (pen18); the page ends with the file.
    load("0 0 1 3\n5000 2500 2 2\n-500 -500 18 2\n0 0 -1 2\n");
    // search_address 1 makes the first page the shown page, and only the shown page prints.
    viewer.state.search_address = 1;
    print();
    EXPECT_EQ(fake::log(), join({job_start(1, colour_pens(1)),
                                 page_start(1, {94, 6875}),
                                 draw(19, {2455, 5693}),
                                 draw(19, {-142, 7111}),
                                 draw(18, {94, 6875}),
                                 {"end_page surface1"},
                                 job_end(18)}));
    EXPECT_TRUE(viewer.state.report_window_open);
    EXPECT_EQ(fake::live_pens(), 17);
}

TEST_F(PrintJob, NoDisplayedPageStartsAndEndsADocumentWithoutPages) {
    load("0 0 1 3\n5000 2500 2 2\n");
    // search_address 0 means no page is shown, so the document starts and ends with no start_page
    // in between.
    viewer.state.search_address = 0;
    print();
    EXPECT_EQ(passes(), (Lines{"start_doc surface1 \"VORA-KX.95 Document\"", "end_doc surface1"}));
}

// Five pages, each a move and a draw closed by an end code.
std::string five_pages() {
    // Page n moves to (100n, 0), draws to (100n, 500) with pen n, and ends with code −3 at 0 0.
    // That end record's point becomes a last move before end_page.
    std::string content;
    for (int page = 1; page <= 5; ++page) {
        content += std::to_string(page * 100) + " 0 1 3\n";
        content += std::to_string(page * 100) + " 500 " + std::to_string(page) + " 2\n";
        content += "0 0 1 -3\n";
    }
    return content;
}

Lines page_of_five(int page) {
    // Plot pen n takes entry n, so page n draws with pen 17 + n.
    const PrintMapping m = a4_mapping();
    return join({page_start(page, to_printer(m, page * 100, 0)),
                 draw(17 + page, to_printer(m, page * 100, 500)),
                 {"move_to surface1 " + point(to_printer(m, 0, 0)), "end_page surface1"}});
}

TEST_F(PrintJob, TheShownPageAloneIsOneSheet) {
    load(five_pages());
    // With search_address 3 only the third page goes out. The report then holds just the three
    // header lines and a single StartPage 3.
    viewer.state.search_address = 3;
    print();
    EXPECT_EQ(passes(), join({{"start_doc surface1 \"VORA-KX.95 Document\""},
                              page_of_five(3),
                              {"end_doc surface1"}}));
    EXPECT_EQ(report_lines(),
              (Lines{"write_line text2 \"  HORZ LEN(mm) =          210\"",
                     "write_line text2 \"  VERT LEN(mm) =          297\"",
                     "write_line text2 \"  Copies            1\"", start_page_line(3)}));
}

TEST_F(PrintJob, EveryPageAndNoSheetAfterTheEndOfData) {
    load(five_pages() + "0 0 0 999\n10 10 1 3\n20 20 1 2\n");
    // print_all_pages prints from page 1 whatever search_address holds. Code 999 ends the data, so
    // the move and draw after it start no sixth sheet.
    viewer.state.print_all_pages = true;
    viewer.state.search_address = 2;
    print();
    EXPECT_EQ(passes(), join({{"start_doc surface1 \"VORA-KX.95 Document\""},
                              page_of_five(1),
                              page_of_five(2),
                              page_of_five(3),
                              page_of_five(4),
                              page_of_five(5),
                              {"end_doc surface1"}}));
}

TEST_F(PrintJob, TwoCopiesAreTwoWholePasses) {
    // Each copy reruns the whole pass from page 1, so five pages at two copies give ten StartPage
    // lines and ten end_page calls. The third report line states the copy count.
    load(five_pages());
    viewer.state.print_all_pages = true;
    print(2);
    Lines starts;
    for (const std::string& line : report_lines()) {
        if (line.find("StartPage") != std::string::npos) starts.push_back(line);
    }
    EXPECT_EQ(starts,
              (Lines{start_page_line(1), start_page_line(2), start_page_line(3), start_page_line(4),
                     start_page_line(5), start_page_line(1), start_page_line(2), start_page_line(3),
                     start_page_line(4), start_page_line(5)}));
    EXPECT_EQ(report_lines()[2], "write_line text2 \"  Copies            2\"");
    EXPECT_EQ(std::count(fake::log().begin(), fake::log().end(), "end_page surface1"), 10);
}

// The log of a job whose document and page steps failed: each of those steps with its result 0.
Lines failed_steps(Lines lines) {
    // Marks each document and page step with the fake's failing result, " -> 0", as the fake logs
    // a step that failed.
    for (std::string& line : lines) {
        for (const char* step : {"start_doc ", "start_page ", "end_page ", "end_doc "}) {
            if (line.starts_with(step)) line += " -> 0";
        }
    }
    return lines;
}

TEST_F(PrintJob, AJobWhoseStepsFailStillRunsEveryPassToItsEnd) {
    // The program does not look at the results of the document and page steps (the layer tells
    // the user why the job failed): the passes run as ever, the document is ended and the
    // device context and pens are released.
    load(five_pages());
    viewer.state.print_all_pages = true;
    print(1, true);
    EXPECT_EQ(fake::log(),
              failed_steps(join({job_start(1, colour_pens(1)), page_of_five(1), page_of_five(2),
                                 page_of_five(3), page_of_five(4), page_of_five(5), job_end(18)})));
    EXPECT_EQ(fake::live_pens(), 17);
}

TEST_F(PrintJob, NoCopiesNoPass) {
    load(five_pages());
    viewer.state.print_all_pages = true;
    // With 0 copies no pass runs, yet the document is still started and ended.
    print(0);
    EXPECT_EQ(passes(), (Lines{"start_doc surface1 \"VORA-KX.95 Document\"", "end_doc surface1"}));
    EXPECT_EQ(report_lines()[2], "write_line text2 \"  Copies            0\"");
}

TEST_F(PrintJob, TwoEndCodesInARowPrintABlankSheetWithItsFrame) {
    // The second −3 in a row still produces a sheet: its own point starts page 2, and the frame is
    // drawn there too. With print_frame, pen9 traces the extent rectangle after each page's
    // content, closing on its first corner. load derives x_max 320 and y_max 250 from the 3200,
    // 2500 point, and the frame follows them.
    load("0 0 1 3\n3200 2500 1 2\n0 0 1 -3\n100 100 1 -3\n");
    viewer.state.print_all_pages = true;
    viewer.state.print_frame = true;
    ASSERT_EQ(viewer.state.x_max, 320);
    ASSERT_EQ(viewer.state.y_max, 250);
    const Lines frame = {
        "move_to surface1 89 6879",   "select_pen surface1 pen9", "line_to surface1 1610 6879",
        "line_to surface1 1610 5689", "line_to surface1 89 5689", "line_to surface1 89 6879",
    };
    const PrintMapping m = a4_mapping();
    print();
    EXPECT_EQ(passes(), join({{"start_doc surface1 \"VORA-KX.95 Document\""},
                              page_start(1, to_printer(m, 0, 0)),
                              draw(18, to_printer(m, 3200, 2500)),
                              {"move_to surface1 " + point(to_printer(m, 0, 0))},
                              frame,
                              {"end_page surface1"},
                              page_start(2, to_printer(m, 100, 100)),
                              frame,
                              {"end_page surface1"},
                              {"end_doc surface1"}}));
}

TEST_F(PrintJob, IgnoredCodesStartNoPageAndAFirstDrawDrawsFromItsOwnPoint) {
    // Page 1 opens with code 150 and starts at its next record; page 2 opens with a DRAW.
    load("10 10 1 150\n5000 2500 3 2\n0 0 3 2\n1 1 1 -3\n0 0 4 2\n5000 2500 4 2\n");
    viewer.state.print_all_pages = true;
    print();
    // A page opened by a draw first moves to that draw's own point and draws a zero-length line
    // there. Page 2 has no end code, so the end of the file closes it.
    EXPECT_EQ(
        passes(),
        join({{"start_doc surface1 \"VORA-KX.95 Document\""},
              page_start(1, {2455, 5693}),
              draw(20, {2455, 5693}),
              draw(20, {94, 6875}),
              {"move_to surface1 " + point(to_printer(a4_mapping(), 1, 1)), "end_page surface1"},
              page_start(2, {94, 6875}),
              draw(21, {94, 6875}),
              draw(21, {2455, 5693}),
              {"end_page surface1", "end_doc surface1"}}));
}

TEST_F(PrintJob, MovesBeforeTheFirstDrawOnlyPlaceItsStart) {
    // Page 1 moves twice and has a record of code 5 before its DRAW; the last page only moves
    // and is never started, so no blank sheet ends the document.
    load("0 0 1 3\n100 100 1 3\n7 7 1 5\n5000 2500 2 2\n0 0 1 -3\n300 300 1 3\n400 400 1 3\n");
    viewer.state.print_all_pages = true;
    print();
    const PrintMapping m = a4_mapping();
    // The start is the second move's point, 100 100, and the code 5 record at 7 7 does not move
    // it.
    EXPECT_EQ(passes(), join({{"start_doc surface1 \"VORA-KX.95 Document\""},
                              page_start(1, to_printer(m, 100, 100)),
                              draw(19, {2455, 5693}),
                              {"move_to surface1 94 6875", "end_page surface1"},
                              {"end_doc surface1"}}));
}

TEST_F(PrintJob, MonochromePenNumbersAsStylesTwoAndEighteenDashed) {
    load("0 0 1 3\n5000 2500 2 2\n0 0 18 2\n-500 -500 7 2\n");
    viewer.state.search_address = 1;
    viewer.state.print_colour = false;
    viewer.state.mono_mode = 2;
    viewer.state.line_width = 3;  // not used by styles
    print();
    const Lines& log = fake::log();
    // The create_pen lines sit at log[2] to log[17], after the dialog and its answer. Plot pen 7
    // takes entry 7 and pen24, and (7 − 1) % 5 makes it dashed like entry 2.
    static const char* styles[] = {"solid", "dash", "dot", "dash_dot", "dash_dot_dot"};
    for (int entry = 1; entry <= 16; ++entry) {
        EXPECT_EQ(log[static_cast<std::size_t>(1 + entry)],
                  "create_pen " + std::string(styles[(entry - 1) % 5]) + " 1 0 0 0 -> pen" +
                      std::to_string(17 + entry));
    }
    EXPECT_EQ(passes(), join({{"start_doc surface1 \"VORA-KX.95 Document\""},
                              page_start(1, {94, 6875}),
                              draw(19, {2455, 5693}),
                              draw(19, {94, 6875}),
                              draw(24, {-142, 7111}),
                              {"end_page surface1", "end_doc surface1"}}));
}

// Three jobs in a row each create fresh print pens with new numbers: pen18 on, then pen34 on, then
// pen50 on. In colour and in mono mode 1 every pen is solid at line_width 3. In mode 3 the width
// cycles from 1 to 8.
TEST_F(PrintJob, WidthsInColourAndMonochromeAllSolid) {
    load("0 0 1 3\n5000 2500 2 2\n");
    viewer.state.search_address = 1;
    viewer.state.line_width = 3;
    print();
    EXPECT_EQ(Lines(fake::log().begin() + 2, fake::log().begin() + 18), colour_pens(3));
    viewer.state.print_colour = false;
    viewer.state.mono_mode = 1;
    print();
    for (int entry = 1; entry <= 16; ++entry) {
        EXPECT_EQ(fake::log()[static_cast<std::size_t>(1 + entry)],
                  "create_pen solid 3 0 0 0 -> pen" + std::to_string(33 + entry));
    }
    viewer.state.mono_mode = 3;
    print();
    for (int entry = 1; entry <= 16; ++entry) {
        EXPECT_EQ(fake::log()[static_cast<std::size_t>(1 + entry)],
                  "create_pen solid " + std::to_string((entry - 1) % 8 + 1) + " 0 0 0 -> pen" +
                      std::to_string(49 + entry));
    }
}

TEST_F(PrintJob, AReadErrorEndsThePassAndStillEndsThePageAndTheDocument) {
    load("0 0 1 3\n5000 2500 2 2\n0 0 1 2\n");
    // load reads the first content, and rewrite then puts a bad third record in the file that
    // printing reads. The error ends each pass after its one draw, but the page still ends. The
    // second copy repeats that page before the single end_doc.
    viewer.rewrite("0 0 1 3\n5000 2500 2 2\nabc 1 2 3\n0 0 1 2\n");
    viewer.state.search_address = 1;
    print(2);
    const Lines one_copy =
        join({page_start(1, {94, 6875}), draw(19, {2455, 5693}), {"end_page surface1"}});
    EXPECT_EQ(passes(), join({{"start_doc surface1 \"VORA-KX.95 Document\""},
                              one_copy,
                              one_copy,
                              {"end_doc surface1"}}));
}

// A cancelled dialog logs nothing after its answer. A confirmed dialog without a device context
// releases both device handles and stops, so no pens are created and no report window opens.
TEST_F(PrintJob, CancelledDialogOrNoDeviceContextPrintsNothing) {
    load("0 0 1 3\n5000 2500 2 2\n");
    viewer.state.search_address = 1;
    fake::clear_log();
    fake::script(fake::PrintDialogAnswer{false, 1, true, {}});
    viewer::print_metafile(viewer.state);
    EXPECT_EQ(fake::log(),
              (Lines{"print_dialog none none none 0x104 copies 0 document \"VORA-KX.95 Document\"",
                     "  -> cancel"}));
    fake::clear_log();
    fake::script(fake::PrintDialogAnswer{true, 3, false, {}});
    viewer::print_metafile(viewer.state);
    EXPECT_EQ(fake::log(),
              (Lines{"print_dialog none none none 0x104 copies 0 document \"VORA-KX.95 Document\"",
                     "  -> ok device1 device2 none copies 3", "release_device_handle device1",
                     "release_device_handle device2"}));
    EXPECT_FALSE(viewer.state.report_window_open);
    EXPECT_EQ(fake::live_pens(), 17);
}

TEST_F(PrintJob, TheDialogRecordAndTheReportWindowLastFromJobToJob) {
    load("0 0 1 3\n5000 2500 2 2\n");
    viewer.state.search_address = 1;
    print(2);
    // The next job's dialog starts with the copies of the last; the report window is the same
    // one, shown again, and takes the new lines after the old.
    fake::clear_log();
    // The second job reports 0 mm across, and the report prints that 0 as given.
    fake::script(fake::PrintDialogAnswer{true, 1, true, {.horz_res = 2480, .horz_size = 0}});
    viewer::print_metafile(viewer.state);
    const Lines& log = fake::log();
    EXPECT_EQ(log[0],
              "print_dialog none none none 0x104 copies 2 document \"VORA-KX.95 Document\"");
    EXPECT_EQ(log[1], "  -> ok device3 device4 surface2 copies 1");
    // Index 18 comes right after the 16 pens: the existing report window is activated, not opened
    // again. The caps queries then take indexes 19 to 22.
    EXPECT_EQ(log[18], "activate_window text2 -> true");
    EXPECT_EQ(Lines(log.begin() + 23, log.begin() + 26),
              (Lines{"write_line text2 \"  HORZ LEN(mm) =            0\"",
                     "write_line text2 \"  VERT LEN(mm) =          297\"",
                     "write_line text2 \"  Copies            1\""}));
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.starts_with("open_text_window"); }),
              0);

    // A confirmed print setup replaces the record: its copies, no printer of its own.
    viewer.state.print_setup_saved = true;
    viewer.state.print_setup_record.copies = 5;
    viewer.state.print_setup_record.device_mode = platform::DeviceHandle{40};
    viewer.state.print_setup_record.flags = platform::PRINT_PRINT_SETUP;
    fake::clear_log();
    fake::script(fake::PrintDialogAnswer{false, 1, true, {}});
    viewer::print_metafile(viewer.state);
    EXPECT_EQ(fake::log()[0],
              "print_dialog none none none 0x104 copies 5 document \"VORA-KX.95 Document\"");
}

// Extents at the 32-bit limits put the frame corners far off the page, yet each orientation must
// still give exactly one page. The second job runs in landscape on surface2, so the log checked
// below belongs to it.
TEST_F(PrintJob, FarExtentFrameWithoutOverflow) {
    load("0 0 1 3\n5000 2500 2 2\n");
    viewer.state.search_address = 1;
    viewer.state.print_frame = true;
    viewer.state.x_max = 2147483647;
    viewer.state.y_max = 2147483647;
    viewer.state.x_min = -2147483647 - 1;
    viewer.state.y_min = -2147483647 - 1;
    for (const bool portrait : {true, false}) {
        viewer.state.portrait = portrait;
        print();
        EXPECT_EQ(std::count_if(fake::log().begin(), fake::log().end(),
                                [](const std::string& l) { return l.starts_with("end_page "); }),
                  1);
    }
    // The corners in landscape, from the exact model: each beyond 32 bits stops at its end.
    const Lines& log = fake::log();
    // The frame is found by its pen9 select; the move just before it places the first corner.
    const auto frame = std::find(log.begin(), log.end(), "select_pen surface2 pen9");
    ASSERT_NE(frame, log.end());
    EXPECT_EQ(Lines(frame - 1, frame + 5), (Lines{
                                               "move_to surface2 -2147483648 -2147483648",
                                               "select_pen surface2 pen9",
                                               "line_to surface2 -2147483648 6879",
                                               "line_to surface2 2147483647 6879",
                                               "line_to surface2 2147483647 -2147483648",
                                               "line_to surface2 -2147483648 -2147483648",
                                           }));
}

}  // namespace
