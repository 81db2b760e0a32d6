/*
 * Runs program code against the platform layer's fake implementation and compares fake::log(), a
 * text record of the platform calls made and their results, with the expected lines. Each test
 * resets the fake with a plot window size, then scripts the answers a user would give to menus,
 * dialogs, message boxes, and file, print and colour dialogs. Answers are consumed in the order
 * they were scripted. An answer that no real user could give, or one meant for another kind of
 * dialog, throws fake::ScriptError. FolderTest also runs each test in a scratch folder as the
 * current directory.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/code_page.h"
#include "platform/common_dialogs.h"
#include "platform/dialog.h"
#include "platform/drawing.h"
#include "platform/enh_metafile.h"
#include "platform/fake/fake_platform.h"
#include "platform/printer.h"
#include "platform/window_layer.h"

namespace {

using namespace platform;
namespace fake = platform::fake;

class FakeTest : public ::testing::Test {
  protected:
    // Resetting before each test clears the log, the scripted answers and the numbering of
    // handles, so expected logs can start from the first call and from handle 1.
    void SetUp() override { fake::reset({Size{800, 600}}); }
};

// A global, because the menu routine is a plain function pointer with nowhere else to count its
// calls.
int counter = 0;
int count_routine(bool) {
    ++counter;
    write_line(plot_window(), "counted");
    return 0;
}

// Builds two menus in which item 0 is the title, as the choice tests show, and each call logs the
// index it returned. Contents starts disabled and is then enabled, so (2, 1) can be chosen while
// (2, 0) cannot.
bool startup() {
    set_frame_rect({10, 10, 600, 400});
    append_menu_item(1, MenuItemKind::enabled, "ﾌｧｲﾙ(&F)");
    append_menu_item(1, MenuItemKind::enabled, "数える", &count_routine);
    append_menu_item(1, MenuItemKind::separator, "");
    append_menu_item(1, MenuItemKind::enabled, "Exit", Command::exit);
    append_menu_item(2, MenuItemKind::disabled, "Help");
    append_menu_item(2, MenuItemKind::disabled, "Contents");
    set_menu_item_kind(2, 1, MenuItemKind::enabled);
    return true;
}

// main_routine_ready must come before any menu choice can be played. The log shows each queued
// choice played after a sleep_ms, and the run ending at the sleep after the last choice, so this
// endless loop does return in the fake.
void main_routine() {
    const Size size = plot_window_size();
    set_window_title(frame_window(), " Title");
    set_graphics_colour(plot_window(), Rgb{255, 0, 0});
    move_to(plot_window(), 0, 0);
    // The width 800 less one gives 799, and the -5 lies above the window and is logged unchanged.
    line_to(plot_window(), static_cast<std::int16_t>(size.width - 1), -5);
    set_text_position(plot_window(), 1, 1);
    write_line(plot_window(), "a \"quoted\"\ttext");
    main_routine_ready();
    for (;;) sleep_ms(100);
}

TEST_F(FakeTest, RunsStartupThenMainRoutineAndQueuedMenuChoices) {
    counter = 0;
    fake::queue_menu_choice(1, 1);
    fake::queue_menu_choice(1, 1);
    // Two queued choices of item (1, 1) run count_routine twice. The log also shows the menus
    // being built before create_frame, which uses the rectangle passed to set_frame_rect.
    EXPECT_EQ(run_program(0, nullptr, {&startup, &main_routine}), 0);
    EXPECT_EQ(counter, 2);
    const std::vector<std::string> expected = {
        "run_program",
        "set_frame_rect 10 10 600 400",
        "append_menu_item 1 enabled \"ﾌｧｲﾙ(&F)\" nothing -> 0",
        "append_menu_item 1 enabled \"数える\" routine -> 1",
        "append_menu_item 1 separator \"\" nothing -> 2",
        "append_menu_item 1 enabled \"Exit\" command exit -> 3",
        "append_menu_item 2 disabled \"Help\" nothing -> 0",
        "append_menu_item 2 disabled \"Contents\" nothing -> 1",
        "set_menu_item_kind 2 1 enabled",
        "create_frame 10 10 600 400",
        "create_plot_window 800 600",
        "plot_window_size -> 800 600",
        "set_window_title frame \" Title\"",
        "set_graphics_colour plot 255 0 0",
        "move_to plot 0 0",
        "line_to plot 799 -5",
        "set_text_position plot 1 1",
        "write_line plot \"a \\\"quoted\\\"\\ttext\"",
        "main_routine_ready",
        "sleep_ms 100",
        "choose_menu_item 1 1 \"数える\"",
        "write_line plot \"counted\"",
        "sleep_ms 100",
        "choose_menu_item 1 1 \"数える\"",
        "write_line plot \"counted\"",
        "sleep_ms 100",
    };
    EXPECT_EQ(fake::log(), expected);
    EXPECT_EQ(fake::frame_rect(), (Rect{10, 10, 600, 400}));
    EXPECT_EQ(fake::window_title(frame_window()), " Title");
}

TEST_F(FakeTest, MenuChoicesFollowTheRulesOfTheRealMenus) {
    startup();
    // Choosing before main_routine_ready is refused just like choosing a disabled item.
    EXPECT_THROW(fake::choose_menu_item(1, 1), fake::ScriptError);  // before main_routine_ready
    main_routine_ready();
    EXPECT_THROW(fake::choose_menu_item(1, 0), fake::ScriptError);  // a title
    EXPECT_THROW(fake::choose_menu_item(1, 2), fake::ScriptError);  // a separator
    EXPECT_THROW(fake::choose_menu_item(2, 0), fake::ScriptError);
    EXPECT_THROW(fake::choose_menu_item(3, 1), fake::ScriptError);  // no such menu
    EXPECT_EQ(fake::choose_menu_item(2, 1), 0);                     // enabled by the hook
    // The item bound to Command::exit ends the run inside the layer, which the fake shows as
    // RunEnded and an end_run entry.
    EXPECT_THROW(fake::choose_menu_item(1, 3), fake::RunEnded);     // the layer's own exit
    EXPECT_EQ(fake::log().back(), "end_run");
}

TEST_F(FakeTest, StartupFailureEndsTheRun) {
    // A failing startup makes run_program return 1 without creating a frame or running
    // main_routine.
    EXPECT_EQ(run_program(0, nullptr, {[] { return false; }, &main_routine}), 1);
    EXPECT_EQ(fake::log(), (std::vector<std::string>{"run_program", "startup_failed"}));
}

// Radio buttons 1002 and 1003 have no group style, so they form one group. Check box 1008 starts
// disabled, and edit 1016 takes digits only.
DialogTemplate settings_template() {
    DialogTemplate t;
    t.number = 106;
    t.caption = "画面表示方法の設定";
    t.close_box = true;
    t.width = 155;
    t.height = 137;
    t.font_name = "ＭＳ Ｐゴシック";
    t.controls = {
        {1, ControlKind::default_push_button, 20, 105, 50, 14, "OK", STYLE_TAB_STOP},
        {2, ControlKind::push_button, 90, 105, 50, 14, "Cancel", STYLE_TAB_STOP},
        {1002, ControlKind::radio_button, 18, 19, 28, 10, "200%", STYLE_NONE},
        {1003, ControlKind::radio_button, 18, 29, 32, 15, "100%", STYLE_NONE},
        {NO_CONTROL_ID, ControlKind::group_box, 7, 7, 51, 71, "Scale", STYLE_NONE},
        {1008, ControlKind::check_box, 65, 35, 81, 13, "Ignore", STYLE_DISABLED | STYLE_TAB_STOP},
        {1016, ControlKind::edit, 115, 20, 55, 15, "", STYLE_BORDER | STYLE_DIGITS_ONLY},
    };
    return t;
}

TEST_F(FakeTest, DialogPlaysTheScriptedAnswer) {
    // The answer clicks 1002 on, types "150" into 1016 and ends the dialog with id 1. In each
    // entry the second field is typed text and the third a new state.
    fake::script(fake::DialogAnswer{1, {{1002, std::nullopt, true}, {1016, "150", std::nullopt}}});
    const Dialog d = open_dialog(settings_template());
    set_control_text(d, 1008, "ｻｰﾁｱﾄﾞﾚｽを無視");
    // The state set before run_dialog is what the scripted user starts from. 1003 is on until the
    // click on 1002 clears it, and 1008 is enabled and checked here, so the answer need not touch
    // it.
    set_control_state(d, 1003, true);
    enable_control(d, 1008, true);
    set_control_state(d, 1008, true);
    EXPECT_EQ(run_dialog(d), 1);
    EXPECT_TRUE(control_state(d, 1002));
    EXPECT_FALSE(control_state(d, 1003));  // cleared by the click on 1002
    EXPECT_TRUE(control_state(d, 1008));
    EXPECT_EQ(control_text(d, 1016), "150");
    EXPECT_EQ(control_text(d, 1008), "ｻｰﾁｱﾄﾞﾚｽを無視");
    close_dialog(d);
    const std::vector<std::string> expected = {
        "open_dialog 106",
        "set_control_text 106 1008 \"ｻｰﾁｱﾄﾞﾚｽを無視\"",
        "set_control_state 106 1003 on",
        "enable_control 106 1008 on",
        "set_control_state 106 1008 on",
        "run_dialog 106",
        "  click 1002 on",
        "  type 1016 \"150\"",
        "  -> 1",
        "control_state 106 1002 -> on",
        "control_state 106 1003 -> off",
        "control_state 106 1008 -> on",
        "control_text 106 1016 -> \"150\"",
        "control_text 106 1008 -> \"ｻｰﾁｱﾄﾞﾚｽを無視\"",
        "close_dialog 106",
    };
    EXPECT_EQ(fake::log(), expected);
    EXPECT_THROW(control_state(d, 1002), fake::ScriptError);  // closed
}

TEST_F(FakeTest, ScriptThatNoUserCouldPlayIsRefused) {
    const struct {
        fake::Answer answer;
        const char* why;
    } cases[] = {
        {fake::DialogAnswer{1, {{1008, std::nullopt, true}}}, "disabled check box"},
        {fake::DialogAnswer{1, {{1002, std::nullopt, false}}}, "radio button clicked off"},
        {fake::DialogAnswer{1, {{1002, "x", std::nullopt}}}, "typing into a radio button"},
        {fake::DialogAnswer{1, {{4711, std::nullopt, true}}}, "no such control"},
        {fake::DialogAnswer{1002, {}}, "ended by a radio button"},
        {fake::MessageBoxAnswer{}, "answer for another dialog"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh fake, so an answer refused in one case is not left queued
        // for the next.
        fake::reset();
        fake::script(c.answer);
        const Dialog d = open_dialog(settings_template());
        EXPECT_THROW(run_dialog(d), fake::ScriptError) << c.why;
    }
    fake::reset();
    const Dialog d = open_dialog(settings_template());
    EXPECT_THROW(run_dialog(d), fake::ScriptError) << "empty script";
    // The same dialog, still open, can be run again once a closing answer is scripted, and
    // run_dialog then returns DIALOG_CLOSED.
    fake::script(fake::DialogAnswer{DIALOG_CLOSED, {}});
    EXPECT_EQ(run_dialog(d), DIALOG_CLOSED);
}

TEST_F(FakeTest, MessageBoxAndEndOfRun) {
    // Two answers are queued. The first box takes cancel, and the second box, offering only OK and
    // Cancel, refuses the Yes answer.
    fake::script(fake::MessageBoxAnswer{MessageResult::cancel});
    fake::script(fake::MessageBoxAnswer{MessageResult::yes});
    EXPECT_EQ(message_box("File Open Fairue ", "Try Again", MessageButtons::ok_cancel,
                          MessageIcon::information),
              MessageResult::cancel);
    EXPECT_THROW(message_box("?", "", MessageButtons::ok_cancel, MessageIcon::none),
                 fake::ScriptError);  // the box has no Yes
    EXPECT_THROW(end_run(), fake::RunEnded);
    // The first log line carries the box's text, buttons and icon along with the answer that was
    // returned.
    EXPECT_EQ(fake::log().front(),
              "message_box \"File Open Fairue \" \"Try Again\" ok_cancel information -> cancel");
    EXPECT_EQ(fake::log().back(), "end_run");
}

// Runs in a scratch folder and goes back to the folder it started in.
class FolderTest : public FakeTest {
  protected:
    // Creates data/plot.vkm so that a file-dialog answer of "data/plot" names an existing file,
    // then makes the scratch folder current.
    void SetUp() override {
        FakeTest::SetUp();
        start_ = std::filesystem::current_path();
        scratch_ = std::filesystem::temp_directory_path() /
                   ("platform_fake_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(scratch_ / "data");
        std::ofstream(scratch_ / "data" / "plot.vkm") << "0 0 1 3\n";
        std::filesystem::current_path(scratch_);
    }
    // The starting folder is made current again before the scratch folder is removed, so later
    // tests do not run in a deleted directory.
    void TearDown() override {
        std::filesystem::current_path(start_);
        std::filesystem::remove_all(scratch_);
    }
    std::filesystem::path start_, scratch_;
};

OpenFileRequest open_request(std::uint32_t flags) {
    OpenFileRequest request;
    request.owner = plot_window();
    // Eleven bytes, so the two NULs that end the list are kept and appear escaped in the log.
    request.filter = std::string("VKM\0*.vkm\0\0", 11);
    request.file_name = "*.vkm";
    request.title = "VORA-KX ﾒﾀﾌｧｲﾙの指定";
    request.default_extension = "vkm";
    request.flags = flags;
    return request;
}

TEST_F(FolderTest, FileDialogChangesTheCurrentFolder) {
    // The answer has no extension, so "vkm" is appended. The chosen file's folder, data, becomes
    // the current directory.
    fake::script(fake::FileDialogAnswer{"data/plot"});
    const auto chosen = get_open_file_name(open_request(0x1814));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, (scratch_ / "data" / "plot.vkm").string());
    EXPECT_EQ(std::filesystem::current_path(), scratch_ / "data");
    EXPECT_EQ(fake::log()[0],
              "get_open_file_name plot \"VKM\\0*.vkm\\0\\0\" 1 \"*.vkm\" "
              "\"VORA-KX ﾒﾀﾌｧｲﾙの指定\" \"vkm\" 0x1814");
}

TEST_F(FolderTest, FileDialogCancelledOrWithoutFolderChange) {
    // The answers are used in order. The first cancels and returns nullopt, and the second picks
    // the file with OPEN_NO_CHANGE_DIR, which leaves the current folder at scratch_.
    fake::script(fake::FileDialogAnswer{std::nullopt});
    fake::script(fake::FileDialogAnswer{"data/plot.vkm"});
    EXPECT_EQ(get_open_file_name(open_request(0x1814)), std::nullopt);
    EXPECT_EQ(fake::log().back(), "  -> cancel");
    EXPECT_TRUE(get_open_file_name(open_request(0x1814 | OPEN_NO_CHANGE_DIR)));
    EXPECT_EQ(std::filesystem::current_path(), scratch_);
}

TEST_F(FakeTest, PrintDialogGivesAPrinterWithItsCapabilities) {
    // The first answer cancels and the second accepts with 2 copies. The fake names the handles it
    // makes by kind and creation order, such as device1, surface1 and pen1, which is why the
    // expected log uses those names.
    fake::script(fake::PrintDialogAnswer{false, 1, true, {}});
    fake::script(fake::PrintDialogAnswer{true, 2, true, {4960, 210, 7016, 297}});
    PrintDialogRecord record;
    record.flags = PRINT_RETURN_DC | PRINT_NO_SELECTION;
    EXPECT_FALSE(print_dialog(record));
    ASSERT_TRUE(print_dialog(record));
    EXPECT_EQ(record.copies, 2);
    ASSERT_FALSE(is_none(record.dc));
    EXPECT_EQ(device_caps(record.dc, DeviceCap::horz_res), 4960);
    EXPECT_EQ(device_caps(record.dc, DeviceCap::vert_size), 297);
    const Pen pen = create_pen(PenStyle::dash, 1, BLACK);
    start_doc(record.dc, "VORA-KX.95 Document");
    start_page(record.dc);
    select_pen(record.dc, pen);
    move_to(record.dc, 94, 6875);
    line_to(record.dc, 2455, 5693);
    end_page(record.dc);
    end_doc(record.dc);
    delete_dc(record.dc);
    // Releasing a device handle sets the record's field to none. The count of live pens drops to
    // zero only after delete_pen.
    release_device_handle(record.device_mode);
    release_device_handle(record.device_names);
    EXPECT_TRUE(is_none(record.device_mode));
    delete_pen(pen);
    EXPECT_EQ(fake::live_pens(), 0);
    const std::vector<std::string> expected = {
        "print_dialog none none none 0x104 copies 0",
        "  -> cancel",
        "print_dialog none none none 0x104 copies 0",
        "  -> ok device1 device2 surface1 copies 2",
        "device_caps surface1 horz_res -> 4960",
        "device_caps surface1 vert_size -> 297",
        "create_pen dash 1 0 0 0 -> pen1",
        "start_doc surface1 \"VORA-KX.95 Document\"",
        "start_page surface1",
        "select_pen surface1 pen1",
        "move_to surface1 94 6875",
        "line_to surface1 2455 5693",
        "end_page surface1",
        "end_doc surface1",
        "delete_dc surface1",
        "release_device_handle device1",
        "release_device_handle device2",
        "delete_pen pen1",
    };
    EXPECT_EQ(fake::log(), expected);
}

TEST_F(FakeTest, PrintSetupReturnsNoDeviceContext) {
    // With PRINT_PRINT_SETUP an accepted default answer gives device settings but no device
    // context to draw on.
    fake::script(fake::PrintDialogAnswer{});
    PrintDialogRecord record;
    record.flags = PRINT_PRINT_SETUP;
    ASSERT_TRUE(print_dialog(record));
    EXPECT_TRUE(is_none(record.dc));
    EXPECT_FALSE(is_none(record.device_mode));
}

TEST_F(FakeTest, ColourDialogEditsTheCustomColours) {
    CustomColours table{};
    table[15] = Rgb{9, 9, 9};
    // The answer cancels yet still changes custom colour 15. The log holds the table as it was
    // when the dialog opened, including the 9 9 9 entry, and the result keeps its starting blue.
    fake::script(fake::ColourDialogAnswer{false, {}, {{15, Rgb{1, 2, 3}}}});
    ColourDialogRecord record{no_window, Rgb{0, 0, 255}, &table, 0};
    EXPECT_FALSE(choose_colour_dialog(record));
    EXPECT_EQ(table[15], (Rgb{1, 2, 3}));
    EXPECT_EQ(record.result, (Rgb{0, 0, 255}));
    EXPECT_NE(fake::log()[0].find("custom 0 0 0 "), std::string::npos);
    EXPECT_NE(fake::log()[0].find(" 9 9 9"), std::string::npos);
}

TEST_F(FakeTest, MetafileToTheClipboard) {
    // nullopt records into memory, and closing the recording gives a metafile whose bytes the fake
    // can return.
    const auto recording =
        create_enh_metafile(std::nullopt, {0, 0, 1016, 1016}, std::string("VORA-KX\0\0\0", 10))
            .recording;
    ASSERT_TRUE(recording);
    set_map_mode(*recording, MapMode::text);
    set_background_mode(*recording, BackgroundMode::transparent);
    const EnhMetafile picture = close_enh_metafile(*recording).metafile;
    ASSERT_TRUE(open_clipboard(frame_window()));
    empty_clipboard();
    set_clipboard_enh_metafile(picture);
    close_clipboard();
    EXPECT_EQ(fake::clipboard_enh_metafile(), picture);
    const auto bytes = fake::enh_metafile_bytes(picture);
    ASSERT_TRUE(bytes);
    // Bytes 40 to 43 of the header hold the EMF signature, which shows the clipboard holds a real
    // metafile stream.
    EXPECT_EQ(std::string(bytes->begin() + 40, bytes->begin() + 44), " EMF");
    // A metafile value the fake never issued has no bytes.
    EXPECT_FALSE(fake::enh_metafile_bytes(EnhMetafile{99}));
    EXPECT_EQ(fake::log()[0],
              "create_enh_metafile memory 0 0 1016 1016 \"VORA-KX\\0\\0\\0\" -> surface1");
}

TEST_F(FolderTest, MetafileRecordingIsWrittenToItsFile) {
    // A path in a missing folder gives no recording, and failure holds the system's error text,
    // which is also logged.
    const RecordingStart missing = create_enh_metafile(std::string("no/such/folder/x.emf"), {}, "");
    EXPECT_FALSE(missing.recording);
    EXPECT_EQ(missing.failure, "No such file or directory");
    EXPECT_EQ(fake::log().back(),
              "create_enh_metafile \"no/such/folder/x.emf\" 0 0 0 0 \"\" -> none "
              "\"No such file or directory\"");
    const auto recording =
        create_enh_metafile(std::string("survey.emf"), {0, 0, 1016, 1016}, "").recording;
    ASSERT_TRUE(recording);
    const Pen pen = create_pen(PenStyle::solid, 1, Rgb{0, 255, 255});
    select_pen(*recording, pen);
    move_to(*recording, 10, 10);
    line_to(*recording, 20, 30);
    const ClosedRecording closed = close_enh_metafile(*recording);
    EXPECT_EQ(closed.failure, "");
    const EnhMetafile picture = closed.metafile;
    // The fake still reports the picture's bytes after delete_enh_metafile, so they can be
    // compared with the file written to disk.
    delete_enh_metafile(picture);
    std::ifstream file(scratch_ / "survey.emf", std::ios::binary);
    const std::vector<std::uint8_t> on_disk((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(fake::enh_metafile_bytes(picture), on_disk);
    ASSERT_GT(on_disk.size(), 108u);
    EXPECT_EQ(on_disk[0], 1);  // the header record comes first
    EXPECT_THROW(set_map_mode(*recording, MapMode::text), fake::ScriptError);  // closed
}

TEST_F(FakeTest, FailuresThatTheConfigurationAsksFor) {
    // The second field of the configuration makes open_clipboard fail. Emptying a clipboard that
    // was never opened is then refused.
    fake::reset({Size{640, 480}, false});
    EXPECT_FALSE(open_clipboard(frame_window()));
    EXPECT_THROW(empty_clipboard(), fake::ScriptError);
}

}  // namespace
