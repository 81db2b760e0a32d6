// The viewer's start-up as the program runs it: on the main routine's own thread, while the
// calling (GUI) thread serves the windows until it ends.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <atomic>
#include <cstdlib>
#include <thread>

#include "platform/qt/qt_layer.h"
#include "viewer/shell.h"

namespace viewer_test {

// The viewer's windows as the program creates them, under the Japanese menus; false when the
// start-up hook fails. close_windows undoes it.
inline bool create_windows(platform::Size plot_size) {
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    platform::qt::set_plot_window_size(plot_size);
    if (!viewer::build_menus()) return false;
    platform::qt::create_windows();
    return true;
}

inline void close_windows() {
    platform::qt::set_dialog_hook(nullptr);
    platform::qt::destroy_windows();
    unsetenv("LC_ALL");
}

inline void run_start_up() {
    std::atomic<bool> done = false;
    std::thread main_routine([&done] {
        viewer::viewer_start_up();
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    main_routine.join();
    QCoreApplication::processEvents();
}

}  // namespace viewer_test
