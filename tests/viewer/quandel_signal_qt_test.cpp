// The viewer on the Qt layer ended by SIGTERM or SIGINT in the middle of "EMF保存(&W)": this
// test program runs itself again as the viewer (start-up hook, main routine on its own thread,
// the real file dialog answered by a hook), which opens a large plot and exports it; the test
// sends the signal once the export has written some of its records. The program must end by the
// signal, the older export must be whole and no temporary file may be left.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMetaObject>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "interrupted_save.h"
#include "platform/qt/qt_layer.h"
#include "platform/window_layer.h"
#include "program_run.h"
#include "qt_lookup.h"
#include "viewer/shell.h"

namespace {

constexpr const char* CHILD_METAFILE = "QUANDEL_SIGNAL_TEST_METAFILE";
constexpr std::string_view OLD_EXPORT = "the export made before, kept whole";

// --- The viewer, run as the child ---

void export_after_start_up() {
    viewer::viewer_start_up();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            if (QAction* save = viewer_test::menu_action(QStringLiteral("ﾌｧｲﾙ(&F)"),
                                                         QStringLiteral("EMF保存(&W)")))
                save->trigger();
        },
        Qt::BlockingQueuedConnection);
    std::_Exit(0);
}

int run_viewer(int argc, char** argv, const std::string& metafile) {
    // As a program started from a terminal: both signals end it.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    platform::qt::set_dialog_hook([metafile](QDialog& dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            files->selectFile(QString::fromStdString(metafile));
            dialog.accept();
            return;
        }
        dialog.reject();
    });
    return platform::run_program(argc, argv, {viewer::build_menus, export_after_start_up});
}

// --- The test ---

// One page of `draws` lines between points of an A3 sheet; its export takes some 20 bytes a line.
std::string long_plot(int draws) {
    std::string plot = "0 0 2 3\n";
    for (int i = 1; i <= draws; ++i) {
        plot += std::to_string(i * 37 % 21000) + " " + std::to_string(i * 53 % 14850) + " " +
                std::to_string(i / 50 % 15 + 1) + " 2\n";
    }
    return plot + "0 0 0 999\n";
}

TEST(QuandelSignalQt, AnExportEndedBySignalLeavesTheOldFileWhole) {
    testsupport::ScratchDir folder;
    const std::string metafile = folder.write("plot.vkm", long_plot(1'000'000));
    const auto start = [&metafile] {
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv(CHILD_METAFILE, metafile.c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::setenv("LC_ALL", "ja_JP.UTF-8", 1);  // the Japanese menus hold the export
            ::execl("/proc/self/exe", "quandel", static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        return child;
    };
    for (const int signal : {SIGTERM, SIGINT}) {
        viewer_test::interrupt_save(start, signal, folder, "plot.emf", OLD_EXPORT);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* metafile = std::getenv(CHILD_METAFILE)) return run_viewer(argc, argv, metafile);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
