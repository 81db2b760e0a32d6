/*
 * Tests open_metafile and the program's start-up. The checks cover base names taken from paths,
 * the open-file filter, the log of choosing and showing a file, and which viewer state fields
 * change. chosen() and ONE_PAGE_DISPLAY build the expected log pieces. StartUp runs the whole
 * program through the fake with scripted answers, which file dialogs, message boxes and page
 * dialogs take in order. A missing, unreadable, FIFO or folder choice brings the retry box: OK
 * there shows the open dialog again, and Cancel deletes the pens and ends the run.
 */
#include "viewer/open_metafile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "fake_viewer.h"
#include "viewer/shell.h"

namespace {

namespace fake = platform::fake;
using viewer_test::display_start;
using viewer_test::FakeViewer;
using viewer_test::frame_lines;
using viewer_test::join;
using viewer_test::Lines;

// Restores the process's current folder, which choosing a file changes.
class KeepCurrentFolder {
  public:
    // Holds the folder that was current at construction.
    KeepCurrentFolder() : folder_(std::filesystem::current_path()) {}
    // Being a destructor, this restore also runs when an ASSERT leaves the test early.
    ~KeepCurrentFolder() { std::filesystem::current_path(folder_); }

  private:
    std::filesystem::path folder_;
};

// The raw string holds the filter's NULs as the two characters backslash and 0, which is how the
// fake's log writes them.
const std::string OPEN_DIALOG =
    R"(get_open_file_name plot "VORA-KX ﾒﾀﾌｧｲﾙ(*.vkm)\0*.vkm\0All Files (*.*)\0*.*\0\0" 1 )"
    R"("*.vkm" "VORA-KX ﾒﾀﾌｧｲﾙの指定" "vkm" 0x1814)";
const std::string RETRY_BOX =
    R"(message_box "File Open Fairue " "Try Again" ok_cancel information)";

// After a choice, the log holds the dialog, the chosen path, the window title with the full path
// and the base name written in white.
Lines chosen(const std::string& path, const std::string& base_name) {
    return {OPEN_DIALOG, "  -> \"" + path + "\"",
            "set_window_title plot \" VORA-KX ﾒﾀﾌｧｲﾙ：" + path + "\"",
            "set_text_colour plot 255 255 255",
            "write_line plot \" Meta_fname = " + base_name + "\""};
}

// A one-page metafile, extent 0 to 10 by 0: a red line from (20, 40) to (30, 40) and its frame.
constexpr const char* ONE_PAGE = "0 0 2 3\n100 0 2 2\n";
// At the default scale the extent's x 0 to 10 lands at 20 to 30, and the frame lies 10 pixels
// outside it on each side: x 10 to 40 and y 50 to 30.
const Lines ONE_PAGE_DISPLAY =
    join({display_start(),
          {"move_to plot 20 40", "set_graphics_colour plot 255 0 0", "line_to plot 30 40"},
          frame_lines(10, 40, 50, 30)});

// The folder part is dropped at the last slash, and the name is cut at its first dot: "plot.a.vkm"
// gives "plot", while the dot in "old.data" does not count. A bare ".vkm" gives an empty name, and
// backslashes are not separators.
TEST(OpenMetafile, BaseNames) {
    struct Case {
        const char* path;
        const char* base_name;
    };
    const Case cases[] = {
        {"/old.data/plot.a.vkm", "plot"},
        {"/data/plot", "plot"},
        {"/data/.vkm", ""},
        {"plot.vkm", "plot"},
        {"/data/C:\\old\\plot.vkm", "C:\\old\\plot"},
    };
    for (const Case& c : cases) EXPECT_EQ(viewer::base_name_of(c.path), c.base_name) << c.path;
}

// sizeof pairs - 1 drops only the array's own closing NUL, so the expected string keeps every
// embedded NUL and ends in the filter's double NUL.
TEST(OpenMetafile, FilterBarsToNul) {
    const char pairs[] = "VORA-KX ﾒﾀﾌｧｲﾙ(*.vkm)\0*.vkm\0All Files (*.*)\0*.*\0\0";
    EXPECT_EQ(viewer::filter_bars_to_nul(viewer::OPEN_FILTER),
              std::string(pairs, sizeof pairs - 1));
}

TEST(OpenMetafile, ChosenFileIsNamedScannedAndDisplayed) {
    const KeepCurrentFolder keep;
    FakeViewer viewer;
    std::filesystem::create_directory(viewer.folder.path() / "old.data");
    const std::string path = viewer.folder.write("old.data/plot.a.vkm", ONE_PAGE);
    // These fields start at values open_metafile must change or keep: for a one-page file
    // start_from_beginning is cleared, use_search_address is set, search_address ends at 1 and
    // scale_index stays 3.
    viewer.state.start_from_beginning = true;
    viewer.state.use_search_address = false;
    viewer.state.search_address = 3;
    viewer.state.scale_index = 3;
    fake::script(fake::FileDialogAnswer{path});
    open_metafile(viewer.state);
    // At 50 % the shifts are 20 and trunc(40 - 480 / 2) = -200: the line runs at y 40 from x 20
    // to 25, the frame from x 15 to 30 and y 45 to 35.
    EXPECT_EQ(
        fake::log(),
        join({chosen(path, "plot"),
              display_start(),
              {"move_to plot 20 40", "set_graphics_colour plot 255 0 0", "line_to plot 25 40"},
              frame_lines(15, 30, 45, 35)}));
    EXPECT_EQ(viewer.state.metafile_path, path);
    EXPECT_EQ(viewer.state.base_name, "plot");
    EXPECT_EQ(viewer.state.page_count, 1);
    EXPECT_FALSE(viewer.state.start_from_beginning);
    EXPECT_TRUE(viewer.state.use_search_address);
    EXPECT_EQ(viewer.state.search_address, 1);  // set to 0, then the display stops at page 1
    EXPECT_EQ(viewer.state.scale_index, 3);
    // The current folder moves to the chosen file's folder; KeepCurrentFolder moves it back.
    EXPECT_EQ(std::filesystem::current_path(), viewer.folder.path() / "old.data");
}

TEST(OpenMetafile, NameWithoutExtensionOpensTheVkmFile) {
    const KeepCurrentFolder keep;
    FakeViewer viewer;
    const std::string path = viewer.folder.write("plot.vkm", ONE_PAGE);
    // The answer lacks ".vkm": plot.vkm is opened, and metafile_path and the window title show the
    // full name.
    fake::script(fake::FileDialogAnswer{(viewer.folder.path() / "plot").string()});
    open_metafile(viewer.state);
    EXPECT_EQ(viewer.state.metafile_path, path);
    EXPECT_EQ(fake::log(), join({chosen(path, "plot"), ONE_PAGE_DISPLAY}));
}

TEST(OpenMetafile, SeveralPagesKeepStartFromBeginning) {
    const KeepCurrentFolder keep;
    FakeViewer viewer;
    const std::string path = viewer.folder.write("two.vkm", "0 0 1 -3\n10 10 1 2\n");
    viewer.state.start_from_beginning = true;
    fake::script(fake::FileDialogAnswer{path});
    // The page dialog of the two-page file is answered with 1007; start_from_beginning stays true
    // because there is more than one page.
    fake::script(fake::DialogAnswer{1007, {}});
    open_metafile(viewer.state);
    EXPECT_EQ(viewer.state.page_count, 2);
    EXPECT_TRUE(viewer.state.start_from_beginning);
    EXPECT_EQ(viewer.state.base_name, "two");
}

// --- At start-up, where Cancel in the retry box ends the program ---

class StartUp : public ::testing::Test {
  protected:
    void SetUp() override {
        // The locale is set for the whole program run and unset again in TearDown.
        setenv("LC_ALL", "ja_JP.UTF-8", 1);
        fake::reset({.plot_size = {640, viewer_test::PLOT_HEIGHT}});
    }
    void TearDown() override { unsetenv("LC_ALL"); }

    // The log from the first open-file dialog on.
    static Lines run() {
        // The program runs with no arguments and must return 0; the log is cut at the first
        // OPEN_DIALOG, so nothing logged before that first dialog is compared.
        EXPECT_EQ(platform::run_program(0, nullptr, {viewer::build_menus, viewer::viewer_main}), 0);
        const Lines& log = fake::log();
        const auto first = std::find(log.begin(), log.end(), OPEN_DIALOG);
        EXPECT_NE(first, log.end());
        return Lines(first, log.end());
    }

    static Lines pens_deleted() {
        // Pen 18 is deleted first, then pens 1 to 17 in order, then end_run.
        Lines lines = {"delete_pen pen18"};
        for (int pen = 1; pen <= 17; ++pen) lines.push_back("delete_pen pen" + std::to_string(pen));
        return join({lines, {"end_run"}});
    }

    const KeepCurrentFolder keep_;
    const testsupport::ScratchDir folder_;
};

TEST_F(StartUp, CancelThenOkShowsTheDialogAgain) {
    const std::string path = folder_.write("one.vkm", ONE_PAGE);
    // Cancel in the file dialog brings the retry box, OK there shows the dialog again, and the
    // third answer chooses the file.
    fake::script(fake::FileDialogAnswer{std::nullopt});
    fake::script(fake::MessageBoxAnswer{platform::MessageResult::ok});
    fake::script(fake::FileDialogAnswer{path});
    EXPECT_EQ(run(), join({{OPEN_DIALOG, "  -> cancel", RETRY_BOX + " -> ok"},
                           chosen(path, "one"),
                           ONE_PAGE_DISPLAY,
                           {"main_routine_ready", "sleep_ms 100"}}));
}

TEST_F(StartUp, CancelInTheRetryBoxEndsTheProgram) {
    fake::script(fake::FileDialogAnswer{std::nullopt});
    fake::script(fake::MessageBoxAnswer{platform::MessageResult::cancel});
    EXPECT_EQ(run(),
              join({{OPEN_DIALOG, "  -> cancel", RETRY_BOX + " -> cancel"}, pens_deleted()}));
    // After Cancel, no pen made during the run is still live.
    EXPECT_EQ(fake::live_pens(), 0);
}

TEST_F(StartUp, UnreadableRecordShowsTheRetryBoxEachTime) {
    // The file opens but its second record cannot be read, so each of the two tries logs the
    // choice followed by the retry box.
    const std::string path = folder_.write("bad.vkm", "0 0 1 3\nabc 0 1 2\n");
    fake::script(fake::FileDialogAnswer{path});
    fake::script(fake::MessageBoxAnswer{platform::MessageResult::ok});
    fake::script(fake::FileDialogAnswer{path});
    fake::script(fake::MessageBoxAnswer{platform::MessageResult::cancel});
    EXPECT_EQ(run(), join({chosen(path, "bad"),
                           {RETRY_BOX + " -> ok"},
                           chosen(path, "bad"),
                           {RETRY_BOX + " -> cancel"},
                           pens_deleted()}));
}

TEST_F(StartUp, ValueBeyond32BitsShowsTheRetryBox) {
    // 3e9 is more than 2147483647, the largest signed 32-bit value.
    const std::string path = folder_.write("big.vkm", "0 0 1 3\n3e9 0 1 2\n");
    fake::script(fake::FileDialogAnswer{path});
    fake::script(fake::MessageBoxAnswer{platform::MessageResult::cancel});
    EXPECT_EQ(run(), join({chosen(path, "big"), {RETRY_BOX + " -> cancel"}, pens_deleted()}));
}

TEST_F(StartUp, MissingFileShowsTheRetryBox) {
    fake::script(fake::FileDialogAnswer{(folder_.path() / "gone.vkm").string()});
    fake::script(fake::MessageBoxAnswer{platform::MessageResult::cancel});
    const Lines log = run();
    // For a missing file, the dialog and its answer are the only lines before the retry box: no
    // title or base name is written.
    ASSERT_EQ(log.size(), 3u + pens_deleted().size());
    EXPECT_EQ(log[2], RETRY_BOX + " -> cancel");
}

TEST_F(StartUp, FifoOrFolderChosenShowsTheRetryBox) {
    // Neither can be read again from its start by every pass; a FIFO without a writer would
    // also hold the open for ever.
    const std::string fifo = (folder_.path() / "pipe.vkm").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string sub_folder = (folder_.path() / "folder.vkm").string();
    ASSERT_TRUE(std::filesystem::create_directory(sub_folder));
    const std::string path = folder_.write("one.vkm", ONE_PAGE);
    fake::script(fake::FileDialogAnswer{fifo});
    fake::script(fake::MessageBoxAnswer{platform::MessageResult::ok});
    fake::script(fake::FileDialogAnswer{sub_folder});
    fake::script(fake::MessageBoxAnswer{platform::MessageResult::ok});
    fake::script(fake::FileDialogAnswer{path});
    // The FIFO and the folder each log only the dialog and its answer before the retry box; the
    // third answer then opens normally.
    EXPECT_EQ(run(), join({{OPEN_DIALOG, "  -> \"" + fifo + "\"", RETRY_BOX + " -> ok", OPEN_DIALOG,
                            "  -> \"" + sub_folder + "\"", RETRY_BOX + " -> ok"},
                           chosen(path, "one"),
                           ONE_PAGE_DISPLAY,
                           {"main_routine_ready", "sleep_ms 100"}}));
}

TEST_F(StartUp, EmptyMetafileShowsAnEmptyPage) {
    const std::string path = folder_.write("empty.vkm", "");
    fake::script(fake::FileDialogAnswer{path});
    // Extent 0 by 0: the frame runs from x 10 to 30 and y 50 to 30.
    EXPECT_EQ(run(), join({chosen(path, "empty"),
                           display_start(),
                           frame_lines(10, 30, 50, 30),
                           {"main_routine_ready", "sleep_ms 100"}}));
    // An empty file still counts as one page.
    EXPECT_EQ(viewer::viewer_state().page_count, 1);
}

TEST_F(StartUp, OpenFromTheMenuReplacesTheMetafile) {
    const std::string first = folder_.write("first.vkm", ONE_PAGE);
    const std::string second = folder_.write("second.vkm", "0 0 1 -3\n10 10 1 2\n");
    fake::script(fake::FileDialogAnswer{first});
    fake::script(fake::FileDialogAnswer{second});
    fake::script(fake::DialogAnswer{1007, {}});
    fake::queue_menu_choice(1, 1);  // 開く(&O)...
    run();
    EXPECT_EQ(viewer::viewer_state().metafile_path, second);
    EXPECT_EQ(viewer::viewer_state().base_name, "second");
    EXPECT_EQ(viewer::viewer_state().page_count, 2);
    // No answer is left over: the menu's open dialog took the second file and its page dialog took
    // the 1007 answer.
    EXPECT_EQ(fake::unused_answers(), 0u);
}

}  // namespace
