/*
 * Sets up the frame window and its menus, then starts the viewer. build_menus picks the Japanese
 * or English menu table from the ANSI code page, appends each entry and re-enables two items by
 * their position. viewer_start_up initialises the shared ViewerState, creates its white pen, runs
 * the first open on the window thread, and only then tells the layer the main routine is ready.
 * viewer_main runs the start-up and then sleeps forever.
 */
#include "viewer/shell.h"

#include <span>
#include <string_view>
#include <vector>

#include "platform/code_page.h"
#include "platform/drawing.h"
#include "platform/window_layer.h"
#include "viewer/about_box.h"
#include "viewer/choose_colour.h"
#include "viewer/display_metafile.h"
#include "viewer/display_settings.h"
#include "viewer/export_emf.h"
#include "viewer/open_metafile.h"
#include "viewer/print_metafile.h"
#include "viewer/print_settings.h"
#include "viewer/print_setup.h"
#include "viewer/viewer_state.h"

namespace viewer {

namespace {

using platform::Command;
using platform::MenuAction;
using platform::MenuRoutine;

constexpr platform::Rect FRAME_RECT{10, 10, 600, 400};
constexpr std::string_view FRAME_TITLE = " Harvelt VORA-KX ﾒﾀﾌｧｲﾙ ﾌﾟﾘﾝﾄ ﾕｰﾃｨﾘﾃｨｰ";
constexpr std::string_view SEPARATOR = "-";
// Once start-up is done, viewer_main only idles in steps of this many milliseconds.
constexpr int MAIN_SLEEP_MS = 100;

// A menu item as appended: text "-" is a separator.
struct MenuEntry {
    int menu;
    std::string_view text;
    MenuAction action;
};

// Takes int(*)(bool), which picks the menu-routine overload of names such as print_settings and
// print_metafile that also have a ViewerState& form.
constexpr MenuRoutine routine(int (*r)(bool)) {
    return r;
}

MenuEntry command(int menu, std::string_view text, Command c) {
    return {menu, text, c};
}
// A title entry carries no action; separator entries also leave the action empty.
MenuEntry title(int menu, std::string_view text) {
    return {menu, text, {}};
}
MenuEntry separator(int menu) {
    return {menu, SEPARATOR, {}};
}
MenuEntry item(int menu, std::string_view text, MenuRoutine r) {
    return {menu, text, r};
}

std::vector<MenuEntry> japanese_menus() {
    return {
        title(1, "ﾌｧｲﾙ(&F)"),
        item(1, "開く(&O)...", routine(open_metafile)),
        separator(1),
        item(1, "ﾒﾀﾌｧｲﾙ印刷仕様(&M)...", routine(print_settings)),
        item(1, "印刷設定(&S)...", routine(print_setup)),
        item(1, "印刷(&P)...", routine(print_metafile)),
        separator(1),
        item(1, "EMF保存(&W)", routine(save_emf)),
        separator(1),
        item(1, "色設定...", routine(choose_colour)),
        separator(1),
        item(1, "終了(&X)", routine(exit_viewer)),
        title(2, "編集(&E)"),
        item(2, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞ転送(&W)", routine(copy_emf)),
        separator(2),
        command(2, "ﾃｷｽﾄを選択(&T)", Command::select_text),
        command(2, "ｸﾞﾗﾌｨｯｸを選択(&G)", Command::select_graphics),
        command(2, "すべて選択(&A)", Command::select_all),
        command(2, "ｺﾋﾟｰ(&C)", Command::copy),
        command(2, "張り付け(&P)", Command::paste),
        title(3, "表示(&V)"),
        item(3, "ﾒﾀﾌｧｲﾙ表示(&D)", routine(display_metafile)),
        item(3, "ﾒﾀﾌｧｲﾙ表示設定(&Q)", routine(display_settings)),
        command(3, "ｳｨﾝﾄﾞｳｻｲｽﾞに縮小(&S)", Command::size_to_fit),
        command(3, "ﾌﾙｽｸﾘｰﾝ(&F)", Command::full_screen),
        title(4, "状態(&S)"),
        command(4, "Pause", Command::pause),
        title(5, "ｳｨﾝﾄﾞｳ(&W)"),
        command(5, "重ねて表示(&C)", Command::cascade),
        command(5, "並べて表示(&T)", Command::tile),
        command(5, "ｱｲｺﾝ再配置(&A)", Command::arrange_icons),
        command(5, "入力(&I)", Command::input),
        command(5, "張り付け消去(&L)", Command::clear_paste),
        command(5, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)", Command::status_bar),
        title(6, "ﾍﾙﾌﾟ(&H)"),
        command(6, "目次(&C)", Command::help_contents),
        command(6, "ﾍﾙﾌﾟの使い方(&H)", Command::using_help),
        item(6, "ﾊﾞｰｼﾞｮﾝ情報(&A)", routine(about_box)),
    };
}

std::vector<MenuEntry> english_menus() {
    return {
        title(1, "File"),
        item(1, "Print...", routine(print_metafile)),
        command(1, "Save...", Command::save),
        command(1, "Exit", Command::exit),
        title(2, "Edit"),
        command(2, "Select Text", Command::select_text),
        command(2, "Select Graphics", Command::select_graphics),
        command(2, "Select All", Command::select_all),
        command(2, "Copy", Command::copy),
        command(2, "Paste", Command::paste),
        title(3, "View"),
        command(3, "Size to Fit", Command::size_to_fit),
        command(3, "Full Screen", Command::full_screen),
        title(4, "State"),
        command(4, "Pause", Command::pause),
        title(5, "Window"),
        command(5, "Cascade", Command::cascade),
        command(5, "Tile", Command::tile),
        command(5, "Arrange Icons", Command::arrange_icons),
        // "Input" and "Contents" do what their Japanese counterparts do rather than nothing.
        command(5, "Input", Command::input),
        command(5, "Clear Paste", Command::clear_paste),
        command(5, "Status Bar", Command::status_bar),
        title(6, "Help"),
        command(6, "Contents", Command::help_contents),
        command(6, "Using Help", Command::using_help),
        command(6, "About", Command::about),
    };
}

struct AppendedItem {
    int menu;
    int item;
    std::string_view text;
};

// Numbers items per menu from 0, title and separators included, restarting whenever the menu
// number differs from the previous entry's. In both tables "Contents" is item 1 of menu 6 and
// "Clear Paste" is item 5 of menu 5. A separator goes to the layer with empty text and the
// separator kind.
std::vector<AppendedItem> append_menus(std::span<const MenuEntry> entries) {
    std::vector<AppendedItem> appended;
    for (const MenuEntry& entry : entries) {
        const bool same_menu = !appended.empty() && appended.back().menu == entry.menu;
        appended.push_back({entry.menu, same_menu ? appended.back().item + 1 : 0, entry.text});
        const bool is_separator = entry.text == SEPARATOR;
        platform::append_menu_item(
            entry.menu,
            is_separator ? platform::MenuItemKind::separator : platform::MenuItemKind::enabled,
            is_separator ? std::string_view{} : entry.text, entry.action);
    }
    return appended;
}

// Enables every appended item of that menu whose text matches exactly; a text absent from the
// table, such as one from the other language, does nothing.
void enable_if_shown(const std::vector<AppendedItem>& appended, int menu, std::string_view text) {
    for (const AppendedItem& item : appended) {
        if (item.menu == menu && item.text == text) {
            platform::set_menu_item_kind(menu, item.item, platform::MenuItemKind::enabled);
        }
    }
}

// The first open runs on the window thread, as the menu's open does: its display makes one layer
// call per drawn line, which the main routine's thread could make only through a thread round
// trip each. The menus stay disabled meanwhile, so no command touches the viewer state with it.
void first_open() {
    open_metafile(viewer_state());
}

}  // namespace

bool build_menus() {
    platform::set_frame_rect(FRAME_RECT);
    // Only the Japanese code page gets the Japanese menus; every other code page gets the English
    // ones, which lack the open, settings and export routines.
    const bool japanese = platform::ansi_code_page() == platform::CODE_PAGE_JAPANESE;
    const std::vector<AppendedItem> appended =
        append_menus(japanese ? japanese_menus() : english_menus());
    // Help contents and clear paste are enabled whatever state the layer gave them.
    enable_if_shown(appended, 6, japanese ? "目次(&C)" : "Contents");
    enable_if_shown(appended, 5, japanese ? "張り付け消去(&L)" : "Clear Paste");
    // Always reports success.
    return true;
}

void viewer_start_up() {
    ViewerState& state = viewer_state();
    // init_viewer runs before anything else reads the state, including the first open.
    init_viewer(state);
    platform::set_window_title(platform::frame_window(), FRAME_TITLE);
    // One solid white pen of width 1, created once and kept in the state.
    state.white_pen = platform::create_pen(platform::PenStyle::solid, 1, platform::WHITE);
    platform::set_exit_mode(platform::ExitMode::close_at_once);
    platform::run_on_window_thread(first_open);
    // Menu commands touch the viewer state only after this.
    platform::main_routine_ready();
}

void viewer_main() {
    viewer_start_up();
    // Never returns: after start-up the main routine only sleeps.
    for (;;) platform::sleep_ms(MAIN_SLEEP_MS);
}

}  // namespace viewer
