// A whole run of a windowed program on the Qt layer: the start-up hook, the main routine on its
// own thread, menus that wait for it, forwarded calls, a menu command on the GUI thread, and the
// end of the run. Prints "all checks passed" and ends with status 0, or names the first failed
// check and ends with status 1. With the argument keep_open, the run ends in the exit mode that
// keeps the windows open, and the frame is closed afterwards. With SCREENSHOT set, saves a picture
// of the frame there.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/qt/qt_layer.h"
#include "platform/window_layer.h"

namespace {

using namespace platform;

void check(bool condition, const char* what) {
    if (condition) return;
    std::printf("failed: %s\n", what);
    std::fflush(stdout);
    std::_Exit(1);
}

// Runs f on the GUI thread and waits (test code only: it reads the widgets).
template <typename F>
void on_gui_thread(F f) {
    QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
}

std::atomic<bool> command_ran_on_gui{false};
bool keep_open = false;  // end the run in the exit mode that keeps the windows open

int show_status(bool) {
    command_ran_on_gui = QThread::currentThread() == qApp->thread();
    set_text_position(plot_window(), 1, 1);
    write_line(plot_window(), " Page :     1  :: Max Page :     3");
    return 0;
}

bool startup() {
    check(qt::frame() == nullptr, "the hook runs before the frame exists");
    set_frame_rect({10, 10, 600, 400});
    append_menu_item(1, MenuItemKind::enabled, "ﾌｧｲﾙ(&F)");
    append_menu_item(1, MenuItemKind::enabled, "ﾒﾀﾌｧｲﾙ表示(&D)", &show_status);
    append_menu_item(1, MenuItemKind::separator, "");
    append_menu_item(1, MenuItemKind::enabled, "終了(&X)", Command::exit);
    append_menu_item(2, MenuItemKind::enabled, "ｳｨﾝﾄﾞｳ(&W)");
    append_menu_item(2, MenuItemKind::enabled, "並べて表示(&T)", Command::tile);
    return true;
}

QAction* menu_item(int menu, int item) {
    return qt::frame()->menuBar()->actions().at(menu - 1)->menu()->actions().at(item - 1);
}

void main_routine() {
    check(QThread::currentThread() != qApp->thread(), "the main routine has a thread of its own");
    bool menus_enabled = true;
    on_gui_thread([&] { menus_enabled = qt::frame()->menuBar()->isEnabled(); });
    check(!menus_enabled, "menus wait for the main routine");

    set_window_title(frame_window(), " Harvelt VORA-KX ﾒﾀﾌｧｲﾙ ﾌﾟﾘﾝﾄ ﾕｰﾃｨﾘﾃｨｰ");
    set_window_title(plot_window(), " VORA-KX ﾒﾀﾌｧｲﾙ：/data/plot.vkm");
    set_exit_mode(ExitMode::close_at_once);
    const Size size = plot_window_size();
    clear_window(plot_window());
    for (int i = 0; i < 16; ++i) {
        set_graphics_colour(plot_window(), Rgb{static_cast<std::uint8_t>(i * 16), 255,
                                               static_cast<std::uint8_t>(255 - i * 16)});
        move_to(plot_window(), static_cast<std::int16_t>(20 + i * 20), 40);
        line_to(plot_window(), static_cast<std::int16_t>(size.width / 2),
                static_cast<std::int16_t>(size.height - 40));
    }
    qt::set_dialog_hook([](QDialog& dialog) {
        static_cast<QMessageBox&>(dialog).button(QMessageBox::Ok)->click();
    });
    check(message_box("File Open Fairue ", "Try Again", MessageButtons::ok_cancel,
                      MessageIcon::information) == MessageResult::ok,
          "a message box shown for the main routine returns OK");
    main_routine_ready();

    on_gui_thread([] {
        check(qt::frame()->menuBar()->isEnabled(), "menus work after main_routine_ready");
        menu_item(1, 1)->trigger();
        menu_item(2, 1)->trigger();
    });
    check(command_ran_on_gui, "the menu routine ran on the GUI thread");
    bool status_written = false;
    on_gui_thread([&] {
        status_written = qt::plot_text_lines().contains(" Page :     1  :: Max Page :     3");
    });
    check(status_written, "the menu routine wrote the status line");

    if (const char* path = std::getenv("SCREENSHOT")) {
        on_gui_thread([path] { qt::frame()->grab().save(QString::fromLocal8Bit(path)); });
    }
    if (keep_open) {
        // The run ends but the windows stay, their menus off, until the user closes the frame.
        set_exit_mode(ExitMode::keep_open);
        on_gui_thread([] {
            QTimer::singleShot(100, qt::frame(), [] {
                check(qt::frame()->isVisible(), "the frame stays open after the end of the run");
                check(!qt::frame()->menuBar()->isEnabled(), "the menus are off once the run ended");
                std::printf("all checks passed\n");
                qt::frame()->close();
            });
        });
        end_run();
    }
    std::printf("all checks passed\n");
    end_run();
}

}  // namespace

int main(int argc, char** argv) {
    keep_open = argc > 1 && std::string_view(argv[1]) == "keep_open";
    return run_program(argc, argv, {&startup, &main_routine});
}
