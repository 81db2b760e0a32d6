// Compares the cost of "ｸﾘｯﾌﾟﾎﾞｰﾄﾞ転送(&W)" with that of "ﾒﾀﾌｧｲﾙ表示(&D)" on the Qt layer, for a
// generated plot metafile of one page of 1,000,000 drawn records of long lines (each runs
// between two random points of an A3 landscape sheet), and prints records per second for each.
//
// The viewer runs as quandel does (start-up hook, main routine on its own thread, the real file
// dialog answered by a hook), under the offscreen platform unless QT_QPA_PLATFORM says
// otherwise. After the start-up's display, the display from the menu and the copy are each run
// MENU_RUNS times; the copy's cost counts the command itself and then a program asking the
// clipboard for the PNG rendering (which is drawn at that moment) and for the EMF bytes.
//
// Both wall time and the window thread's CPU time are shown; a shared machine inflates the
// first, not the second. Exit status 0 when the median copy costs less CPU time than the median
// display; 1 otherwise. Both ratios are printed, the one with the PNG against one display and the
// run-to-run spread of such timings (NOISE, 10 %).

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QMetaObject>
#include <QMimeData>
#include <algorithm>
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
constexpr int MENU_RUNS = 3;
constexpr double NOISE = 0.10;

std::string metafile_path;
clockid_t window_thread_clock{};

struct Cost {
    double wall = 0.0;
    double cpu = 0.0;  // of the window thread, in seconds
};

double cpu_now() {
    timespec cpu{};
    clock_gettime(window_thread_clock, &cpu);
    return static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9;
}

// Runs `work` on the window thread and gives what it cost there.
template <typename Work>
Cost on_window_thread(Work work) {
    Cost cost;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            const Clock::time_point wall = Clock::now();
            const double cpu = cpu_now();
            work();
            cost.cpu = cpu_now() - cpu;
            cost.wall = std::chrono::duration<double>(Clock::now() - wall).count();
        },
        Qt::BlockingQueuedConnection);
    return cost;
}

// One page: a move, then DRAWN_RECORDS draws between random points of the sheet, in pens 1 to
// 15 by turns of 50; the last draw ends the page. Then 999.
bool generate_metafile() {
    std::FILE* out = std::fopen(metafile_path.c_str(), "wb");
    if (out == nullptr) return false;
    unsigned state = 12345;
    const auto next = [&state](int range) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<unsigned>(range));
    };
    std::fprintf(out, "%8d%8d%4d%5d\r\n", 0, 0, 1, 3);
    for (long i = 0; i < DRAWN_RECORDS; ++i) {
        const int pen = static_cast<int>((i / 50) % 15) + 1;
        const int code = i == DRAWN_RECORDS - 1 ? -2 : 2;
        std::fprintf(out, "%8d%8d%4d%5d\r\n", next(21000), next(14850), pen, code);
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
    dialog.reject();
}

void trigger(const QString& text) {
    if (QAction* action = viewer_bench::menu_action(text)) action->trigger();
}

void report(const char* what, const Cost& cost) {
    std::printf(
        "%-34s wall %7.3f s %10.0f records/s   window thread CPU %7.3f s %10.0f records/s\n", what,
        cost.wall, DRAWN_RECORDS / cost.wall, cost.cpu, DRAWN_RECORDS / cost.cpu);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void bench_main() {
    viewer::viewer_start_up();
    std::vector<double> displays;
    std::vector<double> copies;
    std::vector<double> copies_with_png;
    for (int i = 0; i < MENU_RUNS; ++i) {
        const Cost display = on_window_thread([] { trigger(QStringLiteral("ﾒﾀﾌｧｲﾙ表示(&D)")); });
        report("display from the menu", display);
        displays.push_back(display.cpu);

        const Cost copy = on_window_thread([] { trigger(QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ転送(&W)")); });
        report("copy from the menu", copy);
        copies.push_back(copy.cpu);
        qsizetype png_bytes = 0;
        qsizetype emf_bytes = 0;
        const Cost paste = on_window_thread([&] {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            if (data == nullptr) return;
            png_bytes = data->data(QStringLiteral("image/png")).size();
            emf_bytes = data->data(QStringLiteral("image/emf")).size();
        });
        report("PNG and EMF asked of the clipboard", paste);
        std::printf("PNG of %lld bytes, EMF of %lld bytes\n", static_cast<long long>(png_bytes),
                    static_cast<long long>(emf_bytes));
        if (png_bytes == 0 || emf_bytes == 0) {
            std::printf("the clipboard holds no picture\n");
            std::fflush(stdout);
            std::_Exit(2);
        }
        const Cost whole{copy.wall + paste.wall, copy.cpu + paste.cpu};
        report("copy with its PNG", whole);
        copies_with_png.push_back(whole.cpu);
    }
    const double copy_ratio = median(copies) / median(displays);
    const double png_ratio = median(copies_with_png) / median(displays);
    std::printf("median copy / median display CPU time: %.3f\n", copy_ratio);
    std::printf("median copy with its PNG / median display CPU time: %.3f\n", png_ratio);
    // The copy itself must cost less than a display. Its PNG, drawn when a program asks for it,
    // draws the same lines over as many pixels as a display and then packs them, so with it a copy
    // costs about one display more than the copy alone: shown, not judged.
    const bool met = copy_ratio < 1.0;
    std::printf("%s: a copy costs less than a display\n", met ? "met" : "NOT met");
    std::printf("with its PNG asked for, a copy costs %.2f displays (%s one display + %.0f %%)\n",
                png_ratio, png_ratio <= 1.0 + NOISE ? "within" : "over", NOISE * 100.0);
    viewer_bench::end_bench(met, metafile_path);
}

}  // namespace

int main(int argc, char** argv) {
    metafile_path = (std::filesystem::temp_directory_path() / "bench_copy_emf.vkm").string();
    return viewer_bench::run_viewer_bench(argc, argv, metafile_path, generate_metafile(),
                                          window_thread_clock, answer_dialog, bench_main);
}
