// The frame around a dialog, as its template names it.
#pragma once

#include "platform/dialog.h"

class QDialog;

namespace platform::qt {

// Gives a dialog, once its controls exist and before it first shows, the frame its template
// names: a title bar with the caption, and a close box where the template has one; no title bar
// where the template has no caption. The title bar asks for no minimise or maximise button: the
// window managers that follow a dialog's Motif hints (metacity and the rest of the GNOME family)
// show neither, while openbox, by its own rule, keeps minimise on every dialog. A modal frame
// without a caption is a border that the dialog draws itself, so that it stands out from the
// window behind it.
void give_dialog_frame(QDialog& dialog, const DialogTemplate& dialog_template);

}  // namespace platform::qt
