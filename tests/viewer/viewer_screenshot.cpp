// viewer_screenshot METAFILE OUT_PREFIX: runs the viewer as quandel does, chooses METAFILE in the
// open-file dialog, and saves what a person would see as PNG pictures:
//   OUT_PREFIX-page-dialog.png  the first page with the page dialog over it (if it has pages),
//   OUT_PREFIX-plot.png         the frame and the plot after the display,
//   OUT_PREFIX-menu.png         the same with the "表示" menu (or "View") dropped down,
//   OUT_PREFIX-closed.png       the frame after the plot window was closed by its window menu,
//   OUT_PREFIX-reopened.png     the plot window back with its plot after "ﾒﾀﾌｧｲﾙ表示(&D)"
//                               (Japanese menus only: the English ones have no display item).
// Run it under a display, e.g. xvfb-run -s "-screen 0 1024x768x24" viewer_screenshot ...; under
// the offscreen platform the pictures hold the frame window alone, without the desktop.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/qt/qt_layer.h"
#include "platform/window_layer.h"
#include "viewer/shell.h"

namespace {

QString metafile;
QString out_prefix;

void pause_gui(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void save_screen(const QString& name) {
    pause_gui(300);
    QScreen* screen = QGuiApplication::primaryScreen();
    QPixmap picture = screen != nullptr ? screen->grabWindow(0) : QPixmap();
    if (picture.isNull() || QGuiApplication::platformName() == QLatin1String("offscreen")) {
        picture = platform::qt::frame()->grab();
    }
    const QString path = out_prefix + QLatin1Char('-') + name + QStringLiteral(".png");
    std::printf("%s %s\n", picture.save(path) ? "wrote" : "could not write",
                path.toLocal8Bit().constData());
}

void answer_dialog(QDialog& dialog) {
    if (qobject_cast<QFileDialog*>(&dialog) != nullptr) {
        static_cast<QFileDialog&>(dialog).selectFile(metafile);
        dialog.accept();
        return;
    }
    static bool first = true;
    if (first) save_screen(QStringLiteral("page-dialog"));
    first = false;
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->text() == QStringLiteral("表示確定")) button->click();
    }
}

void show_view_menu() {
    const QList<QAction*> titles = platform::qt::frame()->menuBar()->actions();
    for (QAction* title : titles) {
        if (title->text() != QStringLiteral("表示(&V)") && title->text() != QStringLiteral("View"))
            continue;
        QMenuBar* bar = platform::qt::frame()->menuBar();
        bar->setActiveAction(title);
        save_screen(QStringLiteral("menu"));
        title->menu()->close();
    }
}

QAction* menu_item(const QString& text) {
    for (QAction* title : platform::qt::frame()->menuBar()->actions()) {
        if (title->menu() == nullptr) continue;
        for (QAction* item : title->menu()->actions()) {
            if (item->text() == text) return item;
        }
    }
    return nullptr;
}

// Closes the plot window as its close box does (the "Close" item of its window menu), then
// displays the metafile again from the menu.
void close_and_display_again() {
    QAction* display = menu_item(QStringLiteral("ﾒﾀﾌｧｲﾙ表示(&D)"));
    if (display == nullptr) return;
    for (QMdiSubWindow* window : platform::qt::mdi_area()->subWindowList()) {
        if (!window->windowTitle().startsWith(QStringLiteral(" VORA-KX"))) continue;
        window->systemMenu()->actions().back()->trigger();
    }
    save_screen(QStringLiteral("closed"));
    display->trigger();
    save_screen(QStringLiteral("reopened"));
}

void screenshot_main() {
    viewer::viewer_start_up();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            save_screen(QStringLiteral("plot"));
            show_view_menu();
            close_and_display_again();
        },
        Qt::BlockingQueuedConnection);
    std::fflush(stdout);
    platform::end_run();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: viewer_screenshot METAFILE OUT_PREFIX\n");
        return 2;
    }
    metafile = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    out_prefix = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    platform::qt::set_dialog_hook(answer_dialog);
    return platform::run_program(argc, argv, {viewer::build_menus, screenshot_main});
}
