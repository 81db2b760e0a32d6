#include "platform/qt/emf_render.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/emf_player.h"
#include "platform/qt/line_raster.h"
#include "platform/qt/surfaces.h"

namespace platform::qt {

namespace {

// A frame length (hundredths of a millimetre) in reference-device pixels.
double frame_to_pixels(std::int32_t length, std::int32_t device_pixels,
                       std::int32_t device_micrometres) {
    if (device_pixels <= 0 || device_micrometres <= 0) return 0.0;
    return static_cast<double>(length) * 10.0 * device_pixels / device_micrometres;
}

const QString PNG_TYPE = QStringLiteral("image/png");

// Qt's PNG writer counts compression from 0 to 100, not in zlib's levels: it packs at zlib level
// compression * 9 / 91, so 0 to 10 store the pixels unpacked and 11 gives level 1, the fastest
// that packs. A plot is mostly white, so level 1 packs it to a small part of its raw size, at about
// the cost of storing it; the default level packs it tighter but costs a third of a display more.
constexpr int PNG_COMPRESSION_FASTEST_PACKING = 11;

class EmfMimeData : public QMimeData {
  public:
    explicit EmfMimeData(std::vector<std::uint8_t> stream) : stream_(std::move(stream)) {}

    QStringList formats() const override { return emf_mime_types() << PNG_TYPE; }

  protected:
    QVariant retrieveData(const QString& type, QMetaType) const override {
        if (type == PNG_TYPE) {
            if (!png_) png_ = render_emf_png(stream_);
            return *png_;
        }
        if (!emf_mime_types().contains(type)) return {};
        return QByteArray(reinterpret_cast<const char*>(stream_.data()),
                          static_cast<qsizetype>(stream_.size()));
    }

  private:
    std::vector<std::uint8_t> stream_;
    mutable std::optional<QByteArray> png_;
};

}  // namespace

QMimeData* emf_clipboard_data(std::vector<std::uint8_t> stream) {
    return new EmfMimeData(std::move(stream));
}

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

    // Solid one-pixel pens, the export's, are drawn as the screen draws them: straight into the
    // picture's pixels, at a cost that does not grow with a line's length beyond the picture.
    // Other pens go through a painter, made when the first of them comes.
    std::optional<QPainter> painter;
    PenSpec pen;
    QPoint position;
    const auto pixel = [scale](std::int32_t x, std::int32_t y) {
        const auto scaled = [scale](std::int32_t v) {
            return static_cast<int>(std::clamp(std::lround(v * scale), -32768L, 32767L));
        };
        return QPoint(scaled(x), scaled(y));
    };
    const auto line_to = [&](std::int32_t x, std::int32_t y) {
        const QPoint to(x, y);
        if (pen.style == PenStyle::solid && pen.width <= 1) {
            draw_line(image, pixel(position.x(), position.y()), pixel(x, y),
                      qRgb(pen.colour.red, pen.colour.green, pen.colour.blue));
        } else {
            if (!painter) {
                painter.emplace(&image);
                painter->scale(scale, scale);
            }
            QPen wide = to_qpen(pen);
            wide.setCosmetic(true);
            painter->setPen(wide);
            painter->drawLine(position, to);
        }
        position = to;
    };
    play_emf(stream, {
                         .select_pen = [&](const PenSpec& spec) { pen = spec; },
                         .move_to =
                             [&](std::int32_t x, std::int32_t y) {
                                 position = {x, y};
                             },
                         .line_to = line_to,
                     });
    if (painter) painter->end();
    return image;
}

QByteArray render_emf_png(std::span<const std::uint8_t> stream) {
    const QImage image = render_emf(stream);
    QByteArray png;
    if (image.isNull()) return png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    writer.setCompression(PNG_COMPRESSION_FASTEST_PACKING);
    writer.write(image);
    return png;
}

}  // namespace platform::qt
