// The windowing layer of the fake.
#include <string>

#include "platform/fake/fake_state.h"
#include "platform/window_layer.h"

namespace platform {

using fake::name_of;
using fake::quote_text;
using fake::record;
using fake::state;

namespace {

// Gives the log word for a menu item kind; a value outside the listed enumerators logs as "?".
std::string kind_name(MenuItemKind kind) {
    switch (kind) {
        case MenuItemKind::enabled:
            return "enabled";
        case MenuItemKind::disabled:
            return "disabled";
        case MenuItemKind::separator:
            return "separator";
    }
    return "?";
}

// Indexed by the Command enumerator's value, so these names must stay in the same order as its
// enumerators.
constexpr const char* COMMAND_NAMES[] = {
    "select_text", "select_graphics", "select_all",    "copy",       "paste",         "size_to_fit",
    "full_screen", "pause",           "cascade",       "tile",       "arrange_icons", "input",
    "clear_paste", "status_bar",      "help_contents", "using_help", "save",          "exit",
    "about",
};

// A routine logs as "routine", a command by its name, and any other alternative of the action as
// "nothing".
std::string action_name(const MenuAction& action) {
    if (std::holds_alternative<MenuRoutine>(action)) return "routine";
    if (const auto* command = std::get_if<Command>(&action)) {
        return std::string("command ") + COMMAND_NAMES[static_cast<int>(*command)];
    }
    return "nothing";
}

std::string exit_mode_name(ExitMode mode) {
    switch (mode) {
        case ExitMode::ask:
            return "ask";
        case ExitMode::close_at_once:
            return "close_at_once";
        case ExitMode::keep_open:
            return "keep_open";
    }
    return "?";
}

bool window_exists(Window window) {
    // open_text_window hands out ids upward and never takes them back, so every id from 0 up to
    // below next_window counts as existing.
    return window.id >= 0 && window.id < state().next_window;
}

}  // namespace

int run_program(int /*argc*/, char** /*argv*/, const Program& program) {
    record("run_program");
    // A missing startup routine counts as a failure: the run logs startup_failed, returns 1 and
    // creates no windows.
    if (program.startup == nullptr || !program.startup()) {
        record("startup_failed");
        return 1;
    }
    // The frame is logged with the rect that set_frame_rect stored during startup, or with the
    // default Rect if none was set.
    record("create_frame " + std::to_string(state().frame_rect.left) + " " +
           std::to_string(state().frame_rect.top) + " " + std::to_string(state().frame_rect.width) +
           " " + std::to_string(state().frame_rect.height));
    record("create_plot_window " + std::to_string(state().config.plot_size.width) + " " +
           std::to_string(state().config.plot_size.height));
    // RunEnded from end_run and Idle from sleep_ms both end the run with 0; a ScriptError or any
    // other exception goes on to the test.
    try {
        if (program.main_routine != nullptr) program.main_routine();
    } catch (const fake::RunEnded&) {
        return 0;
    } catch (const fake::Idle&) {
        return 0;
    }
    return 0;
}

void set_frame_rect(Rect outer) {
    record("set_frame_rect " + std::to_string(outer.left) + " " + std::to_string(outer.top) + " " +
           std::to_string(outer.width) + " " + std::to_string(outer.height));
    state().frame_rect = outer;
}

void append_menu_item(int menu, MenuItemKind kind, std::string_view text, MenuAction action) {
    // The new item's number is the count of items the menu already has, so the first item appended
    // is 0, the title; a menu with a title and two items gives the next item the number 3.
    int item = 0;
    for (const auto& existing : state().menus) {
        if (existing.menu == menu) ++item;
    }
    record("append_menu_item " + std::to_string(menu) + " " + kind_name(kind) + " " +
           quote_text(text) + " " + action_name(action) + " -> " + std::to_string(item));
    state().menus.push_back({menu, item, kind, std::string(text), action});
}

void set_menu_item_kind(int menu, int item, MenuItemKind kind) {
    record("set_menu_item_kind " + std::to_string(menu) + " " + std::to_string(item) + " " +
           kind_name(kind));
    // If no item matches, nothing changes, but the call is still logged.
    for (auto& existing : state().menus) {
        if (existing.menu == menu && existing.item == item) existing.kind = kind;
    }
}

Window frame_window() {
    return FRAME_WINDOW;
}
Window plot_window() {
    return PLOT_WINDOW;
}

Size plot_window_size() {
    // The size comes from the test's Config and does not depend on the frame rect.
    const Size size = state().config.plot_size;
    record("plot_window_size -> " + std::to_string(size.width) + " " + std::to_string(size.height));
    return size;
}

void set_window_title(Window window, std::string_view title) {
    record("set_window_title " + name_of(window) + " " + quote_text(title));
    // Titles are stored by id even for windows that do not exist, so window_title reports whatever
    // was last set.
    state().titles[window.id] = std::string(title);
}

void set_exit_mode(ExitMode mode) {
    record("set_exit_mode " + exit_mode_name(mode));
    state().exit_mode = mode;
}

void main_routine_ready() {
    record("main_routine_ready");
    state().ready = true;
}

void run_on_window_thread(void (*routine)()) {
    record("run_on_window_thread");
    // Runs the routine at once on the calling thread, before returning.
    routine();
}

bool activate_window(Window window) {
    const bool exists = window_exists(window);
    record("activate_window " + name_of(window) + " -> " + (exists ? "true" : "false"));
    return exists;
}

Window open_text_window() {
    // Each call takes the next id, so text windows are numbered in the order they were opened.
    const Window window{state().next_window++};
    record("open_text_window -> " + name_of(window));
    return window;
}

void clear_window(Window window) {
    record("clear_window " + name_of(window));
}

void set_graphics_colour(Window window, Rgb colour) {
    record("set_graphics_colour " + name_of(window) + " " + name_of(colour));
}

void set_text_colour(Window window, Rgb colour) {
    record("set_text_colour " + name_of(window) + " " + name_of(colour));
}

void move_to(Window window, std::int16_t x, std::int16_t y) {
    fake::record_point("move_to", name_of(window), x, y);
}

void line_to(Window window, std::int16_t x, std::int16_t y) {
    fake::record_point("line_to", name_of(window), x, y);
}

void set_text_position(Window window, int row, int column) {
    record("set_text_position " + name_of(window) + " " + std::to_string(row) + " " +
           std::to_string(column));
}

void write_line(Window window, std::string_view text) {
    record("write_line " + name_of(window) + " " + quote_text(text));
}

namespace {

std::string buttons_name(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::ok:
            return "ok";
        case MessageButtons::ok_cancel:
            return "ok_cancel";
        case MessageButtons::yes_no:
            return "yes_no";
    }
    return "?";
}

std::string icon_name(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::none:
            return "none";
        case MessageIcon::information:
            return "information";
        case MessageIcon::question:
            return "question";
        case MessageIcon::warning:
            return "warning";
        case MessageIcon::error:
            return "error";
    }
    return "?";
}

std::string result_name(MessageResult result) {
    switch (result) {
        case MessageResult::ok:
            return "ok";
        case MessageResult::cancel:
            return "cancel";
        case MessageResult::yes:
            return "yes";
        case MessageResult::no:
            return "no";
    }
    return "?";
}

// Tells whether the box shows a button giving that result; yes_no, for example, offers yes and no
// but not ok.
bool offers(MessageButtons buttons, MessageResult result) {
    switch (buttons) {
        case MessageButtons::ok:
            return result == MessageResult::ok;
        case MessageButtons::ok_cancel:
            return result == MessageResult::ok || result == MessageResult::cancel;
        case MessageButtons::yes_no:
            return result == MessageResult::yes || result == MessageResult::no;
    }
    return false;
}

}  // namespace

MessageResult message_box(std::string_view text, std::string_view caption, MessageButtons buttons,
                          MessageIcon icon) {
    std::string line = "message_box " + quote_text(text) + " " + quote_text(caption) + " " +
                       buttons_name(buttons) + " " + icon_name(icon);
    // The line is logged before the script is read, so a missing or wrong answer still leaves the
    // box in the log.
    record(line);
    const auto answer = fake::next_answer<fake::MessageBoxAnswer>("message_box");
    if (!offers(buttons, answer.result)) {
        throw fake::ScriptError("message_box: the box has no button " + result_name(answer.result));
    }
    // The result is appended to the box's own line, which is still the last one because
    // next_answer logs nothing.
    state().log.back() += " -> " + result_name(answer.result);
    return answer.result;
}

void sleep_ms(int milliseconds) {
    // Each sleep makes at most one queued choice, so a routine that loops on sleep_ms works
    // through the queue and then leaves through Idle.
    record("sleep_ms " + std::to_string(milliseconds));
    auto& queue = state().menu_queue;
    if (queue.empty()) throw fake::Idle{};
    const auto [menu, item] = queue.front();
    queue.pop_front();
    // The routine's result is dropped; the RunEnded of an exit command passes through here up to
    // run_program.
    fake::choose_menu_item(menu, item);
}

void end_run() {
    record("end_run");
    throw fake::RunEnded{};
}

}  // namespace platform

namespace platform::fake {

const std::vector<MenuItem>& menu_items() {
    return state().menus;
}

int choose_menu_item(int menu, int item) {
    // ready is set only by main_routine_ready and cleared only by reset.
    if (!state().ready)
        throw ScriptError("choose_menu_item: menus are disabled before main_routine_ready");
    for (const auto& existing : state().menus) {
        if (existing.menu != menu || existing.item != item) continue;
        // The title, item 0, can never be chosen even when it is enabled; disabled items and
        // separators throw as well.
        if (existing.kind != MenuItemKind::enabled || item == 0) {
            throw ScriptError("choose_menu_item: item " + std::to_string(menu) + "." +
                              std::to_string(item) + " cannot be chosen");
        }
        record("choose_menu_item " + std::to_string(menu) + " " + std::to_string(item) + " " +
               quote_text(existing.text));
        // The copy matters because a routine that appends menu items can grow state().menus and
        // leave existing referring to freed storage.
        const MenuAction action = existing.action;  // the routine may change the menus
        // Routines are called with false, and their result becomes the return value.
        if (const auto* routine = std::get_if<MenuRoutine>(&action)) return (*routine)(false);
        if (const auto* command = std::get_if<Command>(&action); command != nullptr) {
            record(std::string("command ") + COMMAND_NAMES[static_cast<int>(*command)]);
            // end_run throws RunEnded, so choosing an exit command never returns 0.
            if (*command == Command::exit) end_run();
        }
        return 0;
    }
    // Reached when no item matches; because append_menu_item numbers items by count, each menu and
    // item pair occurs at most once.
    throw ScriptError("choose_menu_item: no item " + std::to_string(menu) + "." +
                      std::to_string(item));
}

void queue_menu_choice(int menu, int item) {
    // The pair is not checked here; a bad pair throws only when sleep_ms chooses it.
    state().menu_queue.emplace_back(menu, item);
}

}  // namespace platform::fake
