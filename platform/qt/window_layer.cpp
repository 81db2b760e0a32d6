// The windowing layer on Qt: start-up, frame, plot window, text windows, message box, end of run.
#include "platform/window_layer.h"

#include <sys/resource.h>
#include <unistd.h>
#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "platform/code_page.h"
#include "platform/qt/frame_window.h"
#include "platform/qt/gui_thread.h"
#include "platform/qt/layer_state.h"
#include "platform/qt/plot_surface.h"
#include "platform/qt/program_icon.h"
#include "platform/qt/template_dialog.h"

namespace platform::qt {

LayerState& layer() {
    static LayerState state;
    return state;
}

void wait_while_paused() {
    while (layer().paused.load()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

void set_plot_window_size(Size size) {
    layer().plot_size = size;
}

void install_font_substitutes() {
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
}

namespace {

QTranslator*& japanese_translator() {
    static QTranslator* translator = nullptr;
    return translator;
}

// Under the Japanese code page Qt's own dialogs and buttons (file, colour, print, message box)
// speak Japanese, as the system's dialogs do there.
void install_translations() {
    if (ansi_code_page() != CODE_PAGE_JAPANESE || japanese_translator() != nullptr) return;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    japanese_translator() = translator;
}

void remove_translations() {
    if (japanese_translator() == nullptr) return;
    QCoreApplication::removeTranslator(japanese_translator());
    delete japanese_translator();
    japanese_translator() = nullptr;
}

// Below normal priority, as the program asks for its main routine's thread: one step of
// niceness above the process's (Linux keeps a niceness per thread).
void lower_thread_priority() {
    const auto thread = static_cast<id_t>(::gettid());
    errno = 0;
    const int niceness = ::getpriority(PRIO_PROCESS, thread);
    if (errno != 0) return;
    ::setpriority(PRIO_PROCESS, thread, std::min(niceness + 1, 19));
}

void main_routine_thread(void (*main_routine)()) {
    lower_thread_priority();
    if (main_routine != nullptr) main_routine();
    // A main routine that returns leaves the windows to the user, as if it slept for ever.
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

}  // namespace

void start_main_routine(void (*routine)()) {
    // Detached because it never ends: the run ends with the process.
    std::thread(main_routine_thread, routine).detach();
}

void create_windows() {
    install_font_substitutes();
    install_translations();
    LayerState& state = layer();
    state.frame = new FrameWindow(state);
    state.frame->place(state.frame_rect);
    state.frame->show_placed();
}

void destroy_windows() {
    LayerState& state = layer();
    close_all_dialogs();
    delete state.frame;  // the child windows go with it
    state.frame = nullptr;
    state.menus.clear();
    state.text_windows.clear();
    state.next_window = FIRST_TEXT_WINDOW_ID;
    state.ready = false;
    state.command_running = false;
    state.paused = false;
    state.exit_mode = ExitMode::ask;
    remove_translations();
}

QMainWindow* frame() {
    return layer().frame;
}
QMdiArea* mdi_area() {
    return layer().frame == nullptr ? nullptr : layer().frame->area();
}

namespace {

PlotSurface* plot() {
    return layer().frame == nullptr ? nullptr : layer().frame->plot();
}

QPlainTextEdit* text_view(Window window) {
    const auto found = layer().text_windows.find(window.id);
    return found == layer().text_windows.end() ? nullptr : found->second.text.data();
}

QColor to_qcolor(Rgb colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

}  // namespace

const QImage& plot_image() {
    static const QImage none;
    return plot() == nullptr ? none : plot()->image();
}

QSize plot_cell_size() {
    return plot() == nullptr ? QSize{} : plot()->cell_size();
}

QStringList plot_text_lines() {
    return plot() == nullptr ? QStringList{} : plot()->text_lines();
}

QStringList text_window_lines(Window window) {
    QPlainTextEdit* view = text_view(window);
    return view == nullptr ? QStringList{} : view->toPlainText().split(QLatin1Char('\n'));
}

void set_dialog_hook(DialogHook hook) {
    layer().dialog_hook = std::move(hook);
}

int exec_modal(QDialog& dialog) {
    if (layer().dialog_hook) {
        // Runs inside the dialog's own event loop, once it is shown.
        QTimer::singleShot(0, &dialog, [&dialog] {
            if (layer().dialog_hook) layer().dialog_hook(dialog);
        });
    }
    return dialog.exec();
}

}  // namespace platform::qt

namespace platform {

using qt::layer;
using qt::on_gui;

int run_program(int argc, char** argv, const Program& program) {
    // A write past the file-size limit (`ulimit -f`) fails with EFBIG, so that the save, export or
    // print that made it says so and keeps the old file, instead of SIGXFSZ ending the viewer.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    if (program.icon != nullptr) {
        qt::set_program_icon(*program.icon);
        QApplication::setWindowIcon(qt::program_qicon());
    }
    if (program.startup == nullptr || !program.startup()) return 1;
    qt::create_windows();
    // The main routine runs on a thread of its own, as the program expects, while every widget
    // call stays on this (the GUI) thread: each layer call that the main routine makes is
    // forwarded here and waited for (gui_thread.h), so the two threads never run layer code at
    // once. The menus stay disabled until the main routine calls main_routine_ready() after its
    // first open; from then on it only sleeps and every menu command runs here, one at a time,
    // so no two threads touch the program's state at once.
    qt::start_main_routine(program.main_routine);
    const int status = QApplication::exec();
    std::fflush(nullptr);
    std::_Exit(status);
}

void set_frame_rect(Rect outer) {
    on_gui([outer] {
        layer().frame_rect = outer;
        if (layer().frame != nullptr) layer().frame->place(outer);
    });
}

void append_menu_item(int menu, MenuItemKind kind, std::string_view text, MenuAction action) {
    on_gui([&] {
        int item = 0;
        for (const auto& entry : layer().menus) {
            if (entry.menu == menu) ++item;
        }
        const QString label = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        layer().menus.push_back({menu, item, kind, label, action, nullptr});
    });
}

void set_menu_item_kind(int menu, int item, MenuItemKind kind) {
    on_gui([=] {
        for (auto& entry : layer().menus) {
            if (entry.menu != menu || entry.item != item) continue;
            entry.kind = kind;
            if (layer().frame != nullptr) layer().frame->update_menu_item(entry);
        }
    });
}

Window frame_window() {
    return FRAME_WINDOW;
}
Window plot_window() {
    return PLOT_WINDOW;
}

Size plot_window_size() {
    return on_gui([] { return layer().plot_size; });
}

void set_window_title(Window window, std::string_view title) {
    const QString text = QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
    on_gui([window, text] {
        qt::FrameWindow* frame = layer().frame;
        if (frame == nullptr) return;
        if (window == FRAME_WINDOW) {
            frame->setWindowTitle(text);
        } else if (window == PLOT_WINDOW) {
            frame->plot_window()->setWindowTitle(text);
        } else if (const auto found = layer().text_windows.find(window.id);
                   found != layer().text_windows.end() && found->second.window != nullptr) {
            found->second.window->setWindowTitle(text);
        }
    });
}

void set_exit_mode(ExitMode mode) {
    on_gui([mode] { layer().exit_mode = mode; });
}

void main_routine_ready() {
    on_gui([] {
        layer().ready = true;
        if (layer().frame != nullptr) layer().frame->set_menus_ready(true);
    });
}

void run_on_window_thread(void (*routine)()) {
    on_gui([routine] { routine(); });
}

bool activate_window(Window window) {
    return on_gui([window] {
        qt::FrameWindow* frame = layer().frame;
        if (frame == nullptr) return false;
        if (window == FRAME_WINDOW) {
            frame->activateWindow();
            return true;
        }
        if (window == PLOT_WINDOW) {
            frame->activate_plot();
            return true;
        }
        return frame->activate_text_window(window);
    });
}

Window open_text_window() {
    return on_gui(
        [] { return layer().frame == nullptr ? no_window : layer().frame->open_text_window(); });
}

void clear_window(Window window) {
    on_gui([window] {
        if (window == PLOT_WINDOW && qt::plot() != nullptr) qt::plot()->clear();
        if (QPlainTextEdit* view = qt::text_view(window)) view->clear();
    });
}

void set_graphics_colour(Window window, Rgb colour) {
    on_gui([window, colour] {
        if (window == PLOT_WINDOW && qt::plot() != nullptr) {
            qt::plot()->set_graphics_colour(qt::to_qcolor(colour));
        }
    });
}

void set_text_colour(Window window, Rgb colour) {
    on_gui([window, colour] {
        if (window == PLOT_WINDOW && qt::plot() != nullptr) {
            qt::plot()->set_text_colour(qt::to_qcolor(colour));
        }
    });
}

void move_to(Window window, std::int16_t x, std::int16_t y) {
    on_gui([=] {
        if (window == PLOT_WINDOW && qt::plot() != nullptr) qt::plot()->move_to(QPoint(x, y));
    });
}

void line_to(Window window, std::int16_t x, std::int16_t y) {
    on_gui([=] {
        if (window == PLOT_WINDOW && qt::plot() != nullptr) qt::plot()->line_to(QPoint(x, y));
    });
}

void set_text_position(Window window, int row, int column) {
    on_gui([=] {
        if (window == PLOT_WINDOW && qt::plot() != nullptr)
            qt::plot()->set_text_position(row, column);
    });
}

void write_line(Window window, std::string_view text) {
    const QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    on_gui([window, line] {
        // Writing to a child window shows it again if the user closed it.
        if (window == PLOT_WINDOW && qt::plot() != nullptr) {
            layer().frame->activate_plot();
            qt::plot()->write_line(line);
        } else if (QPlainTextEdit* view = qt::text_view(window)) {
            layer().frame->activate_text_window(window);
            view->appendPlainText(line);
        }
    });
}

MessageResult message_box(std::string_view text, std::string_view caption, MessageButtons buttons,
                          MessageIcon icon) {
    const QString body = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QString title = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
    return on_gui([&] {
        static constexpr QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                                      QMessageBox::Question, QMessageBox::Warning,
                                                      QMessageBox::Critical};
        QMessageBox box(icons[static_cast<int>(icon)], title, body, QMessageBox::NoButton,
                        layer().frame);
        switch (buttons) {
            case MessageButtons::ok:
                box.setStandardButtons(QMessageBox::Ok);
                break;
            case MessageButtons::ok_cancel:
                box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
                break;
            case MessageButtons::yes_no:
                box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
                break;
        }
        // Modal to the whole program: no menu works while the box is shown.
        box.setWindowModality(Qt::ApplicationModal);
        qt::exec_modal(box);
        const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
        switch (pressed) {
            case QMessageBox::Ok:
                return MessageResult::ok;
            case QMessageBox::Yes:
                return MessageResult::yes;
            case QMessageBox::No:
                return MessageResult::no;
            default:
                // Esc or the close box: the box's way out.
                return buttons == MessageButtons::ok
                           ? MessageResult::ok
                           : (buttons == MessageButtons::yes_no ? MessageResult::no
                                                                : MessageResult::cancel);
        }
    });
}

void sleep_ms(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds));
}

void end_run() {
    on_gui([] { qt::finish_run(); });
    std::_Exit(0);  // not reached: finish_run ends the process
}

}  // namespace platform
