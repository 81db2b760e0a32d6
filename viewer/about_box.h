// The About dialog (dialog 102) and the program's icon that it shows.
#pragma once

#include <string_view>

#include "platform/dialog.h"
#include "platform/icon.h"

namespace viewer {

inline constexpr int ABOUT_ICON = 1000;
inline constexpr std::string_view ABOUT_TITLE_TEXT = "Metafile ﾌﾟﾘﾝﾄ ﾕｰﾃｨﾘﾃｨｰ";
inline constexpr std::string_view ABOUT_VERSION_TEXT = "Version 1.0a";

const platform::DialogTemplate& about_dialog_template();

// The program's icon (also the frame window's): a sheet of plotter paper with a few pen lines.
const platform::IconPicture& program_icon();

// Menu routine: shows dialog 102 until the user closes it.
int about_box(bool);

}  // namespace viewer
