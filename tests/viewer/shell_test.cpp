/*
 * Tests the viewer's shell against a fake platform layer that logs each call it receives as a line
 * of text. Before each test the fixture resets the fake with a 640 by PLOT_HEIGHT plot area, and
 * afterwards it clears LC_ALL and returns to the working folder. The menu tests compare the logged
 * menu build under a Japanese and an English locale and look up which routine an item calls. Other
 * tests run the whole program with a scripted file dialog and menu choice, check the defaults set
 * by init_viewer, and replay scripted answers to the colour, print setup and about dialogs.
 */
#include "viewer/shell.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "fake_viewer.h"
#include "viewer/about_box.h"
#include "viewer/choose_colour.h"
#include "viewer/display_metafile.h"
#include "viewer/display_settings.h"
#include "viewer/export_emf.h"
#include "viewer/open_metafile.h"
#include "viewer/print_metafile.h"
#include "viewer/print_settings.h"
#include "viewer/print_setup.h"

namespace {

namespace fake = platform::fake;
using viewer_test::join;
using viewer_test::Lines;

class Shell : public ::testing::Test {
  protected:
    void SetUp() override { fake::reset({.plot_size = {640, viewer_test::PLOT_HEIGHT}}); }
    void TearDown() override {
        unsetenv("LC_ALL");
        std::filesystem::current_path(folder_before_);
    }
    // Captured when the fixture object is built, before SetUp and the test body, so TearDown can
    // go back to it even if a test changes the current folder.
    const std::filesystem::path folder_before_ = std::filesystem::current_path();
};

// One appended menu item as the fake logs it: menu, text, what it calls, item number.
struct MenuLine {
    int menu;
    const char* text;  // "-": a separator
    const char* action;
    int item;
};

// Turns items into expected log lines; {1, "-", "nothing", 2} gives append_menu_item 1 separator
// "" nothing -> 2, and {1, "Exit", "command exit", 3} gives append_menu_item 1 enabled "Exit"
// command exit -> 3.
Lines menu_lines(std::initializer_list<MenuLine> items) {
    Lines lines;
    for (const MenuLine& m : items) {
        const bool separator = std::string_view(m.text) == "-";
        lines.push_back(
            "append_menu_item " + std::to_string(m.menu) +
            (separator ? " separator \"\" " : " enabled \"" + std::string(m.text) + "\" ") +
            m.action + " -> " + std::to_string(m.item));
    }
    return lines;
}

// Every item is present.
const Lines JAPANESE_MENUS = join({
    menu_lines({
        {1, "ﾌｧｲﾙ(&F)", "nothing", 0},
        {1, "開く(&O)...", "routine", 1},
        {1, "-", "nothing", 2},
        {1, "ﾒﾀﾌｧｲﾙ印刷仕様(&M)...", "routine", 3},
        {1, "印刷設定(&S)...", "routine", 4},
        {1, "印刷(&P)...", "routine", 5},
        {1, "-", "nothing", 6},
        {1, "EMF保存(&W)", "routine", 7},
        {1, "-", "nothing", 8},
        {1, "色設定...", "routine", 9},
        {1, "-", "nothing", 10},
        {1, "終了(&X)", "routine", 11},
        {2, "編集(&E)", "nothing", 0},
        {2, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞ転送(&W)", "routine", 1},
        {2, "-", "nothing", 2},
        {2, "ﾃｷｽﾄを選択(&T)", "command select_text", 3},
        {2, "ｸﾞﾗﾌｨｯｸを選択(&G)", "command select_graphics", 4},
        {2, "すべて選択(&A)", "command select_all", 5},
        {2, "ｺﾋﾟｰ(&C)", "command copy", 6},
        {2, "張り付け(&P)", "command paste", 7},
        {3, "表示(&V)", "nothing", 0},
        {3, "ﾒﾀﾌｧｲﾙ表示(&D)", "routine", 1},
        {3, "ﾒﾀﾌｧｲﾙ表示設定(&Q)", "routine", 2},
        {3, "ｳｨﾝﾄﾞｳｻｲｽﾞに縮小(&S)", "command size_to_fit", 3},
        {3, "ﾌﾙｽｸﾘｰﾝ(&F)", "command full_screen", 4},
        {4, "状態(&S)", "nothing", 0},
        {4, "Pause", "command pause", 1},
        {5, "ｳｨﾝﾄﾞｳ(&W)", "nothing", 0},
        {5, "重ねて表示(&C)", "command cascade", 1},
        {5, "並べて表示(&T)", "command tile", 2},
        {5, "ｱｲｺﾝ再配置(&A)", "command arrange_icons", 3},
        {5, "入力(&I)", "command input", 4},
        {5, "張り付け消去(&L)", "command clear_paste", 5},
        {5, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)", "command status_bar", 6},
        {6, "ﾍﾙﾌﾟ(&H)", "nothing", 0},
        {6, "目次(&C)", "command help_contents", 1},
        {6, "ﾍﾙﾌﾟの使い方(&H)", "command using_help", 2},
        {6, "ﾊﾞｰｼﾞｮﾝ情報(&A)", "routine", 3},
    }),
    {"set_menu_item_kind 6 1 enabled", "set_menu_item_kind 5 5 enabled"},
});

// "Input" and "Contents" call the layer's commands.
const Lines ENGLISH_MENUS = join({
    menu_lines({
        {1, "File", "nothing", 0},
        {1, "Print...", "routine", 1},
        {1, "Save...", "command save", 2},
        {1, "Exit", "command exit", 3},
        {2, "Edit", "nothing", 0},
        {2, "Select Text", "command select_text", 1},
        {2, "Select Graphics", "command select_graphics", 2},
        {2, "Select All", "command select_all", 3},
        {2, "Copy", "command copy", 4},
        {2, "Paste", "command paste", 5},
        {3, "View", "nothing", 0},
        {3, "Size to Fit", "command size_to_fit", 1},
        {3, "Full Screen", "command full_screen", 2},
        {4, "State", "nothing", 0},
        {4, "Pause", "command pause", 1},
        {5, "Window", "nothing", 0},
        {5, "Cascade", "command cascade", 1},
        {5, "Tile", "command tile", 2},
        {5, "Arrange Icons", "command arrange_icons", 3},
        {5, "Input", "command input", 4},
        {5, "Clear Paste", "command clear_paste", 5},
        {5, "Status Bar", "command status_bar", 6},
        {6, "Help", "nothing", 0},
        {6, "Contents", "command help_contents", 1},
        {6, "Using Help", "command using_help", 2},
        {6, "About", "command about", 3},
    }),
    {"set_menu_item_kind 6 1 enabled", "set_menu_item_kind 5 5 enabled"},
});

// Returns the routine of the first logged item with this menu and item number, or nullptr when no
// such item exists or its action holds something other than a MenuRoutine, such as a command or
// nothing.
platform::MenuRoutine routine_of(int menu, int item) {
    for (const fake::MenuItem& entry : fake::menu_items()) {
        if (entry.menu == menu && entry.item == item) {
            const auto* routine = std::get_if<platform::MenuRoutine>(&entry.action);
            return routine != nullptr ? *routine : nullptr;
        }
    }
    return nullptr;
}

// Item numbers follow JAPANESE_MENUS, where separators take numbers too, so the File routines sit
// at items 1, 3, 4, 5, 7, 9 and 11.
TEST_F(Shell, JapaneseMenusUnderCodePage932) {
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_TRUE(viewer::build_menus());
    EXPECT_EQ(fake::log(), join({{"set_frame_rect 10 10 600 400"}, JAPANESE_MENUS}));
    // Both sides are cast to MenuRoutine so that the function pointers compare as the same type.
    EXPECT_EQ(routine_of(1, 1), static_cast<platform::MenuRoutine>(viewer::open_metafile));
    EXPECT_EQ(routine_of(1, 3), static_cast<platform::MenuRoutine>(viewer::print_settings));
    EXPECT_EQ(routine_of(1, 4), static_cast<platform::MenuRoutine>(viewer::print_setup));
    EXPECT_EQ(routine_of(1, 5), static_cast<platform::MenuRoutine>(viewer::print_metafile));
    EXPECT_EQ(routine_of(1, 7), static_cast<platform::MenuRoutine>(viewer::save_emf));
    EXPECT_EQ(routine_of(1, 9), static_cast<platform::MenuRoutine>(viewer::choose_colour));
    EXPECT_EQ(routine_of(1, 11), static_cast<platform::MenuRoutine>(viewer::exit_viewer));
    EXPECT_EQ(routine_of(2, 1), static_cast<platform::MenuRoutine>(viewer::copy_emf));
    EXPECT_EQ(routine_of(6, 3), static_cast<platform::MenuRoutine>(viewer::about_box));
    EXPECT_EQ(routine_of(3, 1), static_cast<platform::MenuRoutine>(viewer::display_metafile));
    EXPECT_EQ(routine_of(3, 2), static_cast<platform::MenuRoutine>(viewer::display_settings));
}

// The English File menu has no separators and no open item, so item 1 of menu 1 is Print and calls
// print_metafile.
TEST_F(Shell, EnglishMenusOtherwise) {
    setenv("LC_ALL", "en_US.UTF-8", 1);
    EXPECT_TRUE(viewer::build_menus());
    EXPECT_EQ(fake::log(), join({{"set_frame_rect 10 10 600 400"}, ENGLISH_MENUS}));
    EXPECT_EQ(routine_of(1, 1), static_cast<platform::MenuRoutine>(viewer::print_metafile));
}

// Runs build_menus and then viewer_main through run_program, with the file dialog answering
// one.vkm and 終了 queued as the menu choice. The log is checked in three parts: its opening lines
// exactly, a line showing the file name before main_routine_ready, and every line from
// main_routine_ready to the end.
TEST_F(Shell, StartUpOpensTheFirstMetafileThenServesTheMenus) {
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    const testsupport::ScratchDir folder;
    const std::string path = folder.write("one.vkm", "0 0 2 3\n100 0 2 2\n");
    fake::script(fake::FileDialogAnswer{path});
    fake::queue_menu_choice(1, 11);  // 終了(&X)
    EXPECT_EQ(platform::run_program(0, nullptr, {viewer::build_menus, viewer::viewer_main}), 0);
    const Lines paper_pens = {
        "create_pen solid 1 255 255 255 -> pen1", "create_pen solid 1 0 0 0 -> pen2",
        "create_pen solid 1 255 0 0 -> pen3",     "create_pen solid 1 255 0 255 -> pen4",
        "create_pen solid 1 0 255 0 -> pen5",     "create_pen solid 1 0 255 255 -> pen6",
        "create_pen solid 1 255 255 0 -> pen7",   "create_pen solid 1 0 0 255 -> pen8",
        "create_pen solid 1 63 63 63 -> pen9",    "create_pen solid 1 127 127 127 -> pen10",
        "create_pen solid 1 127 0 0 -> pen11",    "create_pen solid 1 127 0 127 -> pen12",
        "create_pen solid 1 0 127 0 -> pen13",    "create_pen solid 1 0 127 127 -> pen14",
        "create_pen solid 1 127 127 0 -> pen15",  "create_pen solid 1 0 0 127 -> pen16",
        "create_pen solid 1 31 31 31 -> pen17",
    };
    // pen18, created after the title is set, is deleted first, then pens 1 to 17 in the order they
    // were made; live_pens() == 0 at the end confirms that every created pen was deleted.
    Lines deleted = {"delete_pen pen18"};
    for (int pen = 1; pen <= 17; ++pen) deleted.push_back("delete_pen pen" + std::to_string(pen));
    const Lines expected = join({
        {"run_program", "set_frame_rect 10 10 600 400"},
        JAPANESE_MENUS,
        {"create_frame 10 10 600 400", "create_plot_window 640 480", "plot_window_size -> 640 480"},
        paper_pens,
        {
            "set_text_colour plot 255 255 255",
            "set_window_title frame \" Harvelt VORA-KX ﾒﾀﾌｧｲﾙ ﾌﾟﾘﾝﾄ ﾕｰﾃｨﾘﾃｨｰ\"",
            "create_pen solid 1 255 255 255 -> pen18",
            "set_exit_mode close_at_once",
            // The first open runs where the menu commands run.
            "run_on_window_thread",
        },
    });
    const Lines& log = fake::log();
    // Must be strictly greater because the log goes on past the checked opening, at least to
    // main_routine_ready.
    ASSERT_GT(log.size(), expected.size());
    EXPECT_EQ(Lines(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected);
    // The menus serve only after the first open has finished, and 終了 ends at once.
    const auto ready = std::find(log.begin(), log.end(), "main_routine_ready");
    ASSERT_NE(ready, log.end());
    // The written name is one, without its folder or its .vkm ending.
    EXPECT_NE(std::find(log.begin(), ready, "write_line plot \" Meta_fname = one\""), ready);
    EXPECT_EQ(Lines(ready, log.end()),
              join({{"main_routine_ready", "sleep_ms 100", "choose_menu_item 1 11 \"終了(&X)\""},
                    deleted,
                    {"end_run"}}));
    EXPECT_EQ(fake::window_title(platform::frame_window()),
              " Harvelt VORA-KX ﾒﾀﾌｧｲﾙ ﾌﾟﾘﾝﾄ ﾕｰﾃｨﾘﾃｨｰ");
    EXPECT_EQ(fake::frame_rect(), (platform::Rect{10, 10, 600, 400}));
    EXPECT_EQ(fake::exit_mode(), platform::ExitMode::close_at_once);
    EXPECT_EQ(fake::live_pens(), 0);
}

// The fields are first set away from their defaults (scale_index 4, use_search_address false,
// x_offset 7, print_colour false), so the checks show that init_viewer overwrites them;
// window_height comes from the fake plot size set in SetUp.
TEST_F(Shell, InitViewerSetsTheDefaults) {
    viewer::ViewerState state;
    state.scale_index = 4;
    state.use_search_address = false;
    state.x_offset = 7;
    state.print_colour = false;
    viewer::init_viewer(state);
    EXPECT_EQ(state.scale_index, 2);
    EXPECT_TRUE(state.use_search_address);
    EXPECT_FALSE(state.start_from_beginning);
    EXPECT_EQ(state.window_height, viewer_test::PLOT_HEIGHT);
    EXPECT_EQ(state.page_count, 0);
    EXPECT_EQ(state.search_address, 0);
    EXPECT_FALSE(state.metafile.is_open());
    EXPECT_TRUE(state.print_colour);
    EXPECT_FALSE(state.print_all_pages);
    EXPECT_EQ(state.mono_mode, 1);
    EXPECT_EQ(state.line_width, 1);
    EXPECT_EQ(state.x_scale_pct, 100.0f);
    EXPECT_EQ(state.y_scale_pct, 100.0f);
    EXPECT_EQ(state.x_offset, 100);
    EXPECT_EQ(state.y_offset, 100);
    EXPECT_TRUE(state.portrait);
    EXPECT_TRUE(state.y_equals_x);
    EXPECT_FALSE(state.print_frame);
}

// The dialog is opened twice. The first opening starts with fifteen white custom colours and black
// in the sixteenth slot; the second starts with fifteen white again and 10 20 30 in the sixteenth,
// so the red put in slot 4 (index 3) is dropped while slot 16 (index 15) is kept.
TEST_F(Shell, ColourDialogStartsWithFifteenWhiteCustomColoursAndKeepsTheSixteenth) {
    const std::string white15 = [] {
        std::string colours;
        for (int i = 0; i < 15; ++i) colours += " 255 255 255";
        return colours;
    }();
    // The user puts red into custom colour 4 and a grey into 16, and confirms green.
    fake::script(
        fake::ColourDialogAnswer{true, {0, 255, 0}, {{3, {255, 0, 0}}, {15, {10, 20, 30}}}});
    // choose_colour returns 0 both after OK and after cancel.
    EXPECT_EQ(viewer::choose_colour(false), 0);
    fake::script(fake::ColourDialogAnswer{false, {}, {}});
    EXPECT_EQ(viewer::choose_colour(false), 0);
    EXPECT_EQ(fake::log(),
              (Lines{
                  "choose_colour_dialog none 0 0 255 0x0 custom" + white15 + " 0 0 0",
                  "  -> ok 0 255 0",
                  "choose_colour_dialog none 0 0 255 0x0 custom" + white15 + " 10 20 30",
                  "  -> cancel",
              }));
}

// A confirmed dialog's copies count is kept, but the two device handles it returns are released at
// once, as the log shows, and the next dialog opens with none for them. A cancel leaves copies at
// 2, and the next dialog still starts from 2.
TEST_F(Shell, PrintSetupKeepsTheConfirmedRecordWithoutItsPrinter) {
    viewer::ViewerState state;
    fake::script(fake::PrintDialogAnswer{true, 2, true, {}});
    viewer::print_setup(state);
    EXPECT_TRUE(state.print_setup_saved);
    EXPECT_EQ(state.print_setup_record.copies, 2);
    EXPECT_TRUE(platform::is_none(state.print_setup_record.device_mode));
    EXPECT_TRUE(platform::is_none(state.print_setup_record.device_names));
    // A cancelled setup keeps the earlier record; the next one starts from it, without devices.
    fake::script(fake::PrintDialogAnswer{false, 1, true, {}});
    viewer::print_setup(state);
    EXPECT_EQ(state.print_setup_record.copies, 2);
    fake::script(fake::PrintDialogAnswer{true, 3, true, {}});
    viewer::print_setup(state);
    EXPECT_EQ(state.print_setup_record.copies, 3);
    // After the dialog the flags hold PRINT_PRINT_SETUP and nothing else.
    EXPECT_EQ(state.print_setup_record.flags, platform::PRINT_PRINT_SETUP);
    EXPECT_EQ(fake::log(), (Lines{
                               "print_dialog none none none 0x40 copies 0",
                               "  -> ok device1 device2 none copies 2",
                               "release_device_handle device1",
                               "release_device_handle device2",
                               "print_dialog none none none 0x40 copies 2",
                               "  -> cancel",
                               "print_dialog none none none 0x40 copies 2",
                               "  -> ok device3 device4 none copies 3",
                               "release_device_handle device3",
                               "release_device_handle device4",
                           }));
}

// With the dialog answering 1, about_box opens, runs and closes dialog 102 once and returns 0; the
// template is then compared field by field.
TEST_F(Shell, AboutBoxShowsDialog102) {
    fake::script(fake::DialogAnswer{1, {}});
    EXPECT_EQ(viewer::about_box(false), 0);
    EXPECT_EQ(fake::log(),
              (Lines{"open_dialog 102", "run_dialog 102", "  -> 1", "close_dialog 102"}));
    const platform::DialogTemplate& about = viewer::about_dialog_template();
    EXPECT_EQ(about.number, 102);
    EXPECT_EQ(about.caption, "");
    EXPECT_FALSE(about.close_box);
    EXPECT_TRUE(about.modal_frame);
    EXPECT_EQ(about.width, 209);
    EXPECT_EQ(about.height, 119);
    EXPECT_EQ(about.font_name, "ＭＳ Ｐゴシック");
    EXPECT_EQ(about.font_points, 9);
    using platform::ControlKind;
    const struct {
        int id;
        ControlKind kind;
        int x, y, width, height;
        const char* text;
    } controls[] = {
        {1, ControlKind::default_push_button, 143, 87, 50, 14, "OK"},
        {1000, ControlKind::icon, 31, 24, 20, 20, "101"},
        {platform::NO_CONTROL_ID, ControlKind::text, 71, 23, 104, 8, "Metafile ﾌﾟﾘﾝﾄ ﾕｰﾃｨﾘﾃｨｰ"},
        {platform::NO_CONTROL_ID, ControlKind::text, 75, 40, 90, 18, "Version 1.0a"},
    };
    // The size is asserted first so that the loop below cannot index past about.controls; the
    // order of the controls matters as well as their values.
    ASSERT_EQ(about.controls.size(), std::size(controls));
    for (std::size_t i = 0; i < std::size(controls); ++i) {
        const platform::ControlTemplate& got = about.controls[i];
        EXPECT_EQ(got.id, controls[i].id) << i;
        EXPECT_EQ(got.kind, controls[i].kind) << i;
        EXPECT_EQ((std::array{got.x, got.y, got.width, got.height}),
                  (std::array{controls[i].x, controls[i].y, controls[i].width, controls[i].height}))
            << i;
        EXPECT_EQ(got.text, controls[i].text) << i;
    }
    // Only the first control, the default OK button, has its style checked: a tab stop.
    EXPECT_EQ(about.controls[0].style, platform::STYLE_TAB_STOP);
}

}  // namespace
