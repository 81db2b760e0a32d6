// What the viewer's benchmarks on the Qt layer share: the start of a run as quandel's, a menu
// item found by its text, and the end of a run with its verdict.
#pragma once

#include <pthread.h>

#include <QAction>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/qt/qt_layer.h"
#include "platform/window_layer.h"
#include "viewer/shell.h"

namespace viewer_bench {

// The item of the frame's menus with this text, or none.
inline QAction* menu_action(const QString& text) {
    for (QAction* title : platform::qt::frame()->menuBar()->actions()) {
        if (title->menu() == nullptr) continue;
        for (QAction* item : title->menu()->actions()) {
            if (item->text() == text) return item;
        }
    }
    return nullptr;
}

// Removes the metafile and ends the process: status 0 when the target was met, 1 otherwise.
[[noreturn]] inline void end_bench(bool met, const std::string& metafile_path) {
    std::fflush(stdout);
    std::filesystem::remove(metafile_path);
    std::_Exit(met ? 0 : 1);
}

// Runs the viewer as quandel does, under the offscreen platform unless QT_QPA_PLATFORM says
// otherwise and with the Japanese menus, its dialogs answered by `answer`, and `bench_main` as
// its main routine; `window_thread_clock` is then the CPU clock of the window thread. The
// metafile must have been written first (`generated`); status 2 when it was not.
inline int run_viewer_bench(int argc, char** argv, const std::string& metafile_path, bool generated,
                            clockid_t& window_thread_clock, std::function<void(QDialog&)> answer,
                            void (*bench_main)()) {
    if (!generated) {
        std::fprintf(stderr, "cannot write %s\n", metafile_path.c_str());
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LC_ALL", "ja_JP.UTF-8", 1);  // the Japanese menus hold the display and the export
    // main() runs on what becomes the window thread.
    if (pthread_getcpuclockid(pthread_self(), &window_thread_clock) != 0) return 2;
    platform::qt::set_dialog_hook(std::move(answer));
    return platform::run_program(argc, argv, {viewer::build_menus, bench_main});
}

}  // namespace viewer_bench
