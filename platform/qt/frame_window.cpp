// The frame window, its menus and the layer's own commands.
#include "platform/qt/frame_window.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QImageWriter>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStatusBar>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "platform/code_page.h"
#include "platform/qt/plot_surface.h"
#include "platform/qt/program_icon.h"
#include "platform/replacing_file.h"

namespace platform::qt {

namespace {

QPlainTextEdit* new_text_view() {
    auto* text = new QPlainTextEdit;
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    return text;
}

// A child window that the user's close box only hides, so that the program can show it again.
QMdiSubWindow* add_child(QMdiArea* area, QWidget* content, const QString& title) {
    QMdiSubWindow* window = area->addSubWindow(content);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowTitle(title);
    return window;
}

// Brings a child window back as the user left it before closing or minimising it. Closing a
// sub-window hides the widget inside it as well, and showing the sub-window alone does not show
// that widget again, so both are shown.
void show_child(QMdiArea* area, QMdiSubWindow* window) {
    if (window->isMinimized()) window->showNormal();
    if (QWidget* content = window->widget()) content->show();
    window->show();
    area->setActiveSubWindow(window);
}

// A picture as the bytes of a bitmap file, or the encoder's reason why it cannot be one.
struct EncodedPicture {
    bool encoded = false;
    QByteArray bytes;
    QString failure;
};

EncodedPicture encode_bitmap(const QImage& picture) {
    EncodedPicture result;
    QBuffer buffer(&result.bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return {false, {}, buffer.errorString()};
    QImageWriter writer(&buffer, "BMP");
    if (!writer.write(picture)) return {false, {}, writer.errorString()};
    result.encoded = true;
    return result;
}

}  // namespace

FrameWindow::FrameWindow(LayerState& state) : state_(state) {
    area_ = new QMdiArea(this);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(area_);

    const QSize plot_size(state.plot_size.width, state.plot_size.height);
    plot_ = new PlotSurface(plot_size);
    plot_scroll_ = new QScrollArea;
    plot_scroll_->setBackgroundRole(QPalette::Dark);
    plot_scroll_->setWidget(plot_);
    plot_window_ = add_child(area_, plot_scroll_, QStringLiteral("Plot"));
    plot_window_->showMaximized();

    if (const QIcon icon = program_qicon(); !icon.isNull()) setWindowIcon(icon);
    // A widget of the status bar, not its temporary message: the status tips of the menus show
    // over it and, once a menu closes, leave it showing again.
    status_ = new QLabel(QStringLiteral("Ready"));
    statusBar()->addWidget(status_, 1);
    build_menus();
    set_menus_ready(state.ready);

    fit_timer_.setInterval(FIT_INTERVAL_MS);
    connect(&fit_timer_, &QTimer::timeout, this, [this] { try_fit_again(); });
}

void FrameWindow::place(const Rect& outer) {
    outer_ = QRect(outer.left, outer.top, outer.width, outer.height);
    if (decorations().isNull()) {
        // Placed by its outer corner: the window system puts the frame's corner there, and the
        // size follows once the frame's decorations are known.
        move(outer_.topLeft());
        resize(outer_.size());
    } else {
        fit_outer_rect();
    }
    // The window manager adds its title bar and borders after the window is shown, and says how
    // wide they are only then: the fit is tried again as they arrive, on the frame's moves and
    // resizes and every few milliseconds for a short while.
    fitting_ = true;
    fit_tries_ = 0;
    fits_ = 0;
    fit_timer_.start();
}

void FrameWindow::show_placed() {
    show();
    try_fit_again();
}

QMargins FrameWindow::decorations() const {
    const QWindow* window = windowHandle();
    return window != nullptr ? window->frameMargins() : QMargins();
}

void FrameWindow::fit_outer_rect() {
    const QMargins known = decorations();
    if (known.isNull()) return;
    const QRect client = outer_.marginsRemoved(known);
    if (geometry() == client) return;
    // A window manager that will not have it so (a tiling one) gets a few tries, not a loop.
    if (++fits_ > MAX_FITS) {
        fitting_ = false;
        fit_timer_.stop();
        return;
    }
    setGeometry(client);
}

void FrameWindow::try_fit_again() {
    if (!fitting_) return;
    // Done once the decorations are known and the outer rectangle is right, or when the user
    // has made the frame full screen, maximised or minimised it meanwhile. Without a window
    // manager that adds any, the timer stops after a few seconds; a move or resize still fits.
    const bool fitted = !decorations().isNull() && frameGeometry() == outer_;
    if (fitted || windowState() != Qt::WindowNoState) {
        fitting_ = false;
        fit_timer_.stop();
        return;
    }
    if (++fit_tries_ > FIT_TRIES) fit_timer_.stop();
    fit_outer_rect();
}

void FrameWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    try_fit_again();
}

void FrameWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    try_fit_again();
}

void FrameWindow::build_menus() {
    std::map<int, QMenu*> menus;
    for (MenuEntry& entry : state_.menus) {
        if (entry.item == 0) {
            menus[entry.menu] = menuBar()->addMenu(entry.text);
            entry.widget = menus[entry.menu]->menuAction();
        } else if (menus.count(entry.menu) != 0) {
            QAction* action = menus[entry.menu]->addAction(entry.text);
            const MenuAction bound = entry.action;
            // The commands that switch something on and off show a check mark.
            if (const auto* command = std::get_if<Command>(&bound)) {
                const bool toggles =
                    *command == Command::pause || *command == Command::status_bar ||
                    *command == Command::size_to_fit || *command == Command::full_screen;
                action->setCheckable(toggles);
                action->setChecked(*command == Command::status_bar);
            }
            connect(action, &QAction::triggered, this, [this, bound] { run_menu_action(bound); });
            entry.widget = action;
        }
        update_menu_item(entry);
    }
}

void FrameWindow::update_menu_item(const MenuEntry& entry) {
    if (entry.widget == nullptr) return;
    entry.widget->setSeparator(entry.kind == MenuItemKind::separator);
    entry.widget->setEnabled(entry.kind == MenuItemKind::enabled);
}

void FrameWindow::set_menus_ready(bool ready) {
    menuBar()->setEnabled(ready);
}

void FrameWindow::run_menu_action(const MenuAction& action) {
    // One command at a time: a second choice while a command runs (possible only inside a
    // dialog's own event loop) is ignored.
    if (!state_.ready || state_.command_running) return;
    state_.command_running = true;
    if (const auto* routine = std::get_if<MenuRoutine>(&action)) {
        (*routine)(false);
    } else if (const auto* command = std::get_if<Command>(&action)) {
        run_command(*command);
    }
    state_.command_running = false;
}

void FrameWindow::activate_plot() {
    show_child(area_, plot_window_);
}

Window FrameWindow::open_text_window() {
    const Window window{state_.next_window++};
    TextWindow& text_window = state_.text_windows[window.id];
    text_window.text = new_text_view();
    text_window.window =
        add_child(area_, text_window.text,
                  QStringLiteral("Text %1").arg(window.id - FIRST_TEXT_WINDOW_ID + 1));
    text_window.window->resize(420, 240);
    text_window.window->show();
    return window;
}

bool FrameWindow::activate_text_window(Window window) {
    const auto found = state_.text_windows.find(window.id);
    if (found == state_.text_windows.end() || found->second.window == nullptr) return false;
    show_child(area_, found->second.window);
    return true;
}

void FrameWindow::run_command(Command command) {
    switch (command) {
        case Command::select_text:
            selection_ = Selection::text;
            break;
        case Command::select_graphics:
            selection_ = Selection::graphics;
            break;
        case Command::select_all:
            selection_ = Selection::all;
            break;
        case Command::copy:
            copy_selection();
            break;
        case Command::paste:
            paste();
            break;
        case Command::size_to_fit:
            plot_->set_fit_to_window(!plot_->fit_to_window());
            plot_scroll_->setWidgetResizable(plot_->fit_to_window());
            break;
        case Command::full_screen:
            if (isFullScreen()) {
                showNormal();
            } else {
                showFullScreen();
            }
            break;
        case Command::pause:
            toggle_pause();
            break;
        case Command::cascade:
            area_->cascadeSubWindows();
            break;
        case Command::tile:
            area_->tileSubWindows();
            break;
        case Command::arrange_icons:
            arrange_icons();
            break;
        case Command::input:
            activate_plot();
            break;
        case Command::clear_paste:
            if (paste_text_ != nullptr) paste_text_->clear();
            break;
        case Command::status_bar:
            statusBar()->setVisible(!statusBar()->isVisible());
            break;
        case Command::help_contents:
        case Command::using_help:
            show_help(command);
            break;
        case Command::save:
            save_picture();
            break;
        case Command::exit:
            finish_run();
        case Command::about:
            QMessageBox::about(this, QStringLiteral("About"),
                               QStringLiteral("Multi-document windowing layer on Qt %1")
                                   .arg(QString::fromLatin1(qVersion())));
            break;
    }
}

void FrameWindow::show_help(Command command) {
    // Title and text of help contents and of using help, in English and in Japanese: the help
    // speaks the language of the menus, Japanese under the Japanese code page.
    static const char* const pages[2][2][2] = {
        {{"Help",
          "The plot window shows the open plot; further windows list what the program reports. "
          "Choose the commands from the menus."},
         {"Using Help", "Help shows a short description of the windows. Close it with OK."}},
        {{"目次",
          "プロット ウィンドウには開いているプロットが表示され、ほかのウィンドウにはプログラムの"
          "報告が表示されます。コマンドはメニューから選んでください。"},
         {"ヘルプの使い方", "ヘルプにはウィンドウの短い説明が表示されます。OK で閉じます。"}},
    };
    const auto& page = pages[ansi_code_page() == CODE_PAGE_JAPANESE ? 1 : 0]
                            [command == Command::help_contents ? 0 : 1];
    QMessageBox box(QMessageBox::Information, QString::fromUtf8(page[0]),
                    QString::fromUtf8(page[1]), QMessageBox::Ok, this);
    exec_modal(box);
}

void FrameWindow::copy_selection() {
    auto* data = new QMimeData;
    QMdiSubWindow* active = area_->activeSubWindow();
    QString text;
    if (active == plot_window_ || active == nullptr) {
        text = plot_->text_lines().join(QLatin1Char('\n'));
        if (selection_ != Selection::text) data->setImageData(plot_->image());
    } else if (auto* view = qobject_cast<QPlainTextEdit*>(active->widget())) {
        text = view->toPlainText();
    }
    if (selection_ != Selection::graphics) data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
}

void FrameWindow::paste() {
    if (paste_text_ == nullptr) {
        paste_text_ = new_text_view();
        add_child(area_, paste_text_, QStringLiteral("Paste"))->resize(420, 240);
    }
    paste_text_->appendPlainText(QGuiApplication::clipboard()->text());
    if (auto* window = qobject_cast<QMdiSubWindow*>(paste_text_->parentWidget())) {
        show_child(area_, window);
    }
}

void FrameWindow::save_picture() {
    QFileDialog dialog(this, QStringLiteral("Save"), QString(), QStringLiteral("Bitmap (*.bmp)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    if (exec_modal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString name = dialog.selectedFiles().front();
    const EncodedPicture bitmap = encode_bitmap(plot_->image());
    if (!bitmap.encoded) {
        tell_save_failure(name, bitmap.failure);
        return;
    }
    // Written beside the chosen name and put in its place when complete, so that a save that
    // fails or is interrupted keeps an older file of that name whole.
    ReplacingFile file(QFile::encodeName(name).toStdString());
    file.append(std::span(reinterpret_cast<const std::uint8_t*>(bitmap.bytes.constData()),
                          static_cast<std::size_t>(bitmap.bytes.size())));
    if (!file.commit()) tell_save_failure(name, QString::fromLocal8Bit(file.failure()));
}

// A picture that could not be saved: its name and the reason, in a box owned by the frame.
void FrameWindow::tell_save_failure(const QString& name, const QString& reason) {
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("Save"),
        QStringLiteral("The picture could not be saved: ") + name + QLatin1Char('\n') + reason,
        QMessageBox::Ok, this);
    exec_modal(box);
}

void FrameWindow::arrange_icons() {
    // Minimised windows in a row along the bottom of the area.
    int x = 0;
    for (QMdiSubWindow* window : area_->subWindowList()) {
        if (!window->isMinimized()) continue;
        window->move(x, area_->viewport()->height() - window->height());
        x += window->width();
    }
}

void FrameWindow::toggle_pause() {
    const bool paused = !state_.paused.load();
    state_.paused = paused;
    set_status(paused ? QStringLiteral("Paused") : QStringLiteral("Ready"));
}

void FrameWindow::set_status(const QString& text) {
    status_->setText(text);
}

namespace {

[[noreturn]] void end_process() {
    std::fflush(nullptr);
    // The main routine's thread may be waiting for the GUI thread or sleeping; the process ends
    // at once without unwinding either thread.
    std::_Exit(0);
}

bool user_agrees_to_close(QWidget* parent) {
    return QMessageBox::question(
               parent, QStringLiteral("Exit"), QStringLiteral("Close the windows?"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

}  // namespace

void FrameWindow::closeEvent(QCloseEvent* event) {
    // The user closing the frame ends the run, after asking when the exit mode says so.
    if (state_.exit_mode == ExitMode::ask && !user_agrees_to_close(this)) {
        event->ignore();
        return;
    }
    end_process();
}

void finish_run() {
    LayerState& state = layer();
    ExitMode mode = state.exit_mode;
    if (mode == ExitMode::ask && state.frame != nullptr) {
        mode = user_agrees_to_close(state.frame) ? ExitMode::close_at_once : ExitMode::keep_open;
    }
    if (mode == ExitMode::keep_open && state.frame != nullptr && state.frame->isVisible()) {
        // The run is over but the windows stay for the user to read until the frame closes.
        state.ready = false;
        state.frame->set_menus_ready(false);
        state.frame->statusBar()->show();
        state.frame->set_status(QStringLiteral("Finished"));
        state.exit_mode = ExitMode::close_at_once;  // closing the frame now ends the process
        QEventLoop loop;
        loop.exec();
    }
    end_process();
}

}  // namespace platform::qt
