// viewer_screenshot METAFILE OUT_PREFIX: runs the viewer as quandel does, chooses METAFILE in the
// open-file dialog, and saves what a person would see as PNG pictures:
//   OUT_PREFIX-page-dialog.png  the first page with the page dialog over it (if it has pages),
//   OUT_PREFIX-plot.png         the frame and the plot after the display,
//   OUT_PREFIX-menu.png         the same with the "表示" menu (or "View") dropped down,
//   OUT_PREFIX-file-menu.png    the same with the "ﾌｧｲﾙ" menu (or "File") dropped down,
//   OUT_PREFIX-about.png        the About dialog (Japanese menus only),
//   OUT_PREFIX-closed.png       the frame after the plot window was closed by its window menu,
//   OUT_PREFIX-reopened.png     the plot window back with its plot after "ﾒﾀﾌｧｲﾙ表示(&D)"
//                               (these two with the Japanese menus only),
//   OUT_PREFIX-print-settings.png  the print settings dialog (Japanese menus only),
//   OUT_PREFIX-print-dialog.png    the print dialog, and OUT_PREFIX-print-options.png with its
//                                  options shown (the printers listed are those of the CUPS
//                                  server that CUPS_SERVER names, or the system's),
// and, with the Japanese menus, exports the page shown with "EMF保存(&W)" into OUT_PREFIX's
// folder (as BASE_NAME.emf), for a look with an independent EMF reader.
// Run it under a display, e.g. xvfb-run -s "-screen 0 1024x768x24" viewer_screenshot ...; under
// the offscreen platform the pictures hold the frame window alone, without the desktop.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QScreen>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/qt/qt_layer.h"
#include "platform/window_layer.h"
#include "viewer/about_box.h"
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
    if (dialog.windowTitle() == QStringLiteral("ﾒﾀﾌｧｲﾙの印刷方法設定")) {
        save_screen(QStringLiteral("print-settings"));
        dialog.reject();
        return;
    }
    if (qobject_cast<QPrintDialog*>(&dialog) != nullptr) {
        save_screen(QStringLiteral("print-dialog"));
        // The button that shows the options, by its text in the language that Qt speaks here.
        const QString options = QCoreApplication::translate("QPrintDialog", "&Options >>");
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            if (button->text() == options) button->click();
        }
        save_screen(QStringLiteral("print-options"));
        dialog.reject();
        return;
    }
    if (dialog.windowTitle().isEmpty()) {  // the About dialog has no caption
        save_screen(QStringLiteral("about"));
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

QAction* menu_title(const QString& japanese, const QString& english) {
    for (QAction* title : platform::qt::frame()->menuBar()->actions()) {
        if (title->text() == japanese || title->text() == english) return title;
    }
    return nullptr;
}

void show_menu(const QString& japanese, const QString& english, const QString& picture) {
    QAction* title = menu_title(japanese, english);
    if (title == nullptr) return;
    platform::qt::frame()->menuBar()->setActiveAction(title);
    save_screen(picture);
    title->menu()->close();
}

QAction* menu_item(const QString& menu, const QString& item) {
    QAction* title = menu_title(menu, menu);
    if (title == nullptr) return nullptr;
    for (QAction* action : title->menu()->actions()) {
        if (action->text() == item) return action;
    }
    return nullptr;
}

// The About dialog, pictured by answer_dialog, and the export into OUT_PREFIX's folder.
void about_and_export() {
    if (QAction* about = menu_item(QStringLiteral("ﾍﾙﾌﾟ(&H)"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)"))) {
        about->trigger();
    }
    if (QAction* save = menu_item(QStringLiteral("ﾌｧｲﾙ(&F)"), QStringLiteral("EMF保存(&W)"))) {
        const QString before = QDir::currentPath();
        QDir::setCurrent(QFileInfo(out_prefix).absolutePath());
        save->trigger();
        std::printf("exported into %s\n", QDir::currentPath().toLocal8Bit().constData());
        QDir::setCurrent(before);
    }
}

// Closes the plot window as its close box does (the "Close" item of its window menu), then
// displays the metafile again from the menu.
void close_and_display_again() {
    QAction* display = menu_item(QStringLiteral("表示(&V)"), QStringLiteral("ﾒﾀﾌｧｲﾙ表示(&D)"));
    if (display == nullptr) return;
    for (QMdiSubWindow* window : platform::qt::mdi_area()->subWindowList()) {
        if (!window->windowTitle().startsWith(QStringLiteral(" VORA-KX"))) continue;
        window->systemMenu()->actions().back()->trigger();
    }
    save_screen(QStringLiteral("closed"));
    display->trigger();
    save_screen(QStringLiteral("reopened"));
}

// Chooses the print settings and print items, whose dialogs answer_dialog pictures.
void show_print_dialogs() {
    for (QAction* title : platform::qt::frame()->menuBar()->actions()) {
        for (QAction* item : title->menu()->actions()) {
            const QString text = item->text();
            if (text == QStringLiteral("ﾒﾀﾌｧｲﾙ印刷仕様(&M)...") ||
                text == QStringLiteral("印刷(&P)...") || text == QStringLiteral("Print...")) {
                item->trigger();
            }
        }
    }
}

void screenshot_main() {
    viewer::viewer_start_up();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            save_screen(QStringLiteral("plot"));
            show_menu(QStringLiteral("表示(&V)"), QStringLiteral("View"), QStringLiteral("menu"));
            show_menu(QStringLiteral("ﾌｧｲﾙ(&F)"), QStringLiteral("File"),
                      QStringLiteral("file-menu"));
            about_and_export();
            close_and_display_again();
            show_print_dialogs();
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
    return platform::run_program(argc, argv,
                                 {viewer::build_menus, screenshot_main, &viewer::program_icon()});
}
