// The Qt layer's state for the whole run: what the start-up hook set, the windows, the dialogs,
// pens and surfaces. Touched only on the GUI thread (see gui_thread.h).
#pragma once

#include <QAction>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/icon.h"

#include "platform/qt/qt_layer.h"
#include "platform/window_layer.h"

namespace platform::qt {

class FrameWindow;
class PlotSurface;

struct MenuEntry {
    int menu = 0;
    int item = 0;
    MenuItemKind kind = MenuItemKind::enabled;
    QString text;
    MenuAction action;
    QPointer<QAction> widget;  // once the frame exists
};

struct TextWindow {
    QPointer<QMdiSubWindow> window;
    QPointer<QPlainTextEdit> text;
};

struct LayerState {
    Rect frame_rect{10, 10, 600, 400};
    Size plot_size = DEFAULT_PLOT_SIZE;
    std::vector<MenuEntry> menus;
    ExitMode exit_mode = ExitMode::ask;
    FrameWindow* frame = nullptr;
    std::map<int, TextWindow> text_windows;  // by window id, from 2 on
    int next_window = FIRST_TEXT_WINDOW_ID;
    bool ready = false;            // main_routine_ready was called
    bool command_running = false;  // a menu routine or command is running
    std::atomic<bool> paused{false};
    DialogHook dialog_hook;
    std::optional<IconPicture> program_icon;
};

LayerState& layer();

}  // namespace platform::qt
