// The frame around a dialog, as its template names it.
#include "platform/qt/dialog_frame.h"

#include <xcb/xcb.h>

#include <QDialog>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>
#include <array>
#include <cstdlib>
#include <cstring>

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

xcb_atom_t intern(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply == nullptr ? xcb_atom_t{XCB_ATOM_NONE} : reply->atom;
    std::free(reply);
    return atom;
}

// Most window managers leave out the minimise and maximise buttons that a dialog's Motif hints
// leave out (Qt sets them from the window flags). Some, openbox among them, keep both on every
// dialog and drop them only for a window of a tool kind: under X the dialog is marked as a
// toolbar first and a dialog second, which keeps its title bar, close box and modality.
void mark_fixed_on_x11(QDialog& dialog) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) return;  // not on an X server: the offscreen platform, say
    const auto window = static_cast<xcb_window_t>(dialog.winId());
    const std::array<xcb_atom_t, 2> types{intern(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                          intern(connection, "_NET_WM_WINDOW_TYPE_DIALOG")};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        intern(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(types.size()), types.data());
    xcb_flush(connection);
}

}  // namespace

void give_dialog_frame(QDialog& dialog, const DialogTemplate& dialog_template) {
    dialog.setWindowFlags(window_flags(dialog_template));
    if (!dialog_template.modal_frame) return;
    if (dialog_template.caption.empty()) new ModalBorder(dialog);
    mark_fixed_on_x11(dialog);
}

}  // namespace platform::qt
