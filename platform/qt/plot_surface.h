// The plot window's drawing surface: a fixed-size picture on a black background that takes
// graphics (move-to, line-to in a graphics colour) and text (lines written at a row and column
// in a fixed-pitch cell grid).
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QStringList>
#include <QWidget>

#include "platform/qt/plot_text.h"

namespace platform::qt {

class PlotSurface : public QWidget {
  public:
    PlotSurface(QSize size, QWidget* parent = nullptr);

    void clear();
    void set_graphics_colour(QColor colour) { graphics_colour_ = colour.rgb(); }
    void set_text_colour(QColor colour) { text_colour_ = colour; }
    void move_to(QPoint point) { position_ = point; }
    void line_to(QPoint point);
    void set_text_position(int row, int column);
    void write_line(const QString& text);

    // Shows the picture scaled down to the space it is given (true) or at its own size.
    void set_fit_to_window(bool fit);
    bool fit_to_window() const { return fit_; }

    const QImage& image() const { return image_; }
    // The text shown, row by row, since the last clear: a line written again at the same place
    // replaces the earlier one.
    QStringList text_lines() const { return text_.lines(); }
    QSize cell_size() const { return {cell_width_, cell_height_}; }

    QSize sizeHint() const override { return image_.size(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // Asks once for a repaint of the whole surface: asking per line costs more than the line.
    void schedule_repaint();

    QImage image_;
    bool repaint_pending_ = false;  // asked for since the last paint
    QRgb graphics_colour_ = qRgb(255, 255, 255);
    QColor text_colour_{Qt::white};
    QPoint position_;
    int row_ = 1;
    int column_ = 1;
    QFont font_;
    int cell_width_ = 8;
    int cell_height_ = 16;
    int ascent_ = 12;
    bool fit_ = false;
    PlotText text_;
};

}  // namespace platform::qt
