// The viewer's start-up as the program runs it: on the main routine's own thread, while the
// calling (GUI) thread serves the windows until it ends.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <atomic>
#include <thread>

#include "viewer/shell.h"

namespace viewer_test {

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
