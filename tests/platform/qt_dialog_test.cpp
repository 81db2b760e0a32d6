// The Qt dialog module and common dialogs: layout from templates, buttons, groups, the file
// dialog's change of folder, print and colour dialogs, the clipboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "platform/clipboard.h"
#include "platform/common_dialogs.h"
#include "platform/dialog.h"
#include "platform/drawing.h"
#include "platform/enh_metafile.h"
#include "platform/printer.h"
#include "platform/qt/qt_layer.h"
#include "platform/qt/static_text.h"
#include "platform/qt/template_dialog.h"
#include "platform/window_layer.h"

namespace {

using namespace platform;
namespace qt = platform::qt;

class QtDialogTest : public ::testing::Test {
  protected:
    void SetUp() override { qt::install_font_substitutes(); }
    void TearDown() override { qt::set_dialog_hook(nullptr); }
};

DialogTemplate page_template() {
    DialogTemplate t;
    t.number = 107;
    t.caption = "ｻｰﾁｱﾄﾞﾚｽの変更";
    t.close_box = true;
    t.width = 103;
    t.height = 53;
    t.font_name = "ＭＳ Ｐゴシック";
    t.font_points = 9;
    t.controls = {
        {1006, ControlKind::default_push_button, 46, 7, 50, 14, "次ページ", STYLE_TAB_STOP},
        {1007, ControlKind::push_button, 46, 32, 50, 14, "表示確定", STYLE_TAB_STOP},
        {1009, ControlKind::text, 7, 24, 31, 11, "", STYLE_NONE},
        {NO_CONTROL_ID, ControlKind::text, 7, 7, 30, 13, "Page No.", STYLE_NONE},
    };
    return t;
}

DialogTemplate scale_template() {
    DialogTemplate t;
    t.number = 106;
    t.caption = "画面表示方法の設定";
    t.close_box = true;
    t.width = 155;
    t.height = 137;
    t.font_name = "ＭＳ Ｐゴシック";
    t.controls = {
        {1, ControlKind::default_push_button, 20, 105, 50, 14, "OK", STYLE_TAB_STOP},
        {2, ControlKind::push_button, 90, 105, 50, 14, "Cancel", STYLE_TAB_STOP},
        {1002, ControlKind::radio_button, 18, 19, 28, 10, "200%", STYLE_NONE},
        {1003, ControlKind::radio_button, 18, 29, 32, 15, "100%", STYLE_NONE},
        {1004, ControlKind::radio_button, 18, 44, 29, 16, "50%", STYLE_NONE},
        {NO_CONTROL_ID, ControlKind::group_box, 7, 7, 51, 71, "Scale", STYLE_NONE},
        {1008, ControlKind::check_box, 65, 35, 81, 13, "Ignore Search Address",
         STYLE_DISABLED | STYLE_TAB_STOP},
        {1016, ControlKind::edit, 115, 20, 55, 15, "", STYLE_BORDER | STYLE_DIGITS_ONLY},
    };
    return t;
}

TEST_F(QtDialogTest, TemplateFontIsTheJapaneseStandIn) {
    qt::TemplateDialog dialog(page_template(), nullptr);
    EXPECT_EQ(QFontInfo(dialog.font()).family(), QStringLiteral("IPAPGothic"));
    const QFontMetrics metrics(dialog.font());
    for (const char32_t c : {U'ﾒ', U'ﾀ', U'ﾌ', U'ｧ', U'表', U'示', U'確', U'定', U'％'}) {
        EXPECT_TRUE(metrics.inFontUcs4(c)) << static_cast<unsigned>(c);
    }
    // Half-width kana stay narrower than full-width characters.
    EXPECT_LT(metrics.horizontalAdvance(QStringLiteral("ﾒ")),
              metrics.horizontalAdvance(QStringLiteral("表")));
}

TEST_F(QtDialogTest, JapaneseTextRendersInTheDialogFont) {
    qt::TemplateDialog dialog(page_template(), nullptr);
    dialog.set_text(1009, QStringLiteral("ﾒﾀﾌｧｲﾙの印刷方法設定"));
    auto* label = static_cast<QLabel*>(dialog.control(1009));
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(dialog.font());
    painter.setPen(Qt::black);
    painter.drawText(2, 30, label->text());
    painter.end();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) dark += image.pixelColor(x, y).lightness() < 128;
    }
    EXPECT_GT(dark, 100);  // glyphs, not empty boxes alone
}

TEST_F(QtDialogTest, ControlsAtTheConvertedPositions) {
    const DialogTemplate t = page_template();
    qt::TemplateDialog dialog(t, nullptr);
    const QSize base = dialog.base_units();
    ASSERT_GT(base.width(), 2);
    ASSERT_GT(base.height(), 6);
    EXPECT_EQ(base, qt::dialog_base_units(dialog.font()));
    EXPECT_EQ(dialog.size(), QSize(dialog_units_to_pixels_x(103, base.width()),
                                   dialog_units_to_pixels_y(53, base.height())));
    for (const ControlTemplate& control : t.controls) {
        if (control.id == NO_CONTROL_ID) continue;
        const QRect expected(dialog_units_to_pixels_x(control.x, base.width()),
                             dialog_units_to_pixels_y(control.y, base.height()),
                             dialog_units_to_pixels_x(control.width, base.width()),
                             dialog_units_to_pixels_y(control.height, base.height()));
        EXPECT_EQ(dialog.control(control.id)->geometry(), expected) << control.id;
    }
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ｻｰﾁｱﾄﾞﾚｽの変更"));
    EXPECT_TRUE(static_cast<QPushButton*>(dialog.control(1006))->isDefault());
}

// A template of boxes that show their text (the 200 % button, narrower than the text with the
// style's indicator) and bare boxes labelled by a text control beside them.
DialogTemplate labelled_boxes_template() {
    DialogTemplate t = scale_template();
    t.controls.push_back({1021, ControlKind::check_box, 123, 54, 10, 10, "Check1", STYLE_TAB_STOP});
    t.controls.push_back({1022, ControlKind::text, 135, 55, 30, 15, "Y=X", STYLE_GROUP});
    t.controls.push_back({1030, ControlKind::radio_button, 100, 80, 12, 15, "Radio", STYLE_GROUP});
    return t;
}

// What a widget shows, pixel by pixel.
QImage pixels(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(QtDialogTest, BareBoxesShowNoTextAndOthersShowTheirsWhole) {
    const DialogTemplate t = labelled_boxes_template();
    qt::TemplateDialog dialog(t, nullptr);
    const QSize base = dialog.base_units();
    struct Case {
        int id;
        bool text_shown;
    };
    for (const Case c : {Case{1002, true}, Case{1021, false}, Case{1030, false}}) {
        SCOPED_TRACE(c.id);
        auto* button = static_cast<QAbstractButton*>(dialog.control(c.id));
        const ControlTemplate& control = t.controls[*find_control(t, c.id)];
        const int template_width = dialog_units_to_pixels_x(control.width, base.width());
        if (c.text_shown) {
            EXPECT_GE(button->width(), button->sizeHint().width());
            EXPECT_GT(button->width(), template_width);  // widened to show "200%" whole
            continue;
        }
        EXPECT_EQ(button->width(), template_width);
        // The box shows its indicator alone: it looks as a box without text does.
        QCheckBox bare_check;
        QRadioButton bare_radio;
        QAbstractButton& bare = c.id == 1021 ? static_cast<QAbstractButton&>(bare_check)
                                             : static_cast<QAbstractButton&>(bare_radio);
        bare.setFont(dialog.font());
        bare.resize(button->size());
        EXPECT_EQ(pixels(*button), pixels(bare));
        // Its text is still the template's, for the program that asks for it.
        EXPECT_EQ(dialog.text(c.id), QString::fromStdString(control.text));
        dialog.set_text(c.id, QStringLiteral("Other"));
        EXPECT_EQ(dialog.text(c.id), QStringLiteral("Other"));
        EXPECT_EQ(button->width(), template_width);
        EXPECT_EQ(pixels(*button), pixels(bare));
    }
}

// The x of each run of `text` laid out in `box` pixels with blanks of `blank` pixels.
std::vector<qt::PlacedRun> laid_out(const QString& text, int box, int blank, bool centred = false) {
    return qt::lay_out_static_text(text, box, blank, centred, QFontMetrics(QFont("IPAPGothic", 9)));
}

TEST_F(QtDialogTest, StaticTextKeepsTheColumnsOfItsBlanks) {
    const QFontMetrics metrics(QFont("IPAPGothic", 9));
    const int k = metrics.horizontalAdvance(QStringLiteral("座"));
    const int b = 4;
    const QString heading = QStringLiteral("座標範囲") + QString(8, ' ') + QStringLiteral("最小");
    // Four characters and five blanks fill the first line; the other three blanks carry over,
    // so the word after them stands three blanks in on the second line.
    EXPECT_EQ(laid_out(heading, 4 * k + 5 * b, b),
              (std::vector<qt::PlacedRun>{{0, 0, "座"},
                                          {k, 0, "標"},
                                          {2 * k, 0, "範"},
                                          {3 * k, 0, "囲"},
                                          {3 * b, 1, "最"},
                                          {3 * b + k, 1, "小"}}));
    // A Latin word that would cross the edge starts the next line whole; one wider than the box
    // breaks between its letters.
    const int ab = metrics.horizontalAdvance(QStringLiteral("AB"));
    const int a = metrics.horizontalAdvance(QStringLiteral("A"));
    EXPECT_EQ(laid_out(QStringLiteral("AB AB"), ab + b + a, b),
              (std::vector<qt::PlacedRun>{{0, 0, "AB"}, {0, 1, "AB"}}));
    EXPECT_EQ(laid_out(QStringLiteral("ABAB"), ab, b),
              (std::vector<qt::PlacedRun>{{0, 0, "AB"}, {0, 1, "AB"}}));
    // Centred: each line moves right by half of what it leaves free.
    EXPECT_EQ(laid_out(QStringLiteral("A"), a + 10, b, true),
              (std::vector<qt::PlacedRun>{{5, 0, "A"}}));
    // No line starts with a prolonged sound mark or a sound mark, at any box width that holds
    // the widest piece between two places where a line may break.
    const QString shown_page = QStringLiteral("表示中のﾍﾟｰｼﾞ");
    for (int box = 2 * k; box < metrics.horizontalAdvance(shown_page); ++box) {
        SCOPED_TRACE(box);
        const std::vector<qt::PlacedRun> runs = laid_out(shown_page, box, b);
        QString joined;
        for (const qt::PlacedRun& run : runs) {
            joined += run.text;
            if (run.x == 0) {
                EXPECT_FALSE(QStringLiteral("ｰﾟﾞ").contains(run.text.front()))
                    << run.text.toStdString();
            }
        }
        EXPECT_EQ(joined, shown_page);
        EXPECT_GT(runs.back().line, 0);
    }
}

TEST_F(QtDialogTest, ALineOfNumbersStaysWholeOnItsLineCondensedToItsBox) {
    const QFontMetrics metrics(QFont("IPAPGothic", 9));
    const int b = 4;
    const QString row = QStringLiteral("    -100    2000");
    const int minimum = metrics.horizontalAdvance(QStringLiteral("-100"));
    const int width = 8 * b + minimum + metrics.horizontalAdvance(QStringLiteral("2000"));
    // Room enough: the blanks keep their columns.
    EXPECT_EQ(laid_out(row, width, b),
              (std::vector<qt::PlacedRun>{{4 * b, 0, "-100"}, {8 * b + minimum, 0, "2000"}}));
    // A pixel short, or far too narrow: one line still, every place and width condensed alike.
    for (const int box : {width - 1, width / 3}) {
        SCOPED_TRACE(box);
        const double scale = static_cast<double>(box) / width;
        EXPECT_EQ(laid_out(row, box, b),
                  (std::vector<qt::PlacedRun>{
                      {static_cast<int>(4 * b * scale), 0, "-100", scale},
                      {static_cast<int>((8 * b + minimum) * scale), 0, "2000", scale}}));
    }
    // Asterisks, signs and points are numbers too; a letter makes the line text, which wraps.
    EXPECT_EQ(laid_out(QStringLiteral("********+1.5"), 10, b).back().line, 0);
    EXPECT_GT(laid_out(row + QStringLiteral(" m"), width, b).back().line, 0);
}

// Presses the push button with this id once the dialog is shown.
qt::DialogHook press(int id) {
    return [id](QDialog& dialog) {
        static_cast<qt::TemplateDialog&>(dialog).control(id)->setFocus();
        static_cast<QPushButton*>(static_cast<qt::TemplateDialog&>(dialog).control(id))->click();
    };
}

TEST_F(QtDialogTest, RunEndsWithThePressedButtonsId) {
    for (const int id : {1006, 1007}) {
        qt::set_dialog_hook(press(id));
        const Dialog d = open_dialog(page_template());
        set_control_text(d, 1009, "     1");
        EXPECT_EQ(run_dialog(d), id);
        EXPECT_EQ(control_text(d, 1009), "     1");
        close_dialog(d);
    }
}

TEST_F(QtDialogTest, EscapeAndTheCloseBoxGiveTwo) {
    qt::set_dialog_hook([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    Dialog d = open_dialog(page_template());
    EXPECT_EQ(run_dialog(d), DIALOG_CLOSED);
    close_dialog(d);
    qt::set_dialog_hook([](QDialog& dialog) { dialog.close(); });
    d = open_dialog(page_template());
    EXPECT_EQ(run_dialog(d), DIALOG_CLOSED);
    close_dialog(d);
}

TEST_F(QtDialogTest, RadioGroupsStatesTextsAndEnabling) {
    qt::set_dialog_hook([](QDialog& dialog) {
        auto& d = static_cast<qt::TemplateDialog&>(dialog);
        QTest::mouseClick(d.control(1002), Qt::LeftButton);  // the user picks 200 %
        auto* edit = static_cast<QLineEdit*>(d.control(1016));
        edit->clear();
        QTest::keyClicks(edit, "1x5-0");  // only digits get through
        QTest::mouseClick(d.control(1008), Qt::LeftButton);
        static_cast<QPushButton*>(d.control(1))->click();
    });
    const Dialog d = open_dialog(scale_template());
    set_control_state(d, 1003, true);
    EXPECT_TRUE(control_state(d, 1003));
    set_control_state(d, 1004, true);  // the program switching on clears the group too
    EXPECT_FALSE(control_state(d, 1003));
    set_control_text(d, 1016, "   100");  // the program may set any text
    EXPECT_EQ(control_text(d, 1016), "   100");
    enable_control(d, 1008, true);
    set_control_text(d, 1008, "ｻｰﾁｱﾄﾞﾚｽを無視");
    EXPECT_EQ(run_dialog(d), 1);
    EXPECT_TRUE(control_state(d, 1002));
    EXPECT_FALSE(control_state(d, 1003));
    EXPECT_FALSE(control_state(d, 1004));
    EXPECT_TRUE(control_state(d, 1008));
    EXPECT_EQ(control_text(d, 1016), "150");
    EXPECT_EQ(control_text(d, 1008), "ｻｰﾁｱﾄﾞﾚｽを無視");
    close_dialog(d);
}

TEST_F(QtDialogTest, DisabledControlsIgnoreClicks) {
    qt::set_dialog_hook([](QDialog& dialog) {
        auto& d = static_cast<qt::TemplateDialog&>(dialog);
        QTest::mouseClick(d.control(1008), Qt::LeftButton);
        static_cast<QPushButton*>(d.control(1))->click();
    });
    const Dialog d = open_dialog(scale_template());
    EXPECT_EQ(run_dialog(d), 1);
    EXPECT_FALSE(control_state(d, 1008));
    close_dialog(d);
}

// Keys typed into the dialog's window, which gives each to the control with the focus: Tab stops
// at the radio group's checked button; the arrow keys move the check round the group, past a
// disabled button; Enter on a radio button presses the default push button.
TEST_F(QtDialogTest, ArrowKeysMoveTheCheckRoundItsGroupPastDisabledButtons) {
    QStringList focus;
    qt::set_dialog_hook([&focus](QDialog& dialog) {
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up,
                                  Qt::Key_Left, Qt::Key_Down}) {
            QTest::keyClick(dialog.windowHandle(), key);
            auto* button = qobject_cast<QAbstractButton*>(dialog.focusWidget());
            focus.append(button != nullptr ? button->text() : QStringLiteral("?"));
        }
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    });
    const Dialog d = open_dialog(scale_template());
    set_control_state(d, 1003, true);
    enable_control(d, 1002, false);
    EXPECT_EQ(run_dialog(d), 1);
    EXPECT_EQ(focus, (QStringList{"Cancel", "100%", "50%", "100%", "50%", "100%", "50%"}));
    EXPECT_FALSE(control_state(d, 1002));
    EXPECT_FALSE(control_state(d, 1003));
    EXPECT_TRUE(control_state(d, 1004));
    close_dialog(d);
}

// Runs in a fresh folder and goes back afterwards.
class QtFolderTest : public QtDialogTest {
  protected:
    void SetUp() override {
        QtDialogTest::SetUp();
        start_ = QDir::currentPath();
        ASSERT_TRUE(QDir(scratch_.path()).mkpath(QStringLiteral("data")));
        std::ofstream((scratch_.path() + "/data/plot.vkm").toStdString()) << "0 0 1 3\n";
        QDir::setCurrent(scratch_.path());
    }
    void TearDown() override {
        QDir::setCurrent(start_);
        QtDialogTest::TearDown();
    }
    OpenFileRequest request(std::uint32_t flags) const {
        OpenFileRequest r;
        const char filter[] = "VORA-KX ﾒﾀﾌｧｲﾙ(*.vkm)\0*.vkm\0All Files (*.*)\0*.*\0";
        r.filter.assign(filter, sizeof filter);
        r.file_name = "*.vkm";
        r.title = "VORA-KX ﾒﾀﾌｧｲﾙの指定";
        r.default_extension = "vkm";
        r.flags = flags;
        return r;
    }
    QTemporaryDir scratch_;
    QString start_;
};

TEST_F(QtFolderTest, ChoosingAFileMakesItsFolderCurrent) {
    QString title;
    QStringList filters;
    qt::set_dialog_hook([&](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        title = files.windowTitle();
        filters = files.nameFilters();
        files.setDirectory(scratch_.path() + "/data");
        files.selectFile(QStringLiteral("plot"));  // typed without its extension
        dialog.accept();
    });
    const auto chosen = get_open_file_name(request(0x1814));
    ASSERT_TRUE(chosen);
    const QString data = QDir(scratch_.path() + "/data").canonicalPath();
    EXPECT_EQ(QDir(QString::fromStdString(*chosen)).canonicalPath(), data + "/plot.vkm");
    EXPECT_EQ(QDir::current().canonicalPath(), data);
    EXPECT_EQ(title, QStringLiteral("VORA-KX ﾒﾀﾌｧｲﾙの指定"));
    EXPECT_EQ(filters, (QStringList{"VORA-KX ﾒﾀﾌｧｲﾙ(*.vkm) (*.vkm)", "All Files (*.*) (*)"}));
}

TEST_F(QtFolderTest, TheNameBoxStartsWithTheCallersText) {
    for (const char* start : {"*.vkm", "plot.vkm"}) {
        QString shown = QStringLiteral("?");
        qt::set_dialog_hook([&](QDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            shown = name->text();
            dialog.reject();
        });
        OpenFileRequest r = request(0x1814);
        r.file_name = start;
        EXPECT_EQ(get_open_file_name(r), std::nullopt);
        EXPECT_EQ(shown, QString::fromUtf8(start));
    }
}

TEST_F(QtFolderTest, CancelOrNoChangeDirKeepsTheFolder) {
    const QString here = QDir::current().canonicalPath();
    qt::set_dialog_hook([](QDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(get_open_file_name(request(0x1814)), std::nullopt);
    qt::set_dialog_hook([&](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        files.setDirectory(scratch_.path() + "/data");
        files.selectFile(QStringLiteral("plot.vkm"));
        dialog.accept();
    });
    EXPECT_TRUE(get_open_file_name(request(0x1814 | OPEN_NO_CHANGE_DIR)));
    EXPECT_EQ(QDir::current().canonicalPath(), here);
}

TEST_F(QtFolderTest, PrintedPagesReachThePrinter) {
    const QString pdf = scratch_.path() + "/out.pdf";
    qt::set_dialog_hook([&](QDialog& dialog) {
        auto& print = static_cast<QPrintDialog&>(dialog);
        print.printer()->setOutputFormat(QPrinter::PdfFormat);
        print.printer()->setOutputFileName(pdf);
        print.printer()->setCopyCount(2);
        dialog.done(QDialog::Accepted);  // as confirmed, with the printer set up above
    });
    PrintDialogRecord record;
    record.flags = PRINT_RETURN_DC | PRINT_NO_SELECTION;
    ASSERT_TRUE(print_dialog(record));
    EXPECT_EQ(record.copies, 2);
    ASSERT_FALSE(is_none(record.dc));
    const int horz_res = device_caps(record.dc, DeviceCap::horz_res);
    const int horz_size = device_caps(record.dc, DeviceCap::horz_size);
    EXPECT_GT(horz_size, 100);
    EXPECT_GT(horz_res, horz_size * 10);  // a high-resolution page: more than 10 pixels a mm
    const Pen pen = create_pen(PenStyle::dash, 3, Rgb{255, 0, 0});
    EXPECT_GT(start_doc(record.dc, "VORA-KX.95 Document"), 0);
    for (int page = 0; page < 2; ++page) {
        EXPECT_GT(start_page(record.dc), 0);
        select_pen(record.dc, pen);
        move_to(record.dc, 94, 6875);
        line_to(record.dc, 2455, 5693);
        EXPECT_GT(end_page(record.dc), 0);
    }
    EXPECT_GT(end_doc(record.dc), 0);
    delete_dc(record.dc);
    delete_pen(pen);
    release_device_handle(record.device_mode);
    release_device_handle(record.device_names);
    EXPECT_TRUE(is_none(record.device_mode));
    std::ifstream file(pdf.toStdString(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_NE(bytes.find("/Count 2"), std::string::npos);  // two pages
}

TEST_F(QtDialogTest, CancelledPrintDialogChangesNothing) {
    qt::set_dialog_hook([](QDialog& dialog) { dialog.reject(); });
    PrintDialogRecord record;
    record.flags = PRINT_RETURN_DC;
    record.copies = 3;
    const PrintDialogRecord before = record;
    EXPECT_FALSE(print_dialog(record));
    EXPECT_EQ(record, before);
}

TEST_F(QtDialogTest, ColourDialogShowsAndKeepsTheCustomColours) {
    CustomColours table{};
    for (int i = 0; i < 15; ++i) table[static_cast<std::size_t>(i)] = WHITE;
    table[15] = Rgb{1, 2, 3};
    QColor shown_last;
    qt::set_dialog_hook([&](QDialog& dialog) {
        shown_last = QColorDialog::customColor(15);
        QColorDialog::setCustomColor(15, QColor(9, 8, 7));  // the user edits the sixteenth
        dialog.reject();
    });
    ColourDialogRecord record{no_window, Rgb{0, 0, 255}, &table, 0};
    EXPECT_FALSE(choose_colour_dialog(record));
    EXPECT_EQ(shown_last, QColor(1, 2, 3));
    EXPECT_EQ(table[15], (Rgb{9, 8, 7}));
    EXPECT_EQ(table[0], WHITE);
    EXPECT_EQ(record.result, (Rgb{0, 0, 255}));
}

TEST_F(QtDialogTest, MetafileOnTheClipboard) {
    const auto recording =
        create_enh_metafile(std::nullopt, {0, 0, 1016, 1016}, std::string("VORA-KX\0\0\0", 10))
            .recording;
    ASSERT_TRUE(recording);
    set_map_mode(*recording, MapMode::text);
    const EnhMetafile picture = close_enh_metafile(*recording).metafile;
    ASSERT_TRUE(open_clipboard(frame_window()));
    EXPECT_FALSE(open_clipboard(frame_window()));  // open already
    empty_clipboard();
    EXPECT_TRUE(set_clipboard_enh_metafile(picture));
    close_clipboard();
    const QByteArray bytes = QGuiApplication::clipboard()->mimeData()->data("image/emf");
    ASSERT_GE(bytes.size(), 108);
    EXPECT_EQ(bytes.mid(40, 4), QByteArray(" EMF"));
    EXPECT_FALSE(set_clipboard_enh_metafile(picture));  // the clipboard owns it now
}

// Puts a recording of `lines` on the clipboard: each line is (pen colour, from, to) in a picture
// of the given frame (hundredths of a millimetre; 50.8 make a pixel).
struct ColouredLine {
    Rgb colour;
    QPoint from;
    QPoint to;
};
void copy_lines(const EmfFrame& frame, const std::vector<ColouredLine>& lines) {
    const auto recording = create_enh_metafile(std::nullopt, frame, "").recording;
    ASSERT_TRUE(recording);
    std::vector<Pen> pens;
    for (const ColouredLine& line : lines) {
        pens.push_back(create_pen(PenStyle::solid, 1, line.colour));
        select_pen(*recording, pens.back());
        move_to(*recording, line.from.x(), line.from.y());
        line_to(*recording, line.to.x(), line.to.y());
    }
    const EnhMetafile picture = close_enh_metafile(*recording).metafile;
    ASSERT_TRUE(open_clipboard(frame_window()));
    empty_clipboard();
    EXPECT_TRUE(set_clipboard_enh_metafile(picture));
    close_clipboard();
    for (const Pen pen : pens) delete_pen(pen);
}

QImage clipboard_png() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(data != nullptr && data->hasFormat(QStringLiteral("image/png")));
    QImage picture;
    if (data != nullptr) picture.loadFromData(data->data(QStringLiteral("image/png")), "PNG");
    return picture.convertToFormat(QImage::Format_RGB32);
}

// The PNG beside the metafile, asked for after the copy: every pixel of a picture of four lines,
// each pixel of a line the one nearest to it at each step along its longer axis, both ends
// included, on white.
TEST_F(QtDialogTest, ClipboardPngHoldsThePixelsOfTheLines) {
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, magenta{255, 0, 255};
    // 10160 x 5080 hundredths of a millimetre are 200 x 100 pixels.
    copy_lines({0, 0, 10160, 5080}, {{red, {10, 10}, {60, 10}},
                                     {green, {5, 90}, {5, 20}},
                                     {blue, {100, 10}, {180, 90}},
                                     {magenta, {20, 95}, {190, 41}}});
    QImage expected(200, 100, QImage::Format_RGB32);
    expected.fill(Qt::white);
    for (int x = 10; x <= 60; ++x) expected.setPixel(x, 10, qRgb(255, 0, 0));
    for (int y = 20; y <= 90; ++y) expected.setPixel(5, y, qRgb(0, 255, 0));
    for (int k = 0; k <= 80; ++k) expected.setPixel(100 + k, 10 + k, qRgb(0, 0, 255));
    // 54 down over 170 across: k x 54 / 170 is never a half, so the nearest row is plain.
    for (int k = 0; k <= 170; ++k) {
        const int y = 95 - static_cast<int>(std::lround(k * 54.0 / 170.0));
        expected.setPixel(20 + k, y, qRgb(255, 0, 255));
    }
    const QImage picture = clipboard_png();
    ASSERT_EQ(picture.size(), expected.size());
    int differing = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (picture.pixel(x, y) != expected.pixel(x, y)) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}

// A picture wider than 4096 pixels is rendered scaled down to that width.
TEST_F(QtDialogTest, ClipboardPngOfALargePictureIsScaledDown) {
    // 416154 hundredths of a millimetre are 8192.0 pixels: the scale is one half.
    copy_lines({0, 0, 416154, 10160}, {{Rgb{255, 0, 0}, {0, 100}, {8000, 100}}});
    const QImage picture = clipboard_png();
    EXPECT_EQ(picture.size(), QSize(4096, 100));
    EXPECT_EQ(picture.pixel(0, 50), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(4000, 50), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(4001, 50), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(2000, 49), qRgb(255, 255, 255));
}

// The PNG is packed: unpacked, each row of a PNG of these pixels holds a filter byte and three
// bytes a pixel; a plot of a few lines on white packs to a small part of that.
TEST_F(QtDialogTest, ClipboardPngIsPackedWellUnderItsRawSize) {
    struct Case {
        const char* name;
        EmfFrame frame;  // 50.8 hundredths of a millimetre make a pixel
        QSize pixels;
    };
    const Case cases[] = {
        {"a small plot", {0, 0, 11176, 8636}, {220, 170}},
        {"an A3 sheet at the plot window's size", {0, 0, 111760, 81280}, {2200, 1600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int w = c.pixels.width();
        const int h = c.pixels.height();
        copy_lines(c.frame, {{Rgb{255, 0, 0}, {0, 0}, {w - 1, h - 1}},
                             {Rgb{0, 0, 255}, {0, h / 2}, {w - 1, h / 2}},
                             {Rgb{0, 0, 0}, {w / 3, 0}, {w / 3, h - 1}}});
        const QByteArray png =
            QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/png"));
        QImage picture;
        ASSERT_TRUE(picture.loadFromData(png, "PNG"));
        EXPECT_EQ(picture.size(), c.pixels);
        const qsizetype raw = static_cast<qsizetype>(h) * (1 + 3 * static_cast<qsizetype>(w));
        EXPECT_LT(png.size(), raw / 20) << png.size() << " bytes of " << raw << " raw";
    }
}

TEST_F(QtFolderTest, MetafileFileIsWrittenOnClose) {
    const RecordingStart missing = create_enh_metafile(std::string("no/such/folder/x.emf"), {}, "");
    EXPECT_FALSE(missing.recording);
    EXPECT_EQ(missing.failure, "No such file or directory");
    const auto recording =
        create_enh_metafile(std::string("survey.emf"), {0, 0, 1016, 1016}, "").recording;
    ASSERT_TRUE(recording);
    const ClosedRecording closed = close_enh_metafile(*recording);
    EXPECT_EQ(closed.failure, "");
    delete_enh_metafile(closed.metafile);
    std::ifstream file("survey.emf", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    ASSERT_GE(bytes.size(), 108u);
    EXPECT_EQ(bytes.substr(40, 4), " EMF");
}

}  // namespace
