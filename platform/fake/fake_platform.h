// The recording fake of the platform layer, for tests of the viewer.
//
// Every call of the layer writes one line of text to the log: the call's name, its arguments
// (texts in double quotes, with \" \\ \0 \n \r \t escaped) and, after "->", its result. Dialogs
// take their answers from a script that the test sets before it runs the code under test; a
// dialog that finds no fitting answer throws ScriptError. end_run throws RunEnded, and sleep_ms
// runs the queued menu choices or, when none is left, throws Idle, so that a main routine that
// sleeps for ever returns to the test. Everything runs on the calling thread.
//
// Windows are named in the log as "frame", "plot" and "text<n>"; dialogs by their template
// number; pens, surfaces and metafiles as "pen<n>", "surface<n>", "emf<n>".
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/common_dialogs.h"
#include "platform/dialog.h"
#include "platform/printer.h"
#include "platform/types.h"
#include "platform/window_layer.h"

namespace platform::fake {

struct Config {
    Size plot_size{640, 480};
    bool clipboard_opens = true;  // false: open_clipboard fails
};

// Forgets the log, the script, the windows, menus, dialogs, pens, surfaces and the clipboard.
// The colour dialog's custom colours are process-wide and are not reset.
void reset(const Config& config = {});

const std::vector<std::string>& log();
std::string log_text();  // the log's lines, each ended by '\n'
void clear_log();

// --- Script ---

// The user picks this path (nothing: cancels). The fake applies the default extension and
// makes the path absolute as the real dialog does, and changes the current folder unless the
// request says not to.
struct FileDialogAnswer {
    std::optional<std::string> path;
};

// One thing the user does to a control before pressing a button: types a text, or clicks a
// radio button (state true) or sets a check box.
struct ControlChange {
    int id = NO_CONTROL_ID;
    std::optional<std::string> text;
    std::optional<bool> state;
};

// The user changes controls, then ends the dialog with `button` (DIALOG_CLOSED: close box).
struct DialogAnswer {
    int button = DIALOG_CLOSED;
    std::vector<ControlChange> changes;
};

struct MessageBoxAnswer {
    MessageResult result = MessageResult::ok;
};

struct PrinterCaps {
    int horz_res = 4960;
    int horz_size = 210;
    int vert_res = 7016;
    int vert_size = 297;
};

// The user confirms (or cancels) the print or print-setup dialog with this number of copies.
struct PrintDialogAnswer {
    bool confirmed = true;
    int copies = 1;
    bool returns_dc = true;  // false: confirmed but no device context came back
    PrinterCaps caps;
    bool job_fails = false;  // true: every document and page step on it fails, returning 0
};

struct ColourDialogAnswer {
    bool confirmed = false;
    Rgb colour;
    std::vector<std::pair<int, Rgb>> custom_changes;  // index 0..15 and the colour put there
};

using Answer = std::variant<FileDialogAnswer, DialogAnswer, MessageBoxAnswer, PrintDialogAnswer,
                            ColourDialogAnswer>;

void script(Answer answer);
std::size_t unused_answers();

// A dialog found no fitting answer, or the answer does what no user could.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Thrown by end_run.
struct RunEnded {};

// Thrown by sleep_ms when no queued menu choice is left.
struct Idle {};

// --- Menus ---

struct MenuItem {
    int menu = 0;
    int item = 0;  // 0: the menu's title
    MenuItemKind kind = MenuItemKind::enabled;
    std::string text;
    MenuAction action;
};

const std::vector<MenuItem>& menu_items();

// Chooses the item as the user would, running its routine or command; returns the routine's
// result (0 for a command). ScriptError when the item does not exist, is disabled or a
// separator, or main_routine_ready has not been called.
int choose_menu_item(int menu, int item);

// Menu choices that sleep_ms makes, one per call, in this order.
void queue_menu_choice(int menu, int item);

// --- State that tests inspect ---

Rect frame_rect();
std::string window_title(Window window);
ExitMode exit_mode();
bool menus_ready();
// The metafile last put on the clipboard, if any.
std::optional<EnhMetafile> clipboard_enh_metafile();
// Pens created and not deleted.
int live_pens();
// The EMF bytes of a metafile recording closed since the last reset (deleted or not). A file
// recording is also written to its file, as the real layer does.
std::optional<std::vector<std::uint8_t>> enh_metafile_bytes(EnhMetafile metafile);

}  // namespace platform::fake
