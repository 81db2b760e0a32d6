// Export of the page at which the display stopped (or of every page, drawn over each other, when
// page-wise display is off) as an enhanced metafile, to a file or to the clipboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/enh_metafile.h"
#include "viewer/viewer_state.h"

namespace viewer {

// The picture's description: application name, NUL, an empty title, NUL, NUL.
inline constexpr std::string_view EMF_DESCRIPTION{"VORA-KX\0\0\0", 10};

// The picture's frame in hundredths of a millimetre: one display unit is 0.508 mm (50 to the
// inch), and the frame covers the extent plus a 10-unit margin on each side.
platform::EmfFrame emf_frame(const ViewerState& state);

// base_name without its trailing blanks, with ".emf": a file in the current folder.
std::string emf_file_name(std::string_view base_name);

// Records the picture and hands it to the file (to_file) or the clipboard. A file that cannot
// be written is not put in place (an older file of its name stays whole), and a message box
// says so; a clipboard that does not open gets nothing, without a message.
void write_emf(ViewerState& state, bool to_file);

// Menu routines: the file export ("EMF保存(&W)") and the clipboard ("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ転送(&W)").
int save_emf(bool);
int copy_emf(bool);

}  // namespace viewer
