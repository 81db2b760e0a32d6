// The Qt windowing layer: frame, menus, plot surface, text windows, message box, threads.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>

#include "platform/qt/frame_window.h"
#include "platform/qt/plot_surface.h"
#include "platform/qt/qt_layer.h"
#include "platform/window_layer.h"

namespace {

using namespace platform;
namespace qt = platform::qt;

// Global, so it outlives each test; a test that counts calls resets it first. count_call is the
// menu routine for the first item of menu 1 and returns 0.
int routine_calls = 0;
int count_call(bool) {
    ++routine_calls;
    return 0;
}

// Dereferences the frame pointer, so it needs the windows that SetUp creates. Tests use it to call
// run_command directly instead of going through the menus.
qt::FrameWindow& frame_window_widget() {
    return *static_cast<qt::FrameWindow*>(qt::frame());
}

// SetUp stages everything the way a start-up hook would (plot size, frame rectangle, menus) before
// create_windows builds the windows from those settings. TearDown undoes it, so each test starts
// from fresh windows.
class QtWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Staged before create_windows; the zero-size Save test resets it and creates the windows
        // again.
        qt::set_plot_window_size({400, 300});
        set_frame_rect({10, 10, 600, 400});
        // The first item appended to a menu number becomes that menu's title in the bar, not an
        // entry inside it. Menu 1 therefore holds three entries: open, separator, and a disabled
        // save.
        append_menu_item(1, MenuItemKind::enabled, "ﾌｧｲﾙ(&F)");
        append_menu_item(1, MenuItemKind::enabled, "開く(&O)...", &count_call);
        append_menu_item(1, MenuItemKind::separator, "");
        append_menu_item(1, MenuItemKind::disabled, "EMF保存(&W)", &count_call);
        append_menu_item(2, MenuItemKind::enabled, "ｳｨﾝﾄﾞｳ(&W)");
        append_menu_item(2, MenuItemKind::disabled, "張り付け消去(&L)", Command::clear_paste);
        // Item 1 counts from the first entry after the title, so this turns on the clear-paste
        // entry that was appended disabled. The first test checks it.
        set_menu_item_kind(2, 1, MenuItemKind::enabled);
        // Must come after the staging calls above, since the frame and menus are built from them.
        qt::create_windows();
    }
    void TearDown() override {
        // Cleared before the windows go, because hooks capture references to a test's locals
        // (answer_save_dialogs does). A hook left set would otherwise reach into a finished test.
        qt::set_dialog_hook(nullptr);
        qt::destroy_windows();
    }

    // Menus are numbered from 1 as in append_menu_item. The list holds the entries under the
    // title, so index 0 is the first entry.
    static QList<QAction*> menu_actions(int menu) {
        return qt::frame()->menuBar()->actions().at(menu - 1)->menu()->actions();
    }
};

TEST_F(QtWindowTest, FrameAndMenusFromTheStartupHook) {
    EXPECT_EQ(qt::frame()->frameGeometry(), QRect(10, 10, 600, 400));
    const QList<QAction*> bar = qt::frame()->menuBar()->actions();
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar[0]->text(), QStringLiteral("ﾌｧｲﾙ(&F)"));
    EXPECT_EQ(bar[1]->text(), QStringLiteral("ｳｨﾝﾄﾞｳ(&W)"));
    const QList<QAction*> file = menu_actions(1);
    ASSERT_EQ(file.size(), 3);
    EXPECT_EQ(file[0]->text(), QStringLiteral("開く(&O)..."));
    EXPECT_TRUE(file[1]->isSeparator());
    EXPECT_FALSE(file[2]->isEnabled());
    EXPECT_TRUE(menu_actions(2)[0]->isEnabled());  // enabled by the hook after appending
    // Only the start is compared: a maximised child window appends its own title in brackets.
    set_window_title(frame_window(), " Harvelt VORA-KX ﾒﾀﾌｧｲﾙ ﾌﾟﾘﾝﾄ ﾕｰﾃｨﾘﾃｨｰ");
    // A maximised child window adds its own title in brackets, as multi-document frames do.
    EXPECT_TRUE(qt::frame()->windowTitle().startsWith(
        QStringLiteral(" Harvelt VORA-KX ﾒﾀﾌｧｲﾙ ﾌﾟﾘﾝﾄ ﾕｰﾃｨﾘﾃｨｰ")))
        << qt::frame()->windowTitle().toStdString();
}

// The menu bar stays disabled, and a triggered item runs no routine, until main_routine_ready.
// After it, one trigger gives exactly one call.
TEST_F(QtWindowTest, MenuRoutinesRunOnlyAfterTheMainRoutineIsReady) {
    routine_calls = 0;
    EXPECT_FALSE(qt::frame()->menuBar()->isEnabled());
    menu_actions(1)[0]->trigger();
    EXPECT_EQ(routine_calls, 0);
    main_routine_ready();
    EXPECT_TRUE(qt::frame()->menuBar()->isEnabled());
    menu_actions(1)[0]->trigger();
    EXPECT_EQ(routine_calls, 1);
}

// The colour of the plot picture at a pixel.
QColor pixel(int x, int y) {
    // The point must lie inside the plot picture, which is 400 by 300 in these tests.
    return qt::plot_image().pixelColor(x, y);
}

// The second line_to starts at (110, 20), where the first line ended. The black probes show
// single-pixel width: (60, 22) is off the horizontal line, (9, 20) is just before its start, and
// (111, 70) is next to the vertical line.
TEST_F(QtWindowTest, PlotSurfaceDrawsLinesInTheGraphicsColour) {
    ASSERT_EQ(qt::plot_image().size(), QSize(400, 300));
    EXPECT_EQ(plot_window_size(), (Size{400, 300}));
    set_graphics_colour(plot_window(), Rgb{255, 0, 0});
    move_to(plot_window(), 10, 20);
    line_to(plot_window(), 110, 20);
    set_graphics_colour(plot_window(), Rgb{0, 170, 170});
    line_to(plot_window(), 110, 120);  // from where the last line ended
    EXPECT_EQ(pixel(10, 20), QColor(255, 0, 0));
    EXPECT_EQ(pixel(60, 20), QColor(255, 0, 0));
    EXPECT_EQ(pixel(110, 70), QColor(0, 170, 170));
    EXPECT_EQ(pixel(60, 22), QColor(Qt::black));
    EXPECT_EQ(pixel(9, 20), QColor(Qt::black));
    EXPECT_EQ(pixel(111, 70), QColor(Qt::black));
    // Clearing returns every pixel to black, including those under earlier lines.
    clear_window(plot_window());
    EXPECT_EQ(pixel(60, 20), QColor(Qt::black));
}

// The ends are the extremes of a 16-bit coordinate, far off both sides. Only the part crossing the
// 400-pixel width is drawn, so both edge columns, 0 and 399, carry ink.
TEST_F(QtWindowTest, SixteenBitCoordinatesOutsideTheSurfaceAreClipped) {
    set_graphics_colour(plot_window(), Rgb{0, 255, 0});
    move_to(plot_window(), -32768, 50);
    line_to(plot_window(), 32767, 50);
    EXPECT_EQ(pixel(0, 50), QColor(0, 255, 0));
    EXPECT_EQ(pixel(399, 50), QColor(0, 255, 0));
}

// Whether any pixel inside the rectangle differs from black.
bool inked(const QRect& area) {
    // QRect's right() and bottom() are the last pixel inside (left + width - 1), hence the
    // inclusive loops. The rectangle must lie within the picture.
    const QImage& image = qt::plot_image();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::black)) return true;
        }
    }
    return false;
}

// Rows and columns count from 1, so row 3, column 5 starts at (4 * cell width, 2 * cell height).
// The next write_line goes to column 1 of the following row, so the row-4 rectangle starts at x =
// 0.
TEST_F(QtWindowTest, TextWrittenAtRowAndColumn) {
    const QSize cell = qt::plot_cell_size();
    // Small minimums keep the cell-based rectangles below from being empty or overlapping.
    ASSERT_GT(cell.width(), 3);
    ASSERT_GT(cell.height(), 6);
    set_text_colour(plot_window(), WHITE);
    set_text_position(plot_window(), 3, 5);
    write_line(plot_window(), "Page");
    write_line(plot_window(), "Next");  // the row after
    const QRect row3(4 * cell.width(), 2 * cell.height(), 4 * cell.width(), cell.height());
    const QRect row4(0, 3 * cell.height(), 4 * cell.width(), cell.height());
    EXPECT_TRUE(inked(row3));
    EXPECT_TRUE(inked(row4));
    EXPECT_FALSE(inked(QRect(0, 0, 400, 2 * cell.height())));  // rows 1 and 2
    EXPECT_FALSE(
        inked(QRect(0, 2 * cell.height(), 4 * cell.width(), cell.height())));  // columns 1-4
    // The text as shown: rows 1 and 2 empty, "Page" after four blank cells.
    EXPECT_EQ(qt::plot_text_lines(), (QStringList{"", "", "    Page", "Next"}));
}

// Each case starts from a cleared window, which also empties the text model. Select-all then copy
// must put the lines on the clipboard joined by newlines, exactly as plot_text_lines reports them.
TEST_F(QtWindowTest, TextWrittenAgainAtItsPlaceReplacesTheOldInTheCopiedText) {
    struct Written {
        int row;
        int column;
        const char* text;
    };
    struct Case {
        const char* name;
        std::vector<Written> writes;
        QStringList lines;
    };
    // A full-width character takes two cells; a half-width kana one.
    const Case cases[] = {
        {"the status line twice",
         {{1, 1, " Page :     1  :: Max Page :     3"},
          {1, 1, " Page :     1  :: Max Page :     3"}},
         {" Page :     1  :: Max Page :     3"}},
        {"a shorter line over a longer one",
         {{1, 1, " Page :    12  :: Max Page :    12"}, {1, 1, " Page :     3"}},
         {" Page :     3  :: Max Page :    12"}},
        {"over the right half of a full-width character",
         {{2, 1, "表示"}, {2, 2, "ab"}},
         {"", " ab "}},
        {"over the left half of one", {{1, 3, "表示"}, {1, 6, "ﾒ"}}, {"  表 ﾒ"}},
        {"off the surface", {{0, 1, "above"}, {1, 1000, "right"}, {1, -1, "left"}}, {"ft"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_window(plot_window());
        for (const Written& w : c.writes) {
            set_text_position(plot_window(), w.row, w.column);
            write_line(plot_window(), w.text);
        }
        EXPECT_EQ(qt::plot_text_lines(), c.lines);
        frame_window_widget().run_command(Command::select_all);
        frame_window_widget().run_command(Command::copy);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.lines.join(QLatin1Char('\n')));
    }
}

// The line runs through the middle of row 1 across the whole width.
TEST_F(QtWindowTest, StatusLineCoversTheGraphicsUnderIt) {
    const QSize cell = qt::plot_cell_size();
    set_graphics_colour(plot_window(), Rgb{255, 0, 0});
    move_to(plot_window(), 0, cell.height() / 2);
    line_to(plot_window(), 399, cell.height() / 2);
    set_text_position(plot_window(), 1, 1);
    write_line(plot_window(), " Page :     2  :: Max Page :     5");
    // Column 1 holds a space, so this pixel not being red shows that the text's cell background is
    // painted, not only its glyphs.
    EXPECT_NE(pixel(2, cell.height() / 2), QColor(255, 0, 0));    // under the text
    EXPECT_EQ(pixel(399, cell.height() / 2), QColor(255, 0, 0));  // beyond it
}

// The six half-width kana fill cells 1 to 6; the full-width colon takes 7 and 8, and "表示" takes 9
// to 12.
TEST_F(QtWindowTest, JapaneseTextRendersInTheCellFont) {
    set_text_position(plot_window(), 1, 1);
    write_line(plot_window(), "ﾒﾀﾌｧｲﾙ：表示");
    const QSize cell = qt::plot_cell_size();
    // Half-width kana take one cell each: the sixth cell is inked, and so is the full-width part.
    EXPECT_TRUE(inked(QRect(5 * cell.width(), 0, cell.width(), cell.height())));
    EXPECT_TRUE(inked(QRect(8 * cell.width(), 0, 4 * cell.width(), cell.height())));
}

// Closes a child window as its close box does: the "Close" item of its own window menu.
void close_as_the_user_does(QMdiSubWindow* window) {
    // The last entry of the sub-window's system menu is its Close item, compared with Qt's
    // translated label. Events are processed so the close takes effect before the check.
    const QList<QAction*> items = window->systemMenu()->actions();
    ASSERT_FALSE(items.isEmpty());
    ASSERT_EQ(items.back()->text(), QCoreApplication::translate("QMdiSubWindow", "&Close"));
    items.back()->trigger();
    QCoreApplication::processEvents();
    ASSERT_FALSE(window->isVisible());
}

// The colour that the user sees at pixel `point` of the plot surface: the sub-window as shown on
// screen, drawn with its visible children only.
QColor shown_plot_pixel(QMdiSubWindow* window, QPoint point) {
    // Pending events are processed first so that shows and repaints are on screen before the grab.
    QCoreApplication::processEvents();
    const auto* scroll = qobject_cast<QScrollArea*>(window->widget());
    // The sub-window's widget is expected to be a scroll area holding the plot surface. If it is
    // not, an invalid colour comes back, which no expected colour matches.
    if (scroll == nullptr || scroll->widget() == nullptr) return {};
    const QImage shown = window->grab().toImage();
    // The grab covers the whole sub-window, frame included, so the surface-local point is mapped
    // into sub-window coordinates.
    return shown.pixelColor(scroll->widget()->mapTo(window, point));
}

TEST_F(QtWindowTest, ClosedOrMinimisedPlotWindowComesBackWithItsPicture) {
    // The plot window is taken as the first child in the MDI area.
    QMdiSubWindow* plot = qt::mdi_area()->subWindowList().front();
    ASSERT_NE(plot, nullptr);
    set_graphics_colour(plot_window(), Rgb{0, 255, 0});
    move_to(plot_window(), 20, 60);
    line_to(plot_window(), 200, 60);
    EXPECT_EQ(shown_plot_pixel(plot, {100, 60}), QColor(0, 255, 0));

    // Closed, then activated; closed, then written to; minimised, then activated.
    close_as_the_user_does(plot);
    EXPECT_TRUE(activate_window(plot_window()));
    EXPECT_TRUE(plot->isVisible());
    EXPECT_EQ(shown_plot_pixel(plot, {100, 60}), QColor(0, 255, 0));
    close_as_the_user_does(plot);
    // Writing to the closed plot window shows it again, with the earlier picture intact.
    write_line(plot_window(), " ");
    EXPECT_EQ(shown_plot_pixel(plot, {100, 60}), QColor(0, 255, 0));
    plot->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(activate_window(plot_window()));
    EXPECT_FALSE(plot->isMinimized());
    EXPECT_EQ(qt::mdi_area()->activeSubWindow(), plot);
    EXPECT_EQ(shown_plot_pixel(plot, {100, 60}), QColor(0, 255, 0));
    // An id that names no window makes activate_window return false.
    EXPECT_FALSE(activate_window(Window{42}));
}

TEST_F(QtWindowTest, ClosedOrMinimisedTextWindowComesBackWithItsText) {
    const Window report = open_text_window();
    write_line(report, " HORZ LEN(mm) =          210");
    QMdiSubWindow* window = nullptr;
    for (QMdiSubWindow* child : qt::mdi_area()->subWindowList()) {
        // Only the text window's widget is a QPlainTextEdit; the plot's is a scroll area.
        if (qobject_cast<QPlainTextEdit*>(child->widget()) != nullptr) window = child;
    }
    ASSERT_NE(window, nullptr);

    close_as_the_user_does(window);
    // Writing to a closed text window shows it again and appends to the lines it already had.
    write_line(report, " Copies            1");
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->widget()->isVisible());
    EXPECT_EQ(qt::text_window_lines(report),
              (QStringList{" HORZ LEN(mm) =          210", " Copies            1"}));

    close_as_the_user_does(window);
    EXPECT_TRUE(activate_window(report));
    EXPECT_TRUE(window->widget()->isVisible());
    window->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(activate_window(report));
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->widget()->isVisible());
    EXPECT_EQ(qt::mdi_area()->activeSubWindow(), window);
}

// With a thread id, getpriority gives this thread's niceness. errno is cleared first because -1 is
// also a valid niceness.
TEST_F(QtWindowTest, MainRoutineRunsBelowNormalPriority) {
    errno = 0;
    const int own = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    ASSERT_EQ(errno, 0);
    // Niceness ranges from -20 to 19, so 100 marks "not yet reported". The lambda captures nothing
    // and reports through this static.
    static std::atomic<int> seen{100};  // no niceness is 100
    qt::start_main_routine(
        [] { seen = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid())); });
    while (seen == 100) std::this_thread::yield();
    // One step nicer than this thread, capped at 19: an own niceness of 0 expects 1, and 19 stays
    // 19.
    EXPECT_EQ(seen, std::min(own + 1, 19));
}

// run_on_window_thread is called from another thread and waits. The GUI thread here must process
// events, or the queued routine would never run and the thread would not finish.
TEST_F(QtWindowTest, RoutineRunsOnTheWindowThreadAndIsWaitedFor) {
    static std::atomic<bool> ran_on_gui{false};
    static std::atomic<bool> ran{false};
    std::atomic<bool> returned_after_run{false};
    std::atomic<bool> done{false};
    std::thread main_routine([&] {
        run_on_window_thread([] {
            ran_on_gui = QThread::currentThread() == qApp->thread();
            ran = true;
        });
        // Read just after the call returns. True means the call waited for the routine to finish.
        returned_after_run = ran.load();
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    main_routine.join();
    EXPECT_TRUE(ran_on_gui);
    EXPECT_TRUE(returned_after_run);
}

TEST_F(QtWindowTest, TextWindowsCollectTheirLines) {
    const Window report = open_text_window();
    // The test requires text window ids to start at 2.
    EXPECT_GE(report.id, 2);
    write_line(report, " HORZ LEN(mm) =          210");
    write_line(report, " StartPage            1");
    EXPECT_EQ(qt::text_window_lines(report),
              (QStringList{" HORZ LEN(mm) =          210", " StartPage            1"}));
    // The plot window plus the one text window.
    EXPECT_EQ(qt::mdi_area()->subWindowList().size(), 2);
}

TEST_F(QtWindowTest, MessageBoxReturnsTheButtonPressed) {
    const struct {
        QMessageBox::StandardButton press;
        MessageResult result;
    } cases[] = {{QMessageBox::Ok, MessageResult::ok},
                 {QMessageBox::Cancel, MessageResult::cancel}};
    for (const auto& c : cases) {
        QString text, title;
        // The hook captures the case and both strings by reference; TearDown clears it before they
        // go away.
        qt::set_dialog_hook([&](QDialog& dialog) {
            auto& box = static_cast<QMessageBox&>(dialog);
            text = box.text();
            title = box.windowTitle();
            box.button(c.press)->click();
        });
        // The first argument is shown as the box's text and the second as its title, as the checks
        // below confirm.
        EXPECT_EQ(message_box("File Open Fairue ", "Try Again", MessageButtons::ok_cancel,
                              MessageIcon::information),
                  c.result);
        EXPECT_EQ(text, QStringLiteral("File Open Fairue "));
        EXPECT_EQ(title, QStringLiteral("Try Again"));
    }
}

// The calls are made on another thread and carried out on this one. This thread therefore runs an
// event loop until a 5 ms poll sees done, then joins.
TEST_F(QtWindowTest, CallsFromTheMainRoutineThreadRunOnTheGuiThread) {
    // A dialog shown for the other thread is answered here, on the GUI thread.
    std::atomic<bool> hook_on_gui{false};
    qt::set_dialog_hook([&](QDialog& dialog) {
        hook_on_gui = QThread::currentThread() == qApp->thread();
        static_cast<QMessageBox&>(dialog).button(QMessageBox::Ok)->click();
    });
    std::atomic<bool> done{false};
    // Starts as cancel, so an ok result shows the box really was answered.
    MessageResult result = MessageResult::cancel;
    Size size;
    std::thread main_routine([&] {
        size = plot_window_size();
        set_graphics_colour(plot_window(), Rgb{255, 255, 0});
        move_to(plot_window(), 5, 5);
        line_to(plot_window(), 5, 105);
        result = message_box("?", "", MessageButtons::ok_cancel, MessageIcon::none);
        done = true;
    });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done) loop.quit();
    });
    poll.start(5);
    loop.exec();
    main_routine.join();
    EXPECT_EQ(size, (Size{400, 300}));
    // The yellow line runs from (5, 5) to (5, 105), so (5, 50) lies on it.
    EXPECT_EQ(pixel(5, 50), QColor(255, 255, 0));
    EXPECT_EQ(result, MessageResult::ok);
    EXPECT_TRUE(hook_on_gui);
}

}  // namespace

namespace {

// Selecting graphics then copying puts only the picture on the clipboard. Selecting text puts only
// the written text there.
TEST_F(QtWindowTest, CopyPutsThePictureOrTheTextOnTheClipboard) {
    set_graphics_colour(plot_window(), Rgb{255, 0, 0});
    move_to(plot_window(), 0, 100);
    line_to(plot_window(), 399, 100);
    write_line(plot_window(), "status");
    QClipboard* clipboard = QGuiApplication::clipboard();
    frame_window_widget().run_command(Command::select_graphics);
    frame_window_widget().run_command(Command::copy);
    // Row 100 is where the red line runs.
    EXPECT_EQ(qvariant_cast<QImage>(clipboard->mimeData()->imageData()).pixelColor(200, 100),
              QColor(255, 0, 0));
    EXPECT_FALSE(clipboard->mimeData()->hasText());
    frame_window_widget().run_command(Command::select_text);
    frame_window_widget().run_command(Command::copy);
    EXPECT_EQ(clipboard->text(), QStringLiteral("status"));
    EXPECT_FALSE(clipboard->mimeData()->hasImage());
}

// Answers the layer's Save dialog with `chosen`, agreeing when the dialog asks whether to replace
// a file that exists, and notes each message box as "<caption> | <text>", checking that the
// frame owns it.
void answer_save_dialogs(const QString& chosen, QStringList& shown) {
    // Both references must outlive the hook; callers change chosen between saves, and the hook
    // reads it at each dialog.
    qt::set_dialog_hook([&chosen, &shown](QDialog& dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            files->selectFile(chosen);
            // The timer belongs to the file dialog, so it ends with it. Every 10 ms it clicks Yes
            // on any message box found inside the dialog, answering a replace question raised
            // while accepting.
            auto* agree = new QTimer(files);
            QObject::connect(agree, &QTimer::timeout, files, [files] {
                if (auto* question = files->findChild<QMessageBox*>())
                    question->button(QMessageBox::Yes)->click();
            });
            agree->start(10);
            dialog.accept();
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            // Every other message box must be owned by the frame. It is recorded as "title | text"
            // and then dismissed with reject.
            EXPECT_EQ(box->parentWidget(), qt::frame());
            shown.append(box->windowTitle() + " | " + box->text());
        }
        dialog.reject();
    });
}

// The layer's Save writes the plot as a bitmap and puts it in place of the chosen name; a name
// that cannot be written is reported, owned by the frame, with the name and the system's
// reason, and leaves no file behind.
TEST_F(QtWindowTest, SaveWritesTheBitmapOrSaysWhyNot) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString good = folder.filePath(QStringLiteral("plot.bmp"));
    const QString gone = folder.filePath(QStringLiteral("gone/plot.bmp"));
    QString chosen;
    QStringList shown;
    answer_save_dialogs(chosen, shown);
    // Hidden entries are listed too, so a leftover temporary file beside the bitmap would make the
    // name checks fail.
    const auto names = [&] {
        return QDir(folder.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    chosen = good;
    frame_window_widget().run_command(Command::save);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QImage(good).size(), QSize(400, 300));
    EXPECT_EQ(names(), QStringList{QStringLiteral("plot.bmp")});
    chosen = gone;  // in a folder that does not exist
    frame_window_widget().run_command(Command::save);
    // The report names the path and the system's reason for the missing folder.
    EXPECT_EQ(shown, QStringList{"Save | The picture could not be saved: " + gone +
                                 "\nNo such file or directory"});
    EXPECT_EQ(names(), QStringList{QStringLiteral("plot.bmp")});
}

// A picture that cannot be encoded as a bitmap (a plot window of no pixels) is reported with the
// encoder's reason, and the older file of the chosen name stays as it was, with nothing beside
// it.
TEST_F(QtWindowTest, SaveOfAPictureThatCannotBeEncodedKeepsTheOldFile) {
    // The windows are rebuilt with a picture of no pixels, which the bitmap writer refuses.
    qt::destroy_windows();
    qt::set_plot_window_size({0, 0});
    qt::create_windows();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString name = folder.filePath(QStringLiteral("plot.bmp"));
    const QByteArray old_bytes("the bitmap saved before");
    {
        // An existing file stands in the way; its bytes must survive the failed save unchanged.
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_EQ(old.write(old_bytes), old_bytes.size());
    }
    QStringList shown;
    answer_save_dialogs(name, shown);
    frame_window_widget().run_command(Command::save);
    // Qt's image writer refuses an image without pixels, with this reason.
    EXPECT_EQ(shown,
              QStringList{"Save | The picture could not be saved: " + name + "\nImage is empty"});
    QFile saved(name);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), old_bytes);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("plot.bmp")});
}

TEST_F(QtWindowTest, PasteShowsTheClipboardTextAndClearPasteEmptiesIt) {
    QGuiApplication::clipboard()->setText(QStringLiteral("貼り付けた行"));
    // Paste adds one new child window, last in the list, holding the clipboard text.
    const int windows = static_cast<int>(qt::mdi_area()->subWindowList().size());
    frame_window_widget().run_command(Command::paste);
    ASSERT_EQ(qt::mdi_area()->subWindowList().size(), windows + 1);
    auto* paste = qobject_cast<QPlainTextEdit*>(qt::mdi_area()->subWindowList().back()->widget());
    ASSERT_NE(paste, nullptr);
    EXPECT_EQ(paste->toPlainText(), QStringLiteral("貼り付けた行"));
    // Clear-paste empties that window's text but does not remove it.
    frame_window_widget().run_command(Command::clear_paste);
    EXPECT_TRUE(paste->toPlainText().isEmpty());
}

TEST_F(QtWindowTest, SwitchingCommands) {
    QStatusBar* status = qt::frame()->statusBar();
    const bool shown = status->isVisible();
    // Each status-bar command flips the bar's visibility, so two return it to where it was.
    frame_window_widget().run_command(Command::status_bar);
    EXPECT_NE(status->isVisible(), shown);
    frame_window_widget().run_command(Command::status_bar);
    EXPECT_EQ(status->isVisible(), shown);

    // Size-to-fit also toggles. Switching it off returns the plot widget to the picture's 400 by
    // 300.
    frame_window_widget().run_command(Command::size_to_fit);
    EXPECT_TRUE(frame_window_widget().plot()->fit_to_window());
    frame_window_widget().run_command(Command::size_to_fit);
    EXPECT_FALSE(frame_window_widget().plot()->fit_to_window());
    EXPECT_EQ(frame_window_widget().plot()->size(), QSize(400, 300));
}

// The status bar's text as the user sees it: a temporary message over its widgets' texts.
QString shown_status() {
    QStatusBar* status = qt::frame()->statusBar();
    // A temporary message hides the widgets' texts. Otherwise the visible, non-empty labels are
    // joined with spaces.
    if (!status->currentMessage().isEmpty()) return status->currentMessage();
    QStringList texts;
    for (QLabel* label : status->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty()) texts.append(label->text());
    }
    return texts.join(QLatin1Char(' '));
}

// Highlighting a menu item shows its empty status tip as a temporary message. After the menu
// closes, "Ready" must show again. Pause toggles between "Paused" and "Ready".
TEST_F(QtWindowTest, ReadyComesBackWhenAMenuCloses) {
    main_routine_ready();
    qt::frame()->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown_status(), QStringLiteral("Ready"));
    // The user opens the first menu and goes down its items: each item's status tip (empty
    // here) shows in the status bar while the item is highlighted.
    QMenuBar* bar = qt::frame()->menuBar();
    QMenu* menu = bar->actions().front()->menu();
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(bar->actions().front()).center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_NE(menu->activeAction(), nullptr);
    menu->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown_status(), QStringLiteral("Ready"));
    frame_window_widget().run_command(Command::pause);
    EXPECT_EQ(shown_status(), QStringLiteral("Paused"));
    frame_window_widget().run_command(Command::pause);
    EXPECT_EQ(shown_status(), QStringLiteral("Ready"));
}

// While paused, calls from the main routine's thread are held. A 200 ms event loop gives the call
// time to run if it were not held. After the second pause resumes, the loop runs until the call
// finishes.
TEST_F(QtWindowTest, PauseHoldsTheMainRoutineUntilResumed) {
    frame_window_widget().run_command(Command::pause);
    std::atomic<bool> drawn{false};
    std::thread main_routine([&] {
        set_graphics_colour(plot_window(), Rgb{0, 0, 255});
        drawn = true;
    });
    QEventLoop loop;
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(drawn);  // held while paused
    frame_window_widget().run_command(Command::pause);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (drawn) loop.quit();
    });
    poll.start(5);
    loop.exec();
    main_routine.join();
    EXPECT_TRUE(drawn);
}

}  // namespace
