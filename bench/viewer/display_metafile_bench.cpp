// Displays a generated plot metafile of 1,000,000 drawn records on the Qt layer, at start-up and
// from the menu "ﾒﾀﾌｧｲﾙ表示(&D)", and prints records per second for each.
//
// The viewer runs as quandel does (start-up hook, main routine on its own thread, the real file
// and page dialogs answered by a hook), under the offscreen platform unless QT_QPA_PLATFORM says
// otherwise. The metafile has three pages: page 1 holds 10,000 records like those of page 2, so
// that every timed page follows the same warm-up; page 2 holds the 1,000,000; page 3 one record.
// The clock starts when "次ページ" is pressed in the page dialog after page 1 and
// stops when the page dialog after page 2 shows, so that both displays are timed over exactly
// the same work (clearing, reading and drawing page 2, its frame and status line) and nothing
// else: not the scan pass of the start-up's open, nor the menus enabled after it.
//
// Both wall time and the window thread's CPU time are shown; a shared machine inflates the
// first, not the second. Exit status 0 when every display reaches 2 million records per second
// and the start-up display is no slower than the median display from the menu, by CPU time and
// within the run-to-run spread of such timings (NOISE, 10 %; both run the same code on the same
// thread); 1 otherwise. The ratio of the two is printed.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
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

#include "qt_viewer_bench.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr long DRAWN_RECORDS = 1'000'000;
constexpr int MENU_DISPLAYS = 3;
constexpr double TARGET_RATE = 2e6;
constexpr double NOISE = 0.10;

std::string metafile_path;
clockid_t window_thread_clock{};

struct Instant {
    Clock::time_point wall;
    double cpu = 0.0;  // of the window thread, in seconds
};

// Set on the window thread by the dialog hook, read by the bench's own thread after the display.
Instant page_two_started;
Instant page_two_ended;

Instant now() {
    timespec cpu{};
    clock_gettime(window_thread_clock, &cpu);
    return {Clock::now(),
            static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9};
}

constexpr long WARM_UP_RECORDS = 10'000;

// Polylines of 50 records (a move, then 49 draws in one pen) wandering over an A3 landscape
// sheet in steps of up to 2 mm, as contour plots do; the last record ends the page.
void write_page(std::FILE* out, long records, unsigned& state) {
    const auto next = [&state](int range) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<unsigned>(range));
    };
    int x = 0;
    int y = 0;
    for (long i = 0; i < records; ++i) {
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
        if (i == records - 1) code = -code;
        std::fprintf(out, "%8d%8d%4d%5d\r\n", x, y, pen, code);
    }
}

// Page 1 (warm-up), page 2 (timed), page 3 (one move), then 999.
bool generate_metafile() {
    std::FILE* out = std::fopen(metafile_path.c_str(), "wb");
    if (out == nullptr) return false;
    unsigned state = 12345;
    write_page(out, WARM_UP_RECORDS, state);
    write_page(out, DRAWN_RECORDS, state);
    std::fprintf(out, "%8d%8d%4d%5d\r\n%8d%8d%4d%5d\r\n", 0, 0, 1, 3, 0, 0, 0, 999);
    return std::fclose(out) == 0;
}

// The page dialog's page number (control 1009, "     1" for page 1).
int page_of(QDialog& dialog) {
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        bool number = false;
        const int page = label->text().trimmed().toInt(&number);
        if (number) return page;
    }
    return 0;
}

void answer_dialog(QDialog& dialog) {
    if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
        files->selectFile(QString::fromStdString(metafile_path));
        dialog.accept();
        return;
    }
    const int page = page_of(dialog);
    if (page == 1) page_two_started = now();
    if (page == 2) page_two_ended = now();
    // "次ページ" every time: page 3 is the last, so each display runs through all three pages
    // and the next starts again at page 1.
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->text() == QStringLiteral("次ページ")) button->click();
    }
}

double rate(double seconds) {
    return static_cast<double>(DRAWN_RECORDS) / seconds;
}

// Seconds of CPU time of the window thread for page 2 of the last display.
double report(const char* what) {
    const double wall =
        std::chrono::duration<double>(page_two_ended.wall - page_two_started.wall).count();
    const double cpu = page_two_ended.cpu - page_two_started.cpu;
    std::printf(
        "%-24s wall %7.3f s %10.0f records/s   window thread CPU %7.3f s %10.0f records/s\n", what,
        wall, rate(wall), cpu, rate(cpu));
    return cpu;
}

void bench_main() {
    viewer::viewer_start_up();
    const double start_up = report("display at start-up");

    std::vector<double> menu;
    for (int i = 0; i < MENU_DISPLAYS; ++i) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                if (QAction* display = viewer_bench::menu_action(QStringLiteral("ﾒﾀﾌｧｲﾙ表示(&D)")))
                    display->trigger();
            },
            Qt::BlockingQueuedConnection);
        menu.push_back(report("display from the menu"));
    }
    std::sort(menu.begin(), menu.end());
    const double median_menu = menu[menu.size() / 2];
    const double ratio = start_up / median_menu;
    std::printf("start-up / median menu display time: %.3f\n", ratio);
    const bool met = rate(std::max(start_up, menu.back())) >= TARGET_RATE && ratio <= 1.0 + NOISE;
    std::printf(
        "%s: every display at least %.0f records/s, start-up no slower than the menu (within "
        "noise)\n",
        met ? "met" : "NOT met", TARGET_RATE);
    viewer_bench::end_bench(met, metafile_path);
}

}  // namespace

int main(int argc, char** argv) {
    metafile_path =
        (std::filesystem::temp_directory_path() / "bench_display_metafile.vkm").string();
    return viewer_bench::run_viewer_bench(argc, argv, metafile_path, generate_metafile(),
                                          window_thread_clock, answer_dialog, bench_main);
}
