// The viewer on the Qt layer stopped in the middle of "EMF保存(&W)": this test program runs itself
// again as the viewer (start-up hook, main routine on its own thread, the real file dialog
// answered by a hook), which opens a large plot and exports it. Ended by SIGTERM or SIGINT once
// the export has written some of its records, the program must end by the signal; stopped by the
// file-size limit, it must say so and go on. Either way the older export must be whole and no
// temporary file may be left.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QMetaObject>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
// Where the child writes the text of each message box it answers, in the folder of the plot.
constexpr const char* BOXES = "boxes.txt";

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
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            std::ofstream(BOXES, std::ios::app) << box->text().toStdString() << '\n';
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

// Starts this program as the viewer on `metafile`; `before_exec` runs in the child first.
template <typename Prepare>
pid_t start_viewer(const std::string& metafile, Prepare before_exec) {
    const pid_t child = ::fork();
    if (child == 0) {
        before_exec();
        ::setenv(CHILD_METAFILE, metafile.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("LC_ALL", "ja_JP.UTF-8", 1);  // the Japanese menus hold the export
        ::execl("/proc/self/exe", "quandel", static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    return child;
}

TEST(QuandelSignalQt, AnExportEndedBySignalLeavesTheOldFileWhole) {
    testsupport::ScratchDir folder;
    const std::string metafile = folder.write("plot.vkm", long_plot(1'000'000));
    const auto start = [&metafile] { return start_viewer(metafile, [] {}); };
    for (const int signal : {SIGTERM, SIGINT}) {
        viewer_test::interrupt_save(start, signal, folder, "plot.emf", OLD_EXPORT);
    }
}

// Started from a shell with `ulimit -f 64` (SIGXFSZ at its default, which would end the process),
// the viewer's export of some 2 MB crosses the limit: the box gives the system's reason, the old
// export stays whole, nothing is left beside it, and the viewer goes on to its normal end.
TEST(QuandelSignalQt, AnExportPastTheFileSizeLimitIsToldAndKeepsTheOldFile) {
    testsupport::ScratchDir folder;
    const std::string metafile = folder.write("plot.vkm", long_plot(100'000));
    folder.write("plot.emf", OLD_EXPORT);
    const auto before = testsupport::names_in(folder.path());
    const pid_t child = start_viewer(metafile, [] {
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_DFL);
    });
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(folder.read(BOXES), "EMFを保存できません: plot.emf\nFile too large\n");
    EXPECT_EQ(folder.read("plot.emf"), OLD_EXPORT);
    auto after = testsupport::names_in(folder.path());
    after.erase(BOXES);
    EXPECT_EQ(after, before);
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* metafile = std::getenv(CHILD_METAFILE)) return run_viewer(argc, argv, metafile);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
