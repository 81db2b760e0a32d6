// The multi-document windowing layer: a frame window with menus, the plot window (a
// text-and-graphics surface of a fixed size) and further text windows.
//
// Start-up: run_program calls the program's start-up hook on the window thread before any window
// exists (the hook sets the frame rectangle and appends the menus), creates the frame and the
// plot window, then starts the main routine on a thread of its own. Every call below may be made
// from either thread. Menu items stay disabled until the main routine calls
// main_routine_ready(); after that every menu routine runs on the window thread, one at a time.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

#include "platform/icon.h"
#include "platform/types.h"

namespace platform {

// A program routine bound to a menu item: one logical argument, ignored; returns 0.
using MenuRoutine = int (*)(bool);

// The layer's own commands that a menu item can call.
enum class Command : std::uint8_t {
    select_text,
    select_graphics,
    select_all,
    copy,
    paste,
    size_to_fit,
    full_screen,
    pause,
    cascade,
    tile,
    arrange_icons,
    input,
    clear_paste,
    status_bar,
    help_contents,
    using_help,
    save,
    exit,
    about,
};

// What choosing a menu item does: nothing (std::monostate), a program routine, or a command.
using MenuAction = std::variant<std::monostate, MenuRoutine, Command>;

enum class MenuItemKind : std::uint8_t { enabled, disabled, separator };

// What happens to the windows when the run ends.
enum class ExitMode : std::uint8_t { ask, close_at_once, keep_open };

struct Program {
    bool (*startup)() = nullptr;  // false is a start-up error: run_program then returns 1
    void (*main_routine)() = nullptr;
    // The program's icon: the frame window's, and what a dialog's icon control shows. Without
    // one the layer shows a standard picture.
    const IconPicture* icon = nullptr;
};

// Runs the program as described above; returns the process's exit status.
int run_program(int argc, char** argv, const Program& program);

// --- Start-up hook only (before the frame exists) ---

// The frame window's outer rectangle in pixels.
void set_frame_rect(Rect outer);

// Appends an item to menu `menu` (1 = leftmost). The first item appended to a menu is its title
// (item 0); the items after it are numbered from 1 in append order.
void append_menu_item(int menu, MenuItemKind kind, std::string_view text, MenuAction action = {});

// Changes the kind of item `item` of menu `menu` (0 = the title).
void set_menu_item_kind(int menu, int item, MenuItemKind kind);

// --- Frame and windows ---

Window frame_window();
Window plot_window();

// Pixel size of the plot window's drawing surface, fixed for the whole run.
Size plot_window_size();

void set_window_title(Window window, std::string_view title);
void set_exit_mode(ExitMode mode);

// Called by the main routine once its start-up work is done; menu commands run only after it.
void main_routine_ready();

// Runs `routine` on the window thread and returns once it has finished. A long pass of layer
// calls made from the main routine's thread (the first open and its display) then costs one
// thread round trip in all instead of one per call.
void run_on_window_thread(void (*routine)());

// Makes the window the active one, showing it again with its contents if the user closed or
// minimised it. False if the window does not exist.
bool activate_window(Window window);

// Opens a further text window with the layer's default title.
Window open_text_window();

// Clears the window to its background (black for the plot window) and puts the text position at
// row 1, column 1.
void clear_window(Window window);

void set_graphics_colour(Window window, Rgb colour);
void set_text_colour(Window window, Rgb colour);

// Graphics in window pixels, x to the right and y downward. line_to draws from the current
// position in the graphics colour and leaves the current position at its end.
void move_to(Window window, std::int16_t x, std::int16_t y);
void line_to(Window window, std::int16_t x, std::int16_t y);

// Text position: row and column counted from 1.
void set_text_position(Window window, int row, int column);

// Writes one line of text (UTF-8) at the text position in the text colour; the position then
// moves to the start of the next row. A child window that the user closed shows again.
void write_line(Window window, std::string_view text);

// --- Message box, time, end of run ---

enum class MessageButtons : std::uint8_t { ok, ok_cancel, yes_no };
enum class MessageIcon : std::uint8_t { none, information, question, warning, error };
enum class MessageResult : std::uint8_t { ok = 1, cancel = 2, yes = 6, no = 7 };

// A message box owned by the frame window, modal to the whole program.
MessageResult message_box(std::string_view text, std::string_view caption, MessageButtons buttons,
                          MessageIcon icon);

void sleep_ms(int milliseconds);

// Ends the run in the current exit mode; does not return.
[[noreturn]] void end_run();

}  // namespace platform
