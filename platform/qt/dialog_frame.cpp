// The frame around a dialog, as its template names it.
#include "platform/qt/dialog_frame.h"

#include <QDialog>
#include <QPainter>
#include <QWidget>

namespace platform::qt {

namespace {

Qt::WindowFlags window_flags(const DialogTemplate& dialog_template) {
    if (dialog_template.caption.empty()) return Qt::Dialog | Qt::FramelessWindowHint;
    // Only the buttons named here: a customised title bar has no minimise or maximise button.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (dialog_template.close_box) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}

// A modal frame's border for a dialog without a title bar, drawn over the dialog's edge (where
// a template puts no control): a dark outer line and a raised edge inside it.
class ModalBorder : public QWidget {
  public:
    explicit ModalBorder(QDialog& dialog) : QWidget(&dialog) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(dialog.rect());
        raise();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect outer = rect().adjusted(0, 0, -1, -1);
        painter.setPen(palette().color(QPalette::Shadow));
        painter.drawRect(outer);
        const QRect inner = outer.adjusted(1, 1, -1, -1);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(inner.topLeft(), inner.topRight());
        painter.drawLine(inner.topLeft(), inner.bottomLeft());
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(inner.bottomLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomRight());
    }
};

}  // namespace

void give_dialog_frame(QDialog& dialog, const DialogTemplate& dialog_template) {
    dialog.setWindowFlags(window_flags(dialog_template));
    if (dialog_template.modal_frame && dialog_template.caption.empty()) new ModalBorder(dialog);
}

}  // namespace platform::qt
