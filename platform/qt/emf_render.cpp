#include "platform/qt/emf_render.h"

#include <QBuffer>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/emf_player.h"
#include "platform/qt/surfaces.h"

namespace platform::qt {

namespace {

// A frame length (hundredths of a millimetre) in reference-device pixels.
double frame_to_pixels(std::int32_t length, std::int32_t device_pixels,
                       std::int32_t device_micrometres) {
    if (device_pixels <= 0 || device_micrometres <= 0) return 0.0;
    return static_cast<double>(length) * 10.0 * device_pixels / device_micrometres;
}

}  // namespace

QStringList emf_mime_types() {
    return {QStringLiteral("image/emf"), QStringLiteral("image/x-emf"),
            QStringLiteral("application/x-openoffice-emf;windows_formatname=\"Image EMF\"")};
}

QImage render_emf(std::span<const std::uint8_t> stream) {
    const std::optional<EmfHeaderFacts> header = read_emf_header(stream);
    if (!header) return {};
    const double width = frame_to_pixels(header->frame.right - header->frame.left, header->device_x,
                                         header->device_micrometres_x);
    const double height = frame_to_pixels(header->frame.bottom - header->frame.top,
                                          header->device_y, header->device_micrometres_y);
    const double longest = std::max(width, height);
    const double scale = longest > RENDER_MAX_SIDE ? RENDER_MAX_SIDE / longest : 1.0;
    const int image_width = std::max(1, static_cast<int>(std::ceil(width * scale)));
    const int image_height = std::max(1, static_cast<int>(std::ceil(height * scale)));

    QImage image(image_width, image_height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Physical size of a pixel: the reference device's, divided by the scale.
    if (header->device_micrometres_x > 0) {
        image.setDotsPerMeterX(static_cast<int>(
            std::lround(1e6 * header->device_x / header->device_micrometres_x * scale)));
    }
    if (header->device_micrometres_y > 0) {
        image.setDotsPerMeterY(static_cast<int>(
            std::lround(1e6 * header->device_y / header->device_micrometres_y * scale)));
    }

    QPainter painter(&image);
    painter.scale(scale, scale);
    QPen pen(Qt::black);
    QPointF position;
    play_emf(stream, {
                         .select_pen =
                             [&](const PenSpec& spec) {
                                 pen = to_qpen(spec);
                                 pen.setCosmetic(true);
                             },
                         .move_to =
                             [&](std::int32_t x, std::int32_t y) {
                                 position = {x * 1.0, y * 1.0};
                             },
                         .line_to =
                             [&](std::int32_t x, std::int32_t y) {
                                 const QPointF to(x, y);
                                 painter.setPen(pen);
                                 painter.drawLine(position, to);
                                 position = to;
                             },
                     });
    painter.end();
    return image;
}

QByteArray render_emf_png(std::span<const std::uint8_t> stream) {
    const QImage image = render_emf(stream);
    QByteArray png;
    if (image.isNull()) return png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

}  // namespace platform::qt
