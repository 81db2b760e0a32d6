// The clipboard, opened by an owner window around each change.
#pragma once

#include "platform/types.h"

namespace platform {

// False if the clipboard cannot be opened (for instance another program holds it).
bool open_clipboard(Window owner);
void empty_clipboard();

// Puts a finished enhanced metafile on the clipboard, which then owns it.
bool set_clipboard_enh_metafile(EnhMetafile metafile);

void close_clipboard();

}  // namespace platform
