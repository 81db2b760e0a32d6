// Drawing one-pixel lines straight into a 32-bit picture.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>

namespace platform::qt {

// Sets the pixels of the line from `from` to `to`, both ends included, to `colour`, in an image
// of format RGB32 or ARGB32; the parts outside the image are left out. The pixels are those of
// the whole line (for each step along its longer axis, the nearest pixel on the other, halves
// rounded up), whatever part of it is visible, and the work is proportional to the visible part:
// a line of 16-bit coordinates far outside the picture costs no more than a short one.
// Coordinates beyond the 16-bit range are taken as its nearest end.
void draw_line(QImage& image, QPoint from, QPoint to, QRgb colour);

}  // namespace platform::qt
