// The frame that a dialog template names, on the Qt layer: the title bar's buttons, and the
// border that a modal frame without a caption draws itself.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/dialog.h"
#include "platform/qt/qt_layer.h"
#include "platform/qt/template_dialog.h"

namespace {

using namespace platform;
namespace qt = platform::qt;

DialogTemplate framed_template(const char* caption, bool close_box, bool modal_frame) {
    DialogTemplate t;
    t.number = 102;
    t.caption = caption;
    t.close_box = close_box;
    t.modal_frame = modal_frame;
    t.width = 100;
    t.height = 50;
    t.font_name = "ＭＳ Ｐゴシック";
    t.controls = {{1, ControlKind::default_push_button, 40, 20, 50, 14, "OK", STYLE_TAB_STOP}};
    return t;
}

// How many pixels of the picture's outermost ring differ from its face a few pixels inside.
int ring_unlike_face(const QImage& picture) {
    const QRgb face = picture.pixel(6, 6);
    int unlike = 0;
    for (int x = 0; x < picture.width(); ++x) {
        unlike += picture.pixel(x, 0) != face ? 1 : 0;
        unlike += picture.pixel(x, picture.height() - 1) != face ? 1 : 0;
    }
    for (int y = 1; y + 1 < picture.height(); ++y) {
        unlike += picture.pixel(0, y) != face ? 1 : 0;
        unlike += picture.pixel(picture.width() - 1, y) != face ? 1 : 0;
    }
    return unlike;
}

TEST(QtDialogFrame, TitleBarHoldsTheCloseBoxAloneAndACaptionlessModalFrameABorder) {
    qt::install_font_substitutes();
    const struct {
        const char* caption;
        bool close_box;
        bool modal_frame;
        bool title_bar;
        bool border;  // drawn by the dialog itself
    } cases[] = {
        {"ｻｰﾁｱﾄﾞﾚｽの変更", true, true, true, false},
        {"", false, true, false, true},
        {"", false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + (c.modal_frame ? " modal frame" : " plain"));
        qt::TemplateDialog dialog(framed_template(c.caption, c.close_box, c.modal_frame), nullptr);
        const Qt::WindowFlags flags = dialog.windowFlags();
        EXPECT_EQ(dialog.windowType(), Qt::Dialog);
        EXPECT_EQ(flags.testFlag(Qt::FramelessWindowHint), !c.title_bar);
        EXPECT_EQ(flags.testFlag(Qt::WindowTitleHint), c.title_bar);
        EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), c.close_box);
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        const QImage picture = dialog.grab().toImage();
        const int ring = 2 * picture.width() + 2 * (picture.height() - 2);
        EXPECT_EQ(ring_unlike_face(picture), c.border ? ring : 0);
    }
}

}  // namespace
