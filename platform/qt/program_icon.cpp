/*
 * Turns the program's icon picture into Qt icons: set_program_icon keeps the picture in the
 * layer's shared state, and program_qicon draws it with draw_icon at six sizes, line by line over
 * its background.
 */
#include "platform/qt/program_icon.h"

#include <QPainter>

#include "platform/qt/layer_state.h"

namespace platform::qt {

QPixmap draw_icon(const IconPicture& picture, int side) {
    QPixmap pixmap(side, side);
    const auto colour = [](Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); };
    pixmap.fill(colour(picture.background));
    QPainter painter(&pixmap);
    // Antialiasing only when each grid cell spans more than one pixel; at or below the grid size
    // lines stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, side > ICON_GRID);
    // Grid cell (x, y) covers pixels from x * side / ICON_GRID: lines run through cell centres.
    const double cell = static_cast<double>(side) / ICON_GRID;
    painter.scale(cell, cell);
    // The half-cell shift puts grid point (x, y) at its cell's centre.
    painter.translate(0.5, 0.5);
    for (const IconLine& line : picture.lines) {
        QPen pen(colour(line.colour));
        pen.setWidthF(line.width);
        // Square caps reach half the pen width past each end, so end cells are covered too.
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(line.x0, line.y0), QPointF(line.x1, line.y1));
    }
    return pixmap;
}

void set_program_icon(const IconPicture& icon) {
    layer().program_icon = icon;
}

QIcon program_qicon() {
    const std::optional<IconPicture>& picture = layer().program_icon;
    // With no picture set, the icon is empty.
    if (!picture) return {};
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128}) icon.addPixmap(draw_icon(*picture, side));
    return icon;
}

}  // namespace platform::qt
