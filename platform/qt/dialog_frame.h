// The frame around a dialog, as its template names it.
#pragma once

#include "platform/dialog.h"

class QDialog;

namespace platform::qt {

// Gives a dialog, once its controls exist and before it first shows, the frame its template
// names: a title bar with the caption, and a close box where the template has one; no title bar
// where the template has no caption. A modal frame is fixed: the window manager offers nothing
// to minimise, maximise or size it with, and without a caption the dialog draws a border of its
// own, so that it stands out from the window behind it.
void give_dialog_frame(QDialog& dialog, const DialogTemplate& dialog_template);

}  // namespace platform::qt
