// The viewer's shell on the Qt layer: both menu sets, the export to a file and to the clipboard,
// the colour, page-setup and About dialogs, and the frame's menus while those dialogs are open.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/qt/program_icon.h"
#include "platform/qt/qt_layer.h"
#include "program_run.h"
#include "qt_lookup.h"
#include "qt_start_up.h"
#include "viewer/about_box.h"
#include "viewer/shell.h"
#include "viewer/viewer_state.h"

namespace {

namespace qt = platform::qt;
using viewer_test::button_with_text;
using viewer_test::menu_action;

// The menu bar as "title: item | item | - | item" lines, "-" for a separator.
QStringList menu_bar_lines() {
    QStringList lines;
    for (QAction* title : qt::frame()->menuBar()->actions()) {
        QStringList items;
        for (QAction* item : title->menu()->actions()) {
            items.append(item->isSeparator() ? QStringLiteral("-") : item->text());
        }
        lines.append(title->text() + QStringLiteral(": ") + items.join(QStringLiteral(" | ")));
    }
    return lines;
}

class QuandelShellQt : public ::testing::Test {
  protected:
    void SetUp() override { create(QStringLiteral("ja_JP.UTF-8")); }
    void TearDown() override {
        qt::set_dialog_hook(nullptr);
        qt::destroy_windows();
        unsetenv("LC_ALL");
        QDir::setCurrent(folder_before_);
    }

    void create(const QString& locale) {
        setenv("LC_ALL", locale.toUtf8().constData(), 1);
        qt::set_plot_window_size({400, 300});
        qt::set_program_icon(viewer::program_icon());
        ASSERT_TRUE(viewer::build_menus());
        qt::create_windows();
    }

    // Starts the viewer on a copy of the two-page sample in a scratch folder, stopping at page 1.
    void start_up() {
        start_up("two_lines.vkm",
                 testsupport::read_file(std::string(VIEWER_TEST_DATA_DIR) + "/two_lines.vkm"));
    }

    // Starts the viewer on a metafile of two pages or more, stopping at page 1.
    void start_up(const std::string& name, const std::string& records) {
        const std::string sample = scratch_.write(name, records);
        qt::set_dialog_hook([sample](QDialog& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                files->selectFile(QString::fromStdString(sample));
                dialog.accept();
                return;
            }
            button_with_text(dialog, QStringLiteral("表示確定"))->click();
        });
        viewer_test::run_start_up();
        qt::set_dialog_hook(nullptr);
        ASSERT_EQ(viewer::viewer_state().search_address, 1);
    }

    // Tries, while a dialog is open, the menu item "ﾒﾀﾌｧｲﾙ表示(&D)" and its keys Alt+V, D on
    // the frame; returns whether a display ran (it would move on to page 2).
    static bool display_ran_from_inside_a_dialog() {
        const std::int32_t before = viewer::viewer_state().search_address;
        menu_action(QStringLiteral("表示(&V)"), QStringLiteral("ﾒﾀﾌｧｲﾙ表示(&D)"))->trigger();
        press_display_keys();
        return viewer::viewer_state().search_address != before;
    }

    // Alt+V opens the View menu, D chooses "ﾒﾀﾌｧｲﾙ表示(&D)" in it: keys typed into the frame
    // window, made active as a click on it would, as the window system delivers them (so that a
    // modal dialog blocks them).
    static void press_display_keys() {
        QWindow* frame = qt::frame()->windowHandle();
        frame->requestActivate();
        QCoreApplication::processEvents();
        QTest::keyClick(frame, Qt::Key_V, Qt::AltModifier);
        QCoreApplication::processEvents();
        QWidget* popup = QApplication::activePopupWidget();
        QTest::keyClick(popup != nullptr ? popup->windowHandle() : frame, Qt::Key_D);
        QCoreApplication::processEvents();
        if (QApplication::activePopupWidget() != nullptr)
            QApplication::activePopupWidget()->close();
    }

    const QString folder_before_ = QDir::currentPath();
    testsupport::ScratchDir scratch_;
};

TEST_F(QuandelShellQt, JapaneseMenusCompleteInOrder) {
    EXPECT_EQ(menu_bar_lines(),
              (QStringList{
                  "ﾌｧｲﾙ(&F): 開く(&O)... | - | ﾒﾀﾌｧｲﾙ印刷仕様(&M)... | 印刷設定(&S)... | "
                  "印刷(&P)... | - | "
                  "EMF保存(&W) | - | 色設定... | - | 終了(&X)",
                  "編集(&E): ｸﾘｯﾌﾟﾎﾞｰﾄﾞ転送(&W) | - | ﾃｷｽﾄを選択(&T) | ｸﾞﾗﾌｨｯｸを選択(&G) | "
                  "すべて選択(&A) | ｺﾋﾟｰ(&C) | 張り付け(&P)",
                  "表示(&V): ﾒﾀﾌｧｲﾙ表示(&D) | ﾒﾀﾌｧｲﾙ表示設定(&Q) | ｳｨﾝﾄﾞｳｻｲｽﾞに縮小(&S) | "
                  "ﾌﾙｽｸﾘｰﾝ(&F)",
                  "状態(&S): Pause",
                  "ｳｨﾝﾄﾞｳ(&W): 重ねて表示(&C) | 並べて表示(&T) | ｱｲｺﾝ再配置(&A) | 入力(&I) | "
                  "張り付け消去(&L) | ｽﾃｰﾀｽ ﾊﾞｰ(&S)",
                  "ﾍﾙﾌﾟ(&H): 目次(&C) | ﾍﾙﾌﾟの使い方(&H) | ﾊﾞｰｼﾞｮﾝ情報(&A)",
              }));
}

TEST_F(QuandelShellQt, EnglishMenusCompleteInOrder) {
    qt::destroy_windows();
    create(QStringLiteral("C"));
    EXPECT_EQ(menu_bar_lines(),
              (QStringList{
                  "File: Print... | Save... | Exit",
                  "Edit: Select Text | Select Graphics | Select All | Copy | Paste",
                  "View: Size to Fit | Full Screen",
                  "State: Pause",
                  "Window: Cascade | Tile | Arrange Icons | Input | Clear Paste | Status Bar",
                  "Help: Contents | Using Help | About",
              }));
}

TEST_F(QuandelShellQt, ClipboardHoldsTheBytesOfTheFileExportAndARendering) {
    start_up();
    menu_action(QStringLiteral("ﾌｧｲﾙ(&F)"), QStringLiteral("EMF保存(&W)"))->trigger();
    menu_action(QStringLiteral("編集(&E)"), QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ転送(&W)"))->trigger();
    QCoreApplication::processEvents();
    // The file lies in the current folder, the sample's.
    QFile file(QString::fromStdString((scratch_.path() / "two_lines.emf").string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray exported = file.readAll();
    ASSERT_GT(exported.size(), 108);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    for (const char* type : {"image/emf", "image/x-emf",
                             "application/x-openoffice-emf;windows_formatname=\"Image EMF\""}) {
        EXPECT_EQ(data->data(QString::fromLatin1(type)), exported) << type;
    }
    // The rendering: extent 0 to 200 by 0 to 100 display units and a 10-unit margin, one pixel
    // each, on white; page 1's red line runs along y 0, that is pixel row 100 - 0 + 10.
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(data->data(QStringLiteral("image/png")), "PNG"));
    EXPECT_EQ(picture.size(), QSize(220, 120));
    EXPECT_EQ(picture.pixelColor(110, 110), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(5, 110), QColor(255, 255, 255));
    EXPECT_EQ(picture.pixelColor(110, 10), QColor(255, 255, 255));  // page 2's line is not in it
    EXPECT_EQ(picture.dotsPerMeterX(), 1969);                       // 50 to the inch
}

TEST_F(QuandelShellQt, SelectAllAndCopyGiveTheTextAsShown) {
    // The display stopped at page 1 wrote the status line twice at its place: it shows once.
    start_up();
    menu_action(QStringLiteral("編集(&E)"), QStringLiteral("すべて選択(&A)"))->trigger();
    menu_action(QStringLiteral("編集(&E)"), QStringLiteral("ｺﾋﾟｰ(&C)"))->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral(" Page :     1  :: Max Page :     2"));
}

// What a widget shows, pixel by pixel.
QImage pixels(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The dialog's label showing `text`, or nullptr.
QLabel* label_with_text(QDialog& dialog, const QString& text) {
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() == text) return label;
    }
    return nullptr;
}

// The stretches of columns of `band` that hold ink (a dark pixel), closer ones than `gap` pixels
// taken as one: the words of a line of text, as [first, last] columns.
std::vector<std::pair<int, int>> inked_stretches(const QImage& image, const QRect& band, int gap) {
    std::vector<std::pair<int, int>> stretches;
    for (int x = band.left(); x <= band.right(); ++x) {
        bool inked = false;
        for (int y = band.top(); y <= band.bottom() && !inked; ++y) {
            inked = image.pixelColor(x, y).lightness() < 128;
        }
        if (!inked) continue;
        if (!stretches.empty() && x - stretches.back().second <= gap) {
            stretches.back().second = x;
        } else {
            stretches.emplace_back(x, x);
        }
    }
    return stretches;
}

bool overlap(std::pair<int, int> a, std::pair<int, int> b) {
    return a.first <= b.second && b.first <= a.second;
}

// Checks the range row of the print settings that shows `row_text`, as `image` of the dialog
// shows it: its two values stand on the row's first line, nothing below it, each under its word
// of the heading's second line, "最小" over the minimum and "最大" over the maximum.
void expect_range_under_headings(QDialog& dialog, const QImage& image, const QString& row_text) {
    SCOPED_TRACE(row_text.toStdString());
    QLabel* heading = nullptr;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text().startsWith(QStringLiteral("座標範囲"))) heading = label;
    }
    QLabel* range = label_with_text(dialog, row_text);
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(range, nullptr);
    const int line = QFontMetrics(dialog.font()).height();
    const QRect second_line(heading->x(), heading->y() + line, heading->width(), line);
    const QRect numbers(range->x(), range->y(), range->width(), line);
    const QRect below(range->x(), range->y() + line, range->width(), range->height() - line);
    const auto words = inked_stretches(image, second_line, 6);
    const auto columns = inked_stretches(image, numbers, 6);
    EXPECT_TRUE(inked_stretches(image, below, 6).empty());
    ASSERT_EQ(words.size(), 2u);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_TRUE(overlap(words[0], columns[0]) && !overlap(words[0], columns[1]))
        << words[0].first << "-" << words[0].second << " over " << columns[0].first << "-"
        << columns[0].second;
    EXPECT_TRUE(overlap(words[1], columns[1]) && !overlap(words[1], columns[0]))
        << words[1].first << "-" << words[1].second << " over " << columns[1].first << "-"
        << columns[1].second;
}

TEST_F(QuandelShellQt, PrintSettingsShowNoTemplateTextsAndHeadTheRangeColumns) {
    // x from -10 to 3200 display units: the range field reads "     -10    3200".
    start_up("extent.vkm",
             "  -100     0   2    3\n 32000     0   2   -2\n     0  1000   4    3\n"
             "  2000  1000   4    2\n");
    bool shown = false;
    qt::set_dialog_hook([&](QDialog& dialog) {
        shown = true;
        const QImage image = pixels(dialog);
        // The bare check boxes draw no text of their own over the labels beside them: each
        // label shows as it does with the check boxes hidden.
        const QList<QCheckBox*> boxes = dialog.findChildren<QCheckBox*>();
        ASSERT_EQ(boxes.size(), 2);
        for (QCheckBox* box : boxes) box->hide();
        const QImage without_boxes = pixels(dialog);
        for (QCheckBox* box : boxes) box->show();
        for (const QString& text : {QStringLiteral("Y=X"), QStringLiteral("最大・最小枠の印刷")}) {
            QLabel* label = label_with_text(dialog, text);
            ASSERT_NE(label, nullptr) << text.toStdString();
            EXPECT_EQ(image.copy(label->geometry()), without_boxes.copy(label->geometry()))
                << text.toStdString();
        }
        // A radio button's or check box's text that shows, shows whole.
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            if (button->text().isEmpty()) continue;
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        }
        expect_range_under_headings(dialog, image, QStringLiteral("     -10    3200"));
        button_with_text(dialog, QStringLiteral("ｷｬﾝｾﾙ"))->click();
    });
    menu_action(QStringLiteral("ﾌｧｲﾙ(&F)"), QStringLiteral("ﾒﾀﾌｧｲﾙ印刷仕様(&M)..."))->trigger();
    EXPECT_TRUE(shown);
}

// Ranges of every width that the (2I8) fields show, negative minima among them: each value stays
// on its row, under its heading, the widest rows condensed to their fields' width.
TEST_F(QuandelShellQt, PrintSettingsRangeRowsKeepEachValueUnderItsHeading) {
    struct Case {
        const char* records;  // page 1's two records set the extent; page 2 lies inside it
        const char* x_row;
        const char* y_row;
    };
    const Case cases[] = {
        {"-1000 -500 1 3\n20000 14000 2 -2\n", "    -100    2000", "     -50    1400"},
        {"-10000 -5000 1 3\n200000 140000 2 -2\n", "   -1000   20000", "    -500   14000"},
        {"-99999990 -9999990 1 3\n9999990 999990 2 -2\n", "-9999999  999999", " -999999   99999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        start_up("range.vkm", std::string(c.records) + "0 0 1 3\n0 0 1 2\n");
        bool shown = false;
        qt::set_dialog_hook([&](QDialog& dialog) {
            shown = true;
            const QImage image = pixels(dialog);
            expect_range_under_headings(dialog, image, QString::fromLatin1(c.x_row));
            expect_range_under_headings(dialog, image, QString::fromLatin1(c.y_row));
            button_with_text(dialog, QStringLiteral("ｷｬﾝｾﾙ"))->click();
        });
        menu_action(QStringLiteral("ﾌｧｲﾙ(&F)"), QStringLiteral("ﾒﾀﾌｧｲﾙ印刷仕様(&M)..."))->trigger();
        EXPECT_TRUE(shown);
    }
}

// A key as the user presses it.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

const Key TAB{Qt::Key_Tab};
const Key BACK_TAB{Qt::Key_Tab, Qt::ShiftModifier};
const Key SELECT_ALL{Qt::Key_A, Qt::ControlModifier};
const Key UP{Qt::Key_Up};
const Key DOWN{Qt::Key_Down};
const Key RIGHT{Qt::Key_Right};

// What the control with the focus shows: a button's text, "edit" for an edit field.
QString focused_control(QDialog& dialog) {
    QWidget* focus = dialog.focusWidget();
    if (auto* button = qobject_cast<QAbstractButton*>(focus)) return button->text();
    if (qobject_cast<QLineEdit*>(focus) != nullptr) return QStringLiteral("edit");
    return QStringLiteral("?");
}

// A dialog of the viewer worked by the user: shown by a menu command, a button clicked with the
// mouse (if any), keys typed, and then Enter, with the focus where the keys left it.
struct KeyboardCase {
    const char* name;
    QString menu;
    QString item;
    QString clicked;             // a button clicked first, or empty
    std::vector<Key> keys;       // typed after the click
    QString focused_at_enter;    // the control with the focus when Enter is pressed
    std::function<void()> then;  // checks of the viewer's settings afterwards
};

// Runs the cases in turn on the viewer as it stands. The keys go to the dialog's window, made
// active as a click on it would make it, and the window passes each to the control with the
// focus, as the window system delivers them.
void work_dialogs_by_keyboard(const std::vector<KeyboardCase>& cases) {
    for (const KeyboardCase& c : cases) {
        SCOPED_TRACE(c.name);
        int shown = 0;
        qt::set_dialog_hook([&](QDialog& dialog) {
            if (++shown > 1) {  // a page dialog after the one worked: the display stops there
                button_with_text(dialog, QStringLiteral("表示確定"))->click();
                return;
            }
            dialog.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            if (!c.clicked.isEmpty()) {
                QAbstractButton* button = button_with_text(dialog, c.clicked);
                ASSERT_NE(button, nullptr);
                QTest::mouseClick(button, Qt::LeftButton);
            }
            for (const Key& key : c.keys)
                QTest::keyClick(dialog.windowHandle(), key.key, key.modifiers);
            EXPECT_EQ(focused_control(dialog).toStdString(), c.focused_at_enter.toStdString());
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
            // The button that Enter pressed ended the dialog: a cancel button as much as OK.
            EXPECT_FALSE(dialog.isVisible()) << "Enter ended nothing";
            if (dialog.isVisible()) dialog.reject();
        });
        QAction* command = menu_action(c.menu, c.item);
        ASSERT_NE(command, nullptr);
        command->trigger();
        qt::set_dialog_hook(nullptr);
        EXPECT_EQ(shown, 1);
        c.then();
    }
}

// Three pages: the start-up stops at page 1, so the display from the menu shows page 2 with the
// page dialog.
const std::string THREE_PAGES =
    "     0     0   1    3\n  1000     0   1   -2\n"
    "     0   500   2    3\n  1000   500   2   -2\n"
    "     0  1000   4    3\n  1000  1000   4   -2\n";

const QString FILE_MENU = QStringLiteral("ﾌｧｲﾙ(&F)");
const QString VIEW_MENU = QStringLiteral("表示(&V)");
const QString PRINT_SETTINGS = QStringLiteral("ﾒﾀﾌｧｲﾙ印刷仕様(&M)...");
const QString DISPLAY_SETTINGS = QStringLiteral("ﾒﾀﾌｧｲﾙ表示設定(&Q)");

TEST_F(QuandelShellQt, EnterPressesTheFocusedPushButtonElseTheDefaultOne) {
    start_up("three_pages.vkm", THREE_PAGES);
    const viewer::ViewerState& state = viewer::viewer_state();
    const Key five{Qt::Key_5};
    const Key zero{Qt::Key_0};
    work_dialogs_by_keyboard({
        {"page dialog, Tab to the button that keeps the page",
         VIEW_MENU,
         QStringLiteral("ﾒﾀﾌｧｲﾙ表示(&D)"),
         {},
         {TAB},
         QStringLiteral("表示確定"),
         [&] { EXPECT_EQ(state.search_address, 2); }},
        {"display settings, 50 % clicked, back to Cancel",
         VIEW_MENU,
         DISPLAY_SETTINGS,
         QStringLiteral("50%"),
         {BACK_TAB},
         QStringLiteral("Cancel"),
         [&] { EXPECT_EQ(state.scale_index, 2); }},
        {"print settings, both scales typed, back to the cancel button",
         FILE_MENU,
         PRINT_SETTINGS,
         {},
         {TAB, TAB, TAB, TAB, SELECT_ALL, five, zero, TAB, SELECT_ALL, five, zero, BACK_TAB,
          BACK_TAB, BACK_TAB, BACK_TAB},
         QStringLiteral("ｷｬﾝｾﾙ"),
         [&] {
             EXPECT_EQ(state.x_scale_pct, 100.0f);
             EXPECT_EQ(state.y_scale_pct, 100.0f);
         }},
        {"print settings, Enter in the X scale field",
         FILE_MENU,
         PRINT_SETTINGS,
         {},
         {TAB, TAB, TAB, TAB, SELECT_ALL, five, zero},
         QStringLiteral("edit"),
         [&] {
             EXPECT_EQ(state.x_scale_pct, 50.0f);
             EXPECT_EQ(state.y_scale_pct, 50.0f);  // "Y=X" is on
         }},
        {"display settings, Enter on the 25 % button just clicked",
         VIEW_MENU,
         DISPLAY_SETTINGS,
         QStringLiteral("25%"),
         {},
         QStringLiteral("25%"),
         [&] { EXPECT_EQ(state.scale_index, 4); }},
    });
}

TEST_F(QuandelShellQt, TabReachesEachRadioGroupAtItsCheckedButtonAndArrowsChangeIt) {
    start_up();
    const viewer::ViewerState& state = viewer::viewer_state();
    work_dialogs_by_keyboard({
        // From OK: Cancel, then the group at 100 %; down to 50 %, 25 % and round to 200 %.
        {"display settings",
         VIEW_MENU,
         DISPLAY_SETTINGS,
         {},
         {TAB, TAB, DOWN, DOWN, DOWN},
         QStringLiteral("200%"),
         [&] { EXPECT_EQ(state.scale_index, 1); }},
        // From OK: the cancel button, the pages at "表示中のﾍﾟｰｼﾞのみ" (up to every page), the
        // colours at "カラー印刷" (down to monochrome), the four fields and "Y=X", the orientation
        // at "縦" (right to "横"), the frame, the monochrome mapping at "全て実線" (up, round to
        // the last).
        {"print settings",
         FILE_MENU,
         PRINT_SETTINGS,
         {},
         {TAB, TAB, UP, TAB, DOWN, TAB, TAB, TAB, TAB, TAB, TAB, RIGHT, TAB, TAB, UP},
         QStringLiteral("ﾍﾟﾝ番号を太さに"),
         [&] {
             EXPECT_TRUE(state.print_all_pages);
             EXPECT_FALSE(state.print_colour);
             EXPECT_FALSE(state.portrait);
             EXPECT_EQ(state.mono_mode, 3);
             EXPECT_EQ(state.x_scale_pct, 100.0f);  // the fields were passed, not changed
             EXPECT_TRUE(state.y_equals_x);
         }},
    });
}

TEST_F(QuandelShellQt, ColourDialogCustomColoursAcrossTwoShowings) {
    start_up();
    std::vector<QList<QColor>> shown;
    bool ran = false;
    qt::set_dialog_hook([&](QDialog& dialog) {
        ASSERT_NE(qobject_cast<QColorDialog*>(&dialog), nullptr);
        QList<QColor> colours;
        for (int i = 0; i < 16; ++i) colours.append(QColorDialog::customColor(i));
        shown.push_back(colours);
        ran = ran || display_ran_from_inside_a_dialog();
        // The user adds two custom colours and closes the dialog.
        QColorDialog::setCustomColor(3, QColor(255, 0, 0));
        QColorDialog::setCustomColor(15, QColor(10, 20, 30));
        dialog.reject();
    });
    QAction* colour = menu_action(QStringLiteral("ﾌｧｲﾙ(&F)"), QStringLiteral("色設定..."));
    colour->trigger();
    colour->trigger();
    ASSERT_EQ(shown.size(), 2u);
    QList<QColor> first(15, QColor(255, 255, 255));
    first.append(QColor(0, 0, 0));
    QList<QColor> second(15, QColor(255, 255, 255));
    second.append(QColor(10, 20, 30));
    EXPECT_EQ(shown[0], first);
    EXPECT_EQ(shown[1], second);
    EXPECT_FALSE(ran);
    EXPECT_EQ(viewer::viewer_state().search_address, 1);
}

TEST_F(QuandelShellQt, AboutDialogTexts) {
    start_up();
    QStringList texts;
    QString title = QStringLiteral("?");
    bool icon_shown = false;
    bool ran = false;
    qt::set_dialog_hook([&](QDialog& dialog) {
        title = dialog.windowTitle();
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) texts.append(label->text());
            // The icon control shows the program's own icon.
            const QPixmap shown = label->pixmap();
            if (!shown.isNull()) {
                icon_shown = shown.toImage() ==
                             qt::draw_icon(viewer::program_icon(), shown.width()).toImage();
            }
        }
        ran = display_ran_from_inside_a_dialog();
        QAbstractButton* ok = button_with_text(dialog, QStringLiteral("OK"));
        ASSERT_NE(ok, nullptr);
        ok->click();
    });
    menu_action(QStringLiteral("ﾍﾙﾌﾟ(&H)"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)"))->trigger();
    EXPECT_EQ(title, QString());
    EXPECT_EQ(texts, (QStringList{"Metafile ﾌﾟﾘﾝﾄ ﾕｰﾃｨﾘﾃｨｰ", "Version 1.0a"}));
    EXPECT_TRUE(icon_shown);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(qt::frame()->windowIcon().isNull());
}

TEST_F(QuandelShellQt, NoCommandRunsWhileThePageSetupDialogIsOpen) {
    start_up();
    bool shown = false;
    bool ran = false;
    qt::set_dialog_hook([&](QDialog& dialog) {
        shown = qobject_cast<QPageSetupDialog*>(&dialog) != nullptr;
        ran = display_ran_from_inside_a_dialog();
        dialog.accept();
    });
    menu_action(QStringLiteral("ﾌｧｲﾙ(&F)"), QStringLiteral("印刷設定(&S)..."))->trigger();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(viewer::viewer_state().print_setup_saved);
}

TEST_F(QuandelShellQt, TheKeysRunTheDisplayWhenNoDialogIsOpen) {
    // The check of the tests above can see a display run: without a dialog it does.
    start_up();
    press_display_keys();
    EXPECT_EQ(viewer::viewer_state().search_address, 2);
}

}  // namespace
