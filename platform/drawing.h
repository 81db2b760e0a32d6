// Pens and drawing surfaces. A surface is either an enhanced-metafile recording
// (platform/enh_metafile.h) or a printer page (platform/printer.h); both take the same pen,
// move and line calls, in the surface's own integer coordinates.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

enum class PenStyle : std::uint8_t { solid, dash, dot, dash_dot, dash_dot_dot };

// A pen of the given style, width in device pixels (0 counts as 1) and colour. Pens live until
// delete_pen.
Pen create_pen(PenStyle style, int width, Rgb colour);
void delete_pen(Pen pen);

// Later lines on the surface use this pen.
void select_pen(Surface surface, Pen pen);

// Moves the current position; line_to draws from it with the selected pen and leaves the current
// position at its end.
void move_to(Surface surface, int x, int y);
void line_to(Surface surface, int x, int y);

}  // namespace platform
