// The enhanced-metafile export against the recording fake: each case reads as the calls that one
// export makes, in order.
#include "viewer/export_emf.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <set>

#include "fake_viewer.h"
#include "interrupted_save.h"
#include "platform/drawing.h"
#include "small_disk.h"
#include "viewer/plot_record.h"

namespace {

namespace fake = platform::fake;
using testsupport::names_in;
using viewer_test::FakeViewer;
using viewer_test::join;
using viewer_test::Lines;
using viewer_test::long_plot;
using viewer_test::SmallDisk;

// The paper pens are pen1 (white, paper pen 0) to pen17 (paper pen 16); the white pen is pen18.
std::string paper_pen(int index) {
    return "pen" + std::to_string(index + 1);
}
constexpr const char* WHITE_PEN = "pen18";

Lines start(const std::string& target, int right, int bottom) {
    return {"create_enh_metafile " + target + " 0 0 " + std::to_string(right) + " " +
                std::to_string(bottom) + " \"VORA-KX\\0\\0\\0\" -> surface1",
            "set_map_mode surface1 text", "set_background_mode surface1 transparent",
            std::string("select_pen surface1 ") + WHITE_PEN};
}

const Lines FILE_END = {"close_enh_metafile surface1 -> emf1", "delete_enh_metafile emf1"};
const Lines CLIPBOARD_END = {"close_enh_metafile surface1 -> emf1", "open_clipboard frame -> true",
                             "empty_clipboard", "set_clipboard_enh_metafile emf1",
                             "close_clipboard"};

std::string move(int x, int y) {
    return "move_to surface1 " + std::to_string(x) + " " + std::to_string(y);
}
std::string line(int x, int y) {
    return "line_to surface1 " + std::to_string(x) + " " + std::to_string(y);
}
std::string select(int paper) {
    return "select_pen surface1 " + paper_pen(paper);
}

// Three pages, extent 0 to 10 in x and y (display units): a point (x, y) lands at
// (x + 10, 20 - y), and the frame is ((10 x 25400 + 508000) / 500) = 1524 on both sides.
constexpr const char* THREE_PAGES =
    "0 0 2 3\n"       // page 1: move to (10, 20)
    "100 0 2 -2\n"    //   red line to (20, 20), page end
    "0 100 4 3\n"     // page 2: move to (10, 10)
    "100 100 4 -3\n"  //   move to (20, 10), page end
    "50 50 7 3\n"     // page 3: move to (15, 15)
    "60 60 7 2\n"     //   blue line to (16, 14)
    "0 0 0 999\n";

const Lines PAGE_1 = {move(10, 20), select(2), line(20, 20), move(20, 20)};
const Lines PAGE_2 = {move(10, 10), move(20, 10), move(20, 10)};
const Lines PAGE_3 = {move(15, 15), select(7), line(16, 14)};

class ExportEmf : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::current_path(viewer.folder.path());
        viewer.state.base_name = "survey" + std::string(250, ' ');
        for (std::size_t i = 0; i < viewer::PAPER_COLOURS.size(); ++i) {
            viewer.state.paper_pens[i] =
                platform::create_pen(platform::PenStyle::solid, 1, viewer::PAPER_COLOURS[i]);
        }
        viewer.state.white_pen =
            platform::create_pen(platform::PenStyle::solid, 1, platform::WHITE);
    }
    void TearDown() override { std::filesystem::current_path(folder_before_); }

    void load(std::string_view content) {
        viewer.load(content);
        viewer.state.search_address = 0;
    }

    // After the export the metafile is rewound: the next read gives its first record.
    void expect_rewound(const viewer::PlotRecord& first) {
        viewer::PlotRecord record;
        ASSERT_EQ(viewer::read_plot_record(viewer.state.metafile, record),
                  viewer::ReadOutcome::record);
        EXPECT_EQ(record, first);
    }

    std::vector<std::uint8_t> file_bytes(const char* name) {
        const std::string bytes = viewer.folder.read(name);
        return {bytes.begin(), bytes.end()};
    }

    const std::filesystem::path folder_before_ = std::filesystem::current_path();
    FakeViewer viewer;
};

TEST_F(ExportEmf, SearchAddressZeroGivesAnEmptyPictureWithTheFullFrame) {
    load(THREE_PAGES);
    viewer::write_emf(viewer.state, true);
    EXPECT_EQ(fake::log(), join({start("\"survey.emf\"", 1524, 1524), FILE_END}));
    expect_rewound({0, 0, 2, 3});
    const auto bytes = fake::enh_metafile_bytes({1});
    ASSERT_TRUE(bytes);
    EXPECT_EQ(file_bytes("survey.emf"), *bytes);
}

TEST_F(ExportEmf, PageWiseDisplayOffRecordsEveryPageOverEachOther) {
    load(THREE_PAGES);
    viewer.state.use_search_address = false;
    viewer::write_emf(viewer.state, true);
    EXPECT_EQ(fake::log(),
              join({start("\"survey.emf\"", 1524, 1524), PAGE_1, PAGE_2, PAGE_3, FILE_END}));
}

TEST_F(ExportEmf, OnlyThePageAtWhichTheDisplayStopped) {
    load(THREE_PAGES);
    const struct {
        std::int32_t search_address;
        Lines records;
    } cases[] = {
        {1, PAGE_1},
        // Skipped pages draw nothing, but their page ends move the current position.
        {2, join({{move(20, 20)}, PAGE_2})},
        {3, join({{move(20, 20), move(20, 10)}, PAGE_3})},
    };
    for (const auto& c : cases) {
        fake::clear_log();
        viewer.state.search_address = c.search_address;
        viewer::write_emf(viewer.state, true);
        const std::string emf = "emf" + std::to_string(c.search_address);
        Lines expected =
            join({start("\"survey.emf\"", 1524, 1524),
                  c.records,
                  {"close_enh_metafile surface1 -> " + emf, "delete_enh_metafile " + emf}});
        for (std::string& l : expected) {
            const auto at = l.find("surface1");
            if (at != std::string::npos)
                l.replace(at, 8, "surface" + std::to_string(c.search_address));
        }
        EXPECT_EQ(fake::log(), expected) << "search_address " << c.search_address;
    }
}

TEST_F(ExportEmf, ADrawOpeningPageThreeStartsAtPageTwosEndPoint) {
    load("0 0 1 3\n100 0 1 -2\n0 100 1 3\n100 100 1 -3\n60 60 7 2\n0 0 0 999\n");
    viewer.state.search_address = 3;
    viewer::write_emf(viewer.state, true);
    EXPECT_EQ(fake::log(), join({start("\"survey.emf\"", 1524, 1524),
                                 {move(20, 20), move(20, 10), select(7), line(16, 14)},
                                 FILE_END}));
}

TEST_F(ExportEmf, PensAreSelectedWhenTheDrawPenChanges) {
    // Extent x 0 to 123 and y -123 to 0: a point (x, y) lands at (x + 10, 10 - y); the frame is
    // (123 x 25400 + 508000) / 500 = 7264 on both sides.
    load(
        "0 0 5 3\n"
        "10 0 5 2\n"    // cyan, paper pen 5
        "20 0 5 2\n"    // the same pen: no selection
        "30 0 21 2\n"   // pen 21 is paper pen 5 again, selected because the number changed
        "40 0 1 150\n"  // ignored
        "50 0 21 2\n"
        "60 0 1 -20\n"  // no drawing, no page end
        "70 0 -1 2\n"   // negative pens draw as pen 1 does: paper pen 1, black
        "80 0 -17 2\n"
        "90 0 -16 2\n"  // a multiple of 16 takes paper pen 16
        "100 0 0 2\n"
        "1234 -1234 16 2\n");  // 123 and -123 display units
    viewer.state.search_address = 1;
    viewer::write_emf(viewer.state, true);
    EXPECT_EQ(fake::log(),
              join({start("\"survey.emf\"", 7264, 7264),
                    {move(10, 10), select(5), line(11, 10), line(12, 10), select(5), line(13, 10),
                     line(15, 10), select(1), line(17, 10), select(1), line(18, 10), select(16),
                     line(19, 10), select(16), line(20, 10), select(16), line(133, 133)},
                    FILE_END}));
}

TEST_F(ExportEmf, FrameRectangle) {
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    const struct {
        std::int32_t x_min, x_max, y_min, y_max;
        std::int32_t right, bottom;
    } cases[] = {
        {0, 0, 0, 0, 1016, 1016},
        {-10, 3200, -20, 2500, 164084, 129032},
        // The last extent whose 32-bit products fit, and the first that would overflow them:
        // (84527 x 25400 + 508000) / 500 = 4294987.6.
        {0, 84526, 0, 84527, 4294936, 4294987},
        {-50000, 50000, 0, 1000000, 5081016, 50801016},
        // Beyond the 32-bit range the frame stays at its largest value.
        {-214748364, 214748364, 9999, 214748364, MAX, MAX},
    };
    for (const auto& c : cases) {
        viewer.state.x_min = c.x_min;
        viewer.state.x_max = c.x_max;
        viewer.state.y_min = c.y_min;
        viewer.state.y_max = c.y_max;
        EXPECT_EQ(viewer::emf_frame(viewer.state), (platform::EmfFrame{0, 0, c.right, c.bottom}))
            << c.x_min << " " << c.x_max << " " << c.y_min << " " << c.y_max;
    }
}

TEST_F(ExportEmf, FileNames) {
    EXPECT_EQ(viewer::emf_file_name("survey" + std::string(250, ' ')), "survey.emf");
    EXPECT_EQ(viewer::emf_file_name(std::string(256, ' ')), ".emf");
    EXPECT_EQ(viewer::emf_file_name(""), ".emf");
    EXPECT_EQ(viewer::emf_file_name("a b  "), "a b.emf");
}

TEST_F(ExportEmf, ToTheClipboardTheSameBytesAsTheFile) {
    load(THREE_PAGES);
    viewer.state.search_address = 1;
    viewer::write_emf(viewer.state, false);
    EXPECT_EQ(fake::log(), join({start("memory", 1524, 1524), PAGE_1, CLIPBOARD_END}));
    EXPECT_EQ(fake::clipboard_enh_metafile(), platform::EnhMetafile{1});
    expect_rewound({0, 0, 2, 3});
    viewer::write_emf(viewer.state, true);
    const auto on_clipboard = fake::enh_metafile_bytes({1});
    ASSERT_TRUE(on_clipboard);
    EXPECT_EQ(file_bytes("survey.emf"), *on_clipboard);
}

TEST_F(ExportEmf, AClipboardThatDoesNotOpenGetsNothing) {
    fake::reset({.plot_size = {640, viewer_test::PLOT_HEIGHT}, .clipboard_opens = false});
    SetUp();
    load(THREE_PAGES);
    viewer.state.search_address = 1;
    viewer::write_emf(viewer.state, false);
    EXPECT_EQ(fake::log(), join({start("memory", 1524, 1524),
                                 PAGE_1,
                                 {"close_enh_metafile surface1 -> emf1",
                                  "open_clipboard frame -> false", "delete_enh_metafile emf1"}}));
    EXPECT_FALSE(fake::clipboard_enh_metafile());
}

// The message box of an export that cannot be written: the file's name and the system's reason.
std::string failure_box(const std::string& name, const std::string& reason) {
    return "message_box \"EMFを保存できません: " + name + "\\n" + reason +
           "\" \"EMF保存\" ok warning -> ok";
}

constexpr std::string_view OLD_EXPORT = "the export made before, kept whole";

// An export whose file cannot be created says so before reading the metafile, and leaves the
// folder as it was.
TEST_F(ExportEmf, AFileThatCannotBeCreatedIsReportedBeforeReading) {
    load(THREE_PAGES);
    viewer.state.search_address = 1;
    const std::filesystem::path folder = viewer.folder.path();
    const struct {
        const char* what;
        std::string base_name;
        std::string reason;
    } cases[] = {
        {"a folder in the way", "survey", "Is a directory"},
        {"a name too long", std::string(300, 'n'), "File name too long"},
        {"a folder that does not exist", "gone/survey", "No such file or directory"},
    };
    std::filesystem::create_directory(folder / "survey.emf");
    for (const auto& c : cases) {
        fake::clear_log();
        fake::script(fake::MessageBoxAnswer{});
        const std::set<std::string> before = names_in(folder);
        viewer.state.base_name = c.base_name;
        const std::string name = c.base_name + ".emf";
        viewer::write_emf(viewer.state, true);
        EXPECT_EQ(fake::log(),
                  (Lines{"create_enh_metafile \"" + name +
                             "\" 0 0 1524 1524 \"VORA-KX\\0\\0\\0\" -> none \"" + c.reason + "\"",
                         failure_box(name, c.reason)}))
            << c.what;
        EXPECT_EQ(names_in(folder), before) << c.what;
        // The metafile was not read, nor rewound: it is still where the scan left it, at its end.
        viewer::PlotRecord record;
        EXPECT_EQ(viewer::read_plot_record(viewer.state.metafile, record),
                  viewer::ReadOutcome::end_of_file)
            << c.what;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder / "survey.emf"));
}

// An export whose name is a FIFO, or a link to one, is refused with the reason before the metafile
// is read: renaming the new picture over the FIFO would put a regular file in its place.
TEST_F(ExportEmf, AnExportOverAFifoIsRefusedAndLeavesTheFifo) {
    load(THREE_PAGES);
    viewer.state.search_address = 1;
    const std::filesystem::path folder = viewer.folder.path();
    for (const bool through_link : {false, true}) {
        SCOPED_TRACE(through_link ? "a link to a FIFO" : "a FIFO");
        std::filesystem::remove(folder / "survey.emf");
        std::filesystem::remove(folder / "plots.fifo");
        const std::filesystem::path fifo = folder / (through_link ? "plots.fifo" : "survey.emf");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0) << std::strerror(errno);
        if (through_link) std::filesystem::create_symlink("plots.fifo", folder / "survey.emf");
        const std::set<std::string> before = names_in(folder);
        fake::clear_log();
        fake::script(fake::MessageBoxAnswer{});
        viewer.state.base_name = "survey";
        viewer::write_emf(viewer.state, true);
        EXPECT_EQ(fake::log(), (Lines{"create_enh_metafile \"survey.emf\" 0 0 1524 1524 "
                                      "\"VORA-KX\\0\\0\\0\" -> none \"A FIFO, not a regular file\"",
                                      failure_box("survey.emf", "A FIFO, not a regular file")}));
        EXPECT_EQ(names_in(folder), before);
        EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(fifo)));
        EXPECT_EQ(std::filesystem::is_symlink(folder / "survey.emf"), through_link);
    }
}

// On a read-only folder and on a disk that fills during the export, the old export stays whole
// and no other file is left.
TEST_F(ExportEmf, AFileThatCannotBeWrittenLeavesTheOldOneWhole) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root, as CI runs";
    load(long_plot(20000));  // some 400 KB of records
    viewer.state.search_address = 1;
    const struct {
        const char* what;
        bool read_only;
        Lines log_end;
    } cases[] = {
        // Extent 0 to 999 by 0 to 996: (999 x 25400 + 508000) / 500 = 51765.2 and
        // (996 x 25400 + 508000) / 500 = 51612.8.
        {"a read-only folder",
         true,
         {"create_enh_metafile \"survey.emf\" 0 0 51765 51612 \"VORA-KX\\0\\0\\0\" -> none "
          "\"Read-only file system\"",
          failure_box("survey.emf", "Read-only file system")}},
        {"a full disk",
         false,
         {"close_enh_metafile surface1 -> emf1 \"No space left on device\"",
          "delete_enh_metafile emf1", failure_box("survey.emf", "No space left on device")}},
    };
    for (const auto& c : cases) {
        const std::filesystem::path disk = viewer.folder.path() / "disk";
        SmallDisk small(disk, "size=128k");
        // A container without the right to mount refuses even root (CI's machines allow it).
        if (!small.mounted() && errno == EPERM) GTEST_SKIP() << "no tmpfs can be mounted here";
        ASSERT_TRUE(small.mounted()) << std::strerror(errno);
        viewer.folder.write("disk/survey.emf", OLD_EXPORT);
        if (c.read_only) small.make_read_only();
        std::filesystem::current_path(disk);
        fake::clear_log();
        fake::script(fake::MessageBoxAnswer{});
        viewer.state.base_name = "survey";
        viewer::write_emf(viewer.state, true);
        std::filesystem::current_path(viewer.folder.path());
        const Lines log = fake::log();
        ASSERT_GE(log.size(), c.log_end.size()) << c.what;
        EXPECT_EQ(Lines(log.end() - static_cast<std::ptrdiff_t>(c.log_end.size()), log.end()),
                  c.log_end)
            << c.what;
        EXPECT_EQ(names_in(disk), std::set<std::string>{"survey.emf"}) << c.what;
        EXPECT_EQ(viewer.folder.read("disk/survey.emf"), OLD_EXPORT) << c.what;
    }
}

// An export kept in a folder of its own and reached by a symbolic link: the file that the link
// leads to takes the new picture, the link stays, and no folder keeps anything else.
TEST_F(ExportEmf, AnExportOverASymbolicLinkReplacesTheFileItLeadsTo) {
    load(THREE_PAGES);
    viewer.state.search_address = 1;
    const std::filesystem::path folder = viewer.folder.path();
    viewer.folder.write("exports/survey.emf", OLD_EXPORT);
    std::filesystem::create_symlink("exports/survey.emf", folder / "survey.emf");
    const std::set<std::string> before = names_in(folder);
    const std::set<std::string> exports_before = names_in(folder / "exports");
    viewer::write_emf(viewer.state, true);
    EXPECT_EQ(fake::log(), join({start("\"survey.emf\"", 1524, 1524), PAGE_1, FILE_END}));
    ASSERT_TRUE(std::filesystem::is_symlink(folder / "survey.emf"));
    EXPECT_EQ(std::filesystem::read_symlink(folder / "survey.emf"), "exports/survey.emf");
    const auto bytes = fake::enh_metafile_bytes({1});
    ASSERT_TRUE(bytes);
    EXPECT_EQ(file_bytes("exports/survey.emf"), *bytes);
    EXPECT_EQ(names_in(folder), before);
    EXPECT_EQ(names_in(folder / "exports"), exports_before);
}

// A child that exports the whole plot as "survey.emf"; its process id.
pid_t start_export(viewer::ViewerState& state) {
    const pid_t child = ::fork();
    if (child == 0) {
        // As a program started from a terminal: both signals end it.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        viewer::write_emf(state, true);
        std::_Exit(0);
    }
    return child;
}

// An ending signal in the middle of an export: the program ends by it, the old export is whole
// and the temporary file is gone.
TEST_F(ExportEmf, AnExportInterruptedBySignalLeavesTheOldFileWhole) {
    load(long_plot(400000));  // some 8 MB of records
    viewer.state.base_name = "survey";
    viewer.state.use_search_address = false;
    for (const int signal : {SIGTERM, SIGINT}) {
        viewer_test::interrupt_save([this] { return start_export(viewer.state); }, signal,
                                    viewer.folder, "survey.emf", OLD_EXPORT);
    }
}

// SIGKILL in the middle of an export leaves the temporary file, which nothing in the killed
// program can remove; the next export into the folder removes it.
TEST_F(ExportEmf, TheNextExportRemovesTheFileOfAnExportEndedBySigkill) {
    load(long_plot(400000));
    viewer.state.base_name = "survey";
    viewer.state.use_search_address = false;
    pid_t child = 0;
    std::set<std::string> before;
    viewer_test::stop_in_the_middle_of_save([this] { return start_export(viewer.state); },
                                            viewer.folder, "survey.emf", OLD_EXPORT, child, before);
    if (HasFatalFailure()) return;
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    std::set<std::string> left;
    for (const std::string& name : names_in(viewer.folder.path())) {
        if (before.count(name) == 0) left.insert(name);
    }
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left.begin()->starts_with(".saving-" + std::to_string(child) + "-"))
        << *left.begin();
    EXPECT_EQ(viewer.folder.read("survey.emf"), OLD_EXPORT);

    viewer.state.metafile.rewind();
    viewer::write_emf(viewer.state, true);
    EXPECT_EQ(names_in(viewer.folder.path()), before);
    const auto bytes = fake::enh_metafile_bytes({1});
    ASSERT_TRUE(bytes);
    EXPECT_EQ(file_bytes("survey.emf"), *bytes);
}

TEST_F(ExportEmf, ARecordThatNoLongerReadsEndsThePass) {
    load("0 0 2 3\n100 0 2 2\n200 0 2 2\n");
    viewer.state.search_address = 1;
    viewer.rewrite("0 0 2 3\n100 0 2 2\nabc 0 2 2\n300 0 2 2\n");
    viewer::write_emf(viewer.state, true);
    EXPECT_EQ(fake::log(), join({start("\"survey.emf\"", 2032, 1016),
                                 {move(10, 10), select(2), line(20, 10)},
                                 FILE_END}));
    expect_rewound({0, 0, 2, 3});
    // What was recorded is a whole picture: the header counts every byte of the file.
    const std::vector<std::uint8_t> bytes = file_bytes("survey.emf");
    ASSERT_GT(bytes.size(), 56u);
    const std::uint32_t counted = bytes[48] | (bytes[49] << 8) | (bytes[50] << 16) |
                                  (static_cast<std::uint32_t>(bytes[51]) << 24);
    EXPECT_EQ(counted, bytes.size());
}

TEST_F(ExportEmf, MenuRoutinesUseTheViewerState) {
    viewer::ViewerState& state = viewer::viewer_state();
    state.base_name = "menu";
    state.white_pen = viewer.state.white_pen;
    EXPECT_EQ(viewer::save_emf(false), 0);
    EXPECT_TRUE(viewer.folder.exists("menu.emf"));
    EXPECT_EQ(viewer::copy_emf(false), 0);
    EXPECT_EQ(fake::clipboard_enh_metafile(), platform::EnhMetafile{2});
}

}  // namespace
