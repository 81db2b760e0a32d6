// The program's icon drawn from its picture (platform/icon.h) at the sizes windows ask for.
#pragma once

#include <QIcon>
#include <QPixmap>

#include "platform/icon.h"

namespace platform::qt {

// The picture drawn into a square pixmap of `side` pixels.
QPixmap draw_icon(const IconPicture& picture, int side);

// The program's icon, or a null icon when the program gave none.
QIcon program_qicon();

}  // namespace platform::qt
