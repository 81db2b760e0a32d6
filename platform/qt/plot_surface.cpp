// The plot window's drawing surface.
#include "platform/qt/plot_surface.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <climits>

#include "platform/qt/line_raster.h"

namespace platform::qt {

namespace {

// A fixed-pitch font that holds Japanese, so that half-width kana take one cell and the other
// Japanese characters two.
QFont cell_font() {
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(14);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

int cell_width_of(const QFont& font) {
    return std::max(1, QFontMetrics(font).horizontalAdvance(QLatin1Char('0')));
}

int cell_height_of(const QFont& font) {
    return std::max(1, QFontMetrics(font).height());
}

// The cells of a character in the cell font: its advance in cell widths, rounded.
PlotText::CellCount cell_counter(const QFont& font, int cell) {
    return [metrics = QFontMetrics(font), cell](char32_t character) {
        const int advance = metrics.horizontalAdvance(QString::fromUcs4(&character, 1));
        return std::max(1, (advance + cell / 2) / cell);
    };
}

}  // namespace

PlotSurface::PlotSurface(QSize size, QWidget* parent)
    : QWidget(parent),
      image_(size, QImage::Format_RGB32),
      font_(cell_font()),
      cell_width_(cell_width_of(font_)),
      cell_height_(cell_height_of(font_)),
      ascent_(QFontMetrics(font_).ascent()),
      text_((size.height() + cell_height_ - 1) / cell_height_,
            (size.width() + cell_width_ - 1) / cell_width_, cell_counter(font_, cell_width_)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(size);
    clear();
}

void PlotSurface::schedule_repaint() {
    if (repaint_pending_) return;
    repaint_pending_ = true;
    update();
}

void PlotSurface::clear() {
    image_.fill(Qt::black);
    row_ = 1;
    column_ = 1;
    text_.clear();
    schedule_repaint();
}

void PlotSurface::line_to(QPoint point) {
    // Straight into the picture's pixels: a painter, or even a drawing call, per line would cost
    // many times what the line does.
    draw_line(image_, position_, point, graphics_colour_);
    position_ = point;
    schedule_repaint();
}

void PlotSurface::set_text_position(int row, int column) {
    row_ = row;
    column_ = column;
}

void PlotSurface::write_line(const QString& text) {
    QPainter p(&image_);
    p.setFont(font_);
    const QFontMetrics metrics(font_);
    // In 64 bits, and kept near the picture: a far position draws nothing and cannot overflow.
    const auto near = [](long long value, int limit) {
        return static_cast<int>(
            std::clamp(value, -static_cast<long long>(INT_MAX / 4), static_cast<long long>(limit)));
    };
    const int x = near((static_cast<long long>(column_) - 1) * cell_width_, image_.width());
    const int y = near((static_cast<long long>(row_) - 1) * cell_height_, image_.height());
    // Text is written opaque on the background, so that a status line covers what lies under it.
    p.fillRect(QRect(x, y, metrics.horizontalAdvance(text), cell_height_), Qt::black);
    p.setPen(text_colour_);
    p.drawText(QPoint(x, y + ascent_), text);
    text_.write(row_, column_, text);
    if (row_ < INT_MAX) ++row_;
    column_ = 1;
    schedule_repaint();
}

void PlotSurface::set_fit_to_window(bool fit) {
    fit_ = fit;
    if (fit) {
        setMinimumSize(1, 1);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(image_.size());
    }
    update();
}

void PlotSurface::showEvent(QShowEvent* /*event*/) {
    // A hidden widget ignores repaint requests; it is painted whole when it shows again.
    repaint_pending_ = false;
}

void PlotSurface::paintEvent(QPaintEvent* /*event*/) {
    repaint_pending_ = false;
    QPainter painter(this);
    if (!fit_) {
        painter.drawImage(0, 0, image_);
        return;
    }
    painter.fillRect(rect(), Qt::black);
    const QImage scaled = image_.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(0, 0, scaled);
}

}  // namespace platform::qt
