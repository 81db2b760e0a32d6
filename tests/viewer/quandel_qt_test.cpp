// The viewer on the Qt layer: the start-up's open-file dialog, the display's pixels, the page
// dialog, and a plot window closed by the user.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/common_dialogs.h"
#include "platform/qt/qt_layer.h"
#include "platform/window_layer.h"
#include "qt_lookup.h"
#include "qt_start_up.h"
#include "viewer/shell.h"
#include "viewer/viewer_state.h"

namespace {

namespace qt = platform::qt;
using viewer_test::button_with_text;
using viewer_test::menu_action;

const QString DATA_DIR = QStringLiteral(VIEWER_TEST_DATA_DIR);

// The sample's two pages on a 400 x 300 plot window at 100 %: extent x 0 to 200 and y 0 to 100
// (display units), so x_shift is 20 and y_shift 40 - (300 - 100) = -160. Page 1 is a red line
// along y 0 (pixel row 140), page 2 a green one along y 100 (row 40); the grey frame runs from
// x 10 to 230 and from row 150 to row 30.
constexpr int RED_ROW = 140;
constexpr int GREEN_ROW = 40;
const QColor RED(255, 0, 0);
const QColor GREEN(0, 255, 0);
const QColor GREY(119, 119, 119);
const QColor BLACK(0, 0, 0);

QMdiSubWindow* plot_sub_window() {
    for (QMdiSubWindow* window : qt::mdi_area()->subWindowList()) {
        if (window->windowTitle().startsWith(QStringLiteral(" VORA-KX"))) return window;
    }
    return nullptr;
}

class QuandelQt : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(viewer_test::create_windows(plot_size())); }
    void TearDown() override {
        viewer_test::close_windows();
        QDir::setCurrent(folder_before_);
    }

    virtual platform::Size plot_size() const { return {400, 300}; }

    const QString folder_before_ = QDir::currentPath();
};

// The plot window at the size that quandel gives it.
class QuandelQtFullSurface : public QuandelQt {
  protected:
    platform::Size plot_size() const override { return qt::DEFAULT_PLOT_SIZE; }
};

TEST_F(QuandelQt, StartsOnASampleChosenInTheFileDialogAndPages) {
    QImage page_one;
    QString start_name = QStringLiteral("?");
    int page_dialogs = 0;
    bool menus_enabled_during_open = true;
    qt::set_dialog_hook([&](QDialog& dialog) {
        menus_enabled_during_open =
            menus_enabled_during_open && qt::frame()->menuBar()->isEnabled();
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            // A name typed without extension: the dialog adds ".vkm".
            files->setDirectory(DATA_DIR);
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            start_name = name->text();
            name->setText(QStringLiteral("two_lines"));
            dialog.accept();  // as the Open button does
            return;
        }
        ++page_dialogs;
        page_one = qt::plot_image().copy();
        QAbstractButton* next = button_with_text(dialog, QStringLiteral("次ページ"));
        ASSERT_NE(next, nullptr);
        next->click();
    });
    viewer_test::run_start_up();

    const viewer::ViewerState& state = viewer::viewer_state();
    EXPECT_EQ(start_name, QStringLiteral("*.vkm"));  // the dialog's name box starts so
    EXPECT_EQ(state.metafile_path, (DATA_DIR + QStringLiteral("/two_lines.vkm")).toStdString());
    EXPECT_EQ(state.base_name, "two_lines");
    EXPECT_EQ(state.page_count, 2);
    EXPECT_EQ(state.window_height, 300);
    EXPECT_EQ(QDir::currentPath(), DATA_DIR);
    EXPECT_FALSE(menus_enabled_during_open);
    EXPECT_TRUE(qt::frame()->menuBar()->isEnabled());
    EXPECT_TRUE(qt::frame()->windowTitle().startsWith(
        QStringLiteral(" Harvelt VORA-KX ﾒﾀﾌｧｲﾙ ﾌﾟﾘﾝﾄ ﾕｰﾃｨﾘﾃｨｰ")));
    ASSERT_NE(plot_sub_window(), nullptr);
    EXPECT_EQ(plot_sub_window()->windowTitle(),
              QStringLiteral(" VORA-KX ﾒﾀﾌｧｲﾙ：") + DATA_DIR + QStringLiteral("/two_lines.vkm"));

    // Page 1 before "次ページ": the red line and the grey frame.
    ASSERT_EQ(page_dialogs, 1);
    EXPECT_EQ(page_one.pixelColor(120, RED_ROW), RED);
    EXPECT_EQ(page_one.pixelColor(10, 90), GREY);
    EXPECT_EQ(page_one.pixelColor(230, 90), GREY);
    EXPECT_EQ(page_one.pixelColor(120, 150), GREY);
    EXPECT_EQ(page_one.pixelColor(120, 30), GREY);
    EXPECT_EQ(page_one.pixelColor(120, GREEN_ROW), BLACK);

    // Page 2, the last: the window was cleared, the green line drawn, the status line written.
    const QImage& page_two = qt::plot_image();
    EXPECT_EQ(page_two.pixelColor(120, GREEN_ROW), GREEN);
    EXPECT_EQ(page_two.pixelColor(120, RED_ROW), BLACK);
    EXPECT_EQ(page_two.pixelColor(10, 90), GREY);
    EXPECT_EQ(page_two.pixelColor(5, 90), BLACK);
    EXPECT_TRUE(
        qt::plot_text_lines().contains(QStringLiteral(" Page :     2  :: Max Page :     2")))
        << qt::plot_text_lines().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(state.search_address, 2);
}

// The colour that the user sees at pixel `point` of the plot: the sub-window as shown, drawn with
// its visible children only.
QColor shown_plot_pixel(QMdiSubWindow* window, QPoint point) {
    QCoreApplication::processEvents();
    const auto* scroll = qobject_cast<QScrollArea*>(window->widget());
    if (scroll == nullptr || scroll->widget() == nullptr) return {};
    return window->grab().toImage().pixelColor(scroll->widget()->mapTo(window, point));
}

// Opens the two-page sample at start-up and stops at page 1.
void start_on_page_one() {
    const QString sample = DATA_DIR + QStringLiteral("/two_lines.vkm");
    qt::set_dialog_hook([sample](QDialog& dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            files->selectFile(sample);
            dialog.accept();  // as the Open button does
            return;
        }
        QAbstractButton* stay = button_with_text(dialog, QStringLiteral("表示確定"));
        ASSERT_NE(stay, nullptr);
        stay->click();
    });
}

TEST_F(QuandelQt, DisplayBringsBackAClosedOrMinimisedPlotWindowWithItsPlot) {
    start_on_page_one();
    viewer_test::run_start_up();
    EXPECT_EQ(viewer::viewer_state().search_address, 1);
    QMdiSubWindow* plot = plot_sub_window();
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(shown_plot_pixel(plot, {120, RED_ROW}), RED);
    QAction* display = menu_action(QStringLiteral("表示(&V)"), QStringLiteral("ﾒﾀﾌｧｲﾙ表示(&D)"));
    ASSERT_NE(display, nullptr);

    // Closed by its window menu's "Close", as the close box does: "ﾒﾀﾌｧｲﾙ表示(&D)" continues
    // with page 2 in the plot window shown again, its plot on screen.
    const QList<QAction*> items = plot->systemMenu()->actions();
    ASSERT_EQ(items.back()->text(), QCoreApplication::translate("QMdiSubWindow", "&Close"));
    items.back()->trigger();
    QCoreApplication::processEvents();
    ASSERT_FALSE(plot->isVisible());
    display->trigger();
    EXPECT_TRUE(plot->isVisible());
    EXPECT_EQ(viewer::viewer_state().search_address, 2);
    EXPECT_EQ(shown_plot_pixel(plot, {120, GREEN_ROW}), GREEN);
    EXPECT_EQ(shown_plot_pixel(plot, {120, RED_ROW}), BLACK);
    EXPECT_EQ(shown_plot_pixel(plot, {10, 90}), GREY);

    // Minimised: the next display (page 1 again, then "表示確定") restores it.
    plot->showMinimized();
    QCoreApplication::processEvents();
    display->trigger();
    EXPECT_FALSE(plot->isMinimized());
    EXPECT_EQ(viewer::viewer_state().search_address, 1);
    EXPECT_EQ(shown_plot_pixel(plot, {120, RED_ROW}), RED);
    EXPECT_EQ(shown_plot_pixel(plot, {120, GREEN_ROW}), BLACK);
}

TEST_F(QuandelQt, DisplaySettingsShowEveryTextWhole) {
    start_on_page_one();
    viewer_test::run_start_up();
    QStringList texts;
    qt::set_dialog_hook([&](QDialog& dialog) {
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            texts.append(button->text());
            // The text with the style's indicator, measured with the dialog's font, fits the
            // button, and the button fits the dialog.
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
            EXPECT_TRUE(dialog.rect().contains(button->geometry())) << button->text().toStdString();
        }
        button_with_text(dialog, QStringLiteral("Cancel"))->click();
    });
    QAction* settings =
        menu_action(QStringLiteral("表示(&V)"), QStringLiteral("ﾒﾀﾌｧｲﾙ表示設定(&Q)"));
    ASSERT_NE(settings, nullptr);
    settings->trigger();
    EXPECT_TRUE(texts.contains(QStringLiteral("200%")))
        << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("ｻｰﾁｱﾄﾞﾚｽを無視")));
}

// The texts of every button of the next modal dialog that `show` brings up.
template <typename Show>
QStringList button_texts_of(Show show) {
    QStringList texts;
    qt::set_dialog_hook([&texts](QDialog& dialog) {
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            if (button->isVisible()) texts.append(button->text());
        }
        dialog.reject();
    });
    show();
    qt::set_dialog_hook(nullptr);
    return texts;
}

TEST_F(QuandelQt, UnderTheJapaneseCodePageQtsDialogsAndTheHelpSpeakJapanese) {
    start_on_page_one();
    viewer_test::run_start_up();
    const auto retry_box = [] {
        platform::message_box("File Open Fairue ", "Try Again", platform::MessageButtons::ok_cancel,
                              platform::MessageIcon::information);
    };
    const auto open_dialog = [] {
        platform::OpenFileRequest request;
        request.filter = std::string("All Files (*.*)\0*.*\0\0", 21);
        platform::get_open_file_name(request);
    };
    EXPECT_TRUE(button_texts_of(retry_box).contains(QStringLiteral("キャンセル")));
    EXPECT_TRUE(button_texts_of(open_dialog).contains(QStringLiteral("キャンセル")));

    QString title;
    QString text;
    qt::set_dialog_hook([&](QDialog& dialog) {
        title = dialog.windowTitle();
        text = static_cast<QMessageBox&>(dialog).text();
        dialog.accept();
    });
    QAction* contents = menu_action(QStringLiteral("ﾍﾙﾌﾟ(&H)"), QStringLiteral("目次(&C)"));
    ASSERT_NE(contents, nullptr);
    contents->trigger();
    EXPECT_EQ(title, QStringLiteral("目次"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("プロット ウィンドウには"))) << text.toStdString();

    // Under any other code page they keep Qt's English.
    qt::destroy_windows();
    setenv("LC_ALL", "C", 1);
    qt::create_windows();
    EXPECT_TRUE(button_texts_of(retry_box).contains(QStringLiteral("Cancel")));
    EXPECT_FALSE(button_texts_of(retry_box).contains(QStringLiteral("キャンセル")));
}

TEST_F(QuandelQt, FifoChosenGivesTheRetryBox) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString fifo = folder.filePath(QStringLiteral("pipe.vkm"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString sample = DATA_DIR + QStringLiteral("/two_lines.vkm");
    QStringList shown;
    qt::set_dialog_hook([&](QDialog& dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            // The FIFO first (nothing ever writes to it), then the sample.
            files->selectFile(shown.contains(QStringLiteral("retry")) ? sample : fifo);
            shown.append(QStringLiteral("files"));
            dialog.accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            shown.append(QStringLiteral("retry"));
            EXPECT_EQ(box->text(), QStringLiteral("File Open Fairue "));
            box->button(QMessageBox::Ok)->click();
        } else {
            shown.append(QStringLiteral("page"));
            button_with_text(dialog, QStringLiteral("表示確定"))->click();
        }
    });
    viewer_test::run_start_up();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("files"), QStringLiteral("retry"),
                                  QStringLiteral("files"), QStringLiteral("page")}));
    EXPECT_EQ(viewer::viewer_state().base_name, "two_lines");
}

TEST_F(QuandelQtFullSurface, WidePlotsAtOneHundredPercentFitWithTheirFrame) {
    // 50 metafile units to the millimetre: 300 mm is 15000 units, 1500 pixels at 100 %. The
    // extent's left lands at x 20, so the frame's right line is at 20 + 1500 + 10.
    struct Case {
        const char* name;
        const char* records;
        QList<QPoint> grey;  // points of the frame
        QPoint black;        // just outside the frame
    };
    const Case cases[] = {
        // One line along y 0: y_shift 40 - 1600, the line at row 40, the frame from 30 to 50.
        {"a line 300 mm long",
         "0 0 1 3\n15000 0 1 2\n",
         {{1530, 40}, {10, 40}, {800, 30}, {800, 50}},
         {1531, 40}},
        // An A3 landscape sheet, 21000 x 14850 units: y_shift 40 - (1600 - 1485) = -75; the
        // frame runs from (10, 30) to (2130, 1535).
        {"an A3 landscape sheet",
         "0 0 1 3\n21000 14850 1 2\n",
         {{2130, 800}, {10, 800}, {1000, 30}, {1000, 1535}},
         {2131, 800}},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QStringLiteral("wide.vkm"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.records);
        file.close();
        qt::set_dialog_hook([path](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(path);
            dialog.accept();
        });
        viewer_test::run_start_up();
        EXPECT_EQ(viewer::viewer_state().window_height, 1600);
        const QImage& image = qt::plot_image();
        for (const QPoint& point : c.grey) {
            ASSERT_TRUE(image.rect().contains(point)) << point.x() << " " << point.y();
            EXPECT_EQ(image.pixelColor(point), GREY) << point.x() << " " << point.y();
        }
        EXPECT_EQ(image.pixelColor(c.black), BLACK);
    }
}

}  // namespace
