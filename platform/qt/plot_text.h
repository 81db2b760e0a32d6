// The text of the plot surface as the user sees it: a grid of character cells, each character
// taking the cells that its advance covers. A line written over earlier text replaces it cell by
// cell, as its picture covers the old one; what lies outside the grid is not seen and not kept.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace platform::qt {

class PlotText {
  public:
    // The cells of one character (1 for half-width, 2 for full-width in the surface's font).
    using CellCount = std::function<int(char32_t)>;

    PlotText(int rows, int columns, CellCount cells_of);

    void clear();
    // Writes `text` from the cell at `row` and `column` (both from 1) to the right.
    void write(int row, int column, const QString& text);
    // The rows from the first to the last written one; blanks where nothing was written.
    QStringList lines() const;

  private:
    void put(std::vector<char32_t>& cells, int first, int width, char32_t character);

    int rows_;
    int columns_;
    CellCount cells_of_;
    std::vector<std::vector<char32_t>> cells_;  // per row, up to its last written cell
};

}  // namespace platform::qt
