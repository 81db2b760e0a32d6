// Displays a generated plot metafile of 1,000,000 drawn records on the Qt layer, at start-up and
// from the menu "ﾒﾀﾌｧｲﾙ表示(&D)", and prints records per second for each.
//
// The viewer runs as quandel does (start-up hook, main routine on its own thread, the real file
// and page dialogs answered by a hook), under the offscreen platform unless QT_QPA_PLATFORM says
// otherwise. The metafile has two pages: page 1 holds one record, page 2 the 1,000,000. Every
// display stops at the page dialog after page 1; the clock starts when "次ページ" is pressed
// there and stops when the display has returned to its caller, so that the scan pass of the
// start-up's open is not counted and both displays draw the same records.
//
// Exit status 0 when every display reaches 2 million records per second and the start-up display
// is no slower than the median display from the menu, 1 otherwise; judged by the window thread's
// CPU time, which other programs on a shared machine do not inflate (wall time is shown too).
#include <pthread.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/qt/qt_layer.h"
#include "platform/window_layer.h"
#include "viewer/shell.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr long DRAWN_RECORDS = 1'000'000;
constexpr int MENU_DISPLAYS = 3;
constexpr double TARGET_RATE = 2e6;

std::string metafile_path;
// The clock starts when "次ページ" is pressed: wall time, and the CPU time of the window thread,
// which runs the whole display; the machine may be shared, so both are shown.
std::atomic<Clock::rep> next_page_pressed{0};
std::atomic<double> window_cpu_at_press{0.0};
clockid_t window_thread_clock{};

double window_thread_cpu_seconds() {
    timespec now{};
    clock_gettime(window_thread_clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Page 1: one move and its page end. Page 2: polylines of 50 records (a move, then 49 draws in
// one pen) wandering over an A3 landscape sheet in steps of up to 2 mm, as contour plots do;
// then 999.
bool generate_metafile() {
    std::FILE* out = std::fopen(metafile_path.c_str(), "wb");
    if (out == nullptr) return false;
    std::fprintf(out, "%8d%8d%4d%5d\r\n%8d%8d%4d%5d\r\n", 0, 0, 1, 3, 21000, 14850, 1, -3);
    unsigned state = 12345;
    const auto next = [&state](int range) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<unsigned>(range));
    };
    int x = 0;
    int y = 0;
    for (long i = 0; i < DRAWN_RECORDS; ++i) {
        int code = 2;
        if (i % 50 == 0) {
            code = 3;
            x = next(21000);
            y = next(14850);
        } else {
            x = std::clamp(x + next(201) - 100, 0, 21000);
            y = std::clamp(y + next(201) - 100, 0, 14850);
        }
        const int pen = static_cast<int>((i / 50) % 15) + 1;
        std::fprintf(out, "%8d%8d%4d%5d\r\n", x, y, pen, code);
    }
    std::fprintf(out, "%8d%8d%4d%5d\r\n", 0, 0, 0, 999);
    return std::fclose(out) == 0;
}

void answer_dialog(QDialog& dialog) {
    if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
        files->selectFile(QString::fromStdString(metafile_path));
        dialog.accept();
        return;
    }
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->text() != QStringLiteral("次ページ")) continue;
        window_cpu_at_press = window_thread_cpu_seconds();
        next_page_pressed = Clock::now().time_since_epoch().count();
        button->click();
        return;
    }
}

struct Elapsed {
    double wall = 0.0;
    double cpu = 0.0;  // of the window thread
};

Elapsed since_next_page() {
    const Clock::time_point pressed{Clock::duration{next_page_pressed.load()}};
    return {std::chrono::duration<double>(Clock::now() - pressed).count(),
            window_thread_cpu_seconds() - window_cpu_at_press.load()};
}

QAction* display_action() {
    for (QAction* title : platform::qt::frame()->menuBar()->actions()) {
        if (title->menu() == nullptr) continue;
        for (QAction* item : title->menu()->actions()) {
            if (item->text() == QStringLiteral("ﾒﾀﾌｧｲﾙ表示(&D)")) return item;
        }
    }
    return nullptr;
}

double rate(double seconds) {
    return static_cast<double>(DRAWN_RECORDS) / seconds;
}

void report(const char* what, Elapsed elapsed) {
    std::printf(
        "%-24s wall %7.3f s %12.0f records/s   window thread CPU %7.3f s %12.0f records/s\n", what,
        elapsed.wall, rate(elapsed.wall), elapsed.cpu, rate(elapsed.cpu));
}

// Judged by the window thread's CPU time, which other programs on the machine do not inflate.
void bench_main() {
    viewer::viewer_start_up();
    const Elapsed start_up = since_next_page();
    report("display at start-up", start_up);

    std::vector<double> menu;
    for (int i = 0; i < MENU_DISPLAYS; ++i) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                if (QAction* display = display_action()) display->trigger();
            },
            Qt::BlockingQueuedConnection);
        const Elapsed elapsed = since_next_page();
        menu.push_back(elapsed.cpu);
        report("display from the menu", elapsed);
    }
    std::sort(menu.begin(), menu.end());
    const double median_menu = menu[menu.size() / 2];
    const double slowest = std::max(start_up.cpu, menu.back());
    const bool met = rate(slowest) >= TARGET_RATE && start_up.cpu <= median_menu;
    std::printf("%s: every display at least %.0f records/s, start-up no slower than the menu\n",
                met ? "met" : "NOT met", TARGET_RATE);
    std::fflush(stdout);
    std::filesystem::remove(metafile_path);
    std::_Exit(met ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LC_ALL", "ja_JP.UTF-8", 1);  // the Japanese menus hold "ﾒﾀﾌｧｲﾙ表示(&D)"
    metafile_path =
        (std::filesystem::temp_directory_path() / "bench_display_metafile.vkm").string();
    if (!generate_metafile()) {
        std::fprintf(stderr, "cannot write %s\n", metafile_path.c_str());
        return 2;
    }
    // main() runs on what becomes the window thread.
    if (pthread_getcpuclockid(pthread_self(), &window_thread_clock) != 0) return 2;
    platform::qt::set_dialog_hook(answer_dialog);
    return platform::run_program(argc, argv, {viewer::build_menus, bench_main});
}
