// Bitmap renderings of a recorded enhanced metafile, for programs that paste pictures only.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QMimeData>
#include <QStringList>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::qt {

// The MIME types under which the clipboard offers the EMF bytes: the common two, and
// LibreOffice's own, which its X11 and Wayland clipboards ask for.
QStringList emf_mime_types();

// The longest side of a rendering, in pixels; larger pictures are scaled down to it.
inline constexpr int RENDER_MAX_SIDE = 4096;

// The picture on white, one pixel per logical unit (50 to the inch, as the frame counts them),
// covering the frame; scaled down when a side would pass RENDER_MAX_SIDE. A null image when the
// stream has no readable header.
QImage render_emf(std::span<const std::uint8_t> stream);

// The rendering as PNG bytes (empty when there is none).
QByteArray render_emf_png(std::span<const std::uint8_t> stream);

// What the clipboard holds for a recorded metafile: its bytes under emf_mime_types(), and beside
// them "image/png", rendered only when a program asks for that type, and then once. Copying
// thus costs no drawing at all until a program that pastes bitmaps only takes the picture.
QMimeData* emf_clipboard_data(std::vector<std::uint8_t> stream);

}  // namespace platform::qt
