// The text of the plot surface, cell by cell.
#include "platform/qt/plot_text.h"

#include <algorithm>

namespace platform::qt {

namespace {

constexpr char32_t EMPTY = 0;               // never written: a blank
constexpr char32_t CONTINUED = 0xFFFFFFFF;  // the second cell of a wide character

}  // namespace

PlotText::PlotText(int rows, int columns, CellCount cells_of)
    : rows_(std::max(rows, 0)),
      columns_(std::max(columns, 0)),
      cells_of_(std::move(cells_of)),
      cells_(static_cast<std::size_t>(rows_)) {}

void PlotText::clear() {
    for (std::vector<char32_t>& row : cells_) row.clear();
}

void PlotText::put(std::vector<char32_t>& cells, int first, int width, char32_t character) {
    // Only the cells inside the grid: a character cut by an edge keeps its visible part, shown
    // as blanks, as a half-covered wide character is.
    const int begin = std::max(first, 0);
    const int end = std::min(first + width, columns_);
    if (begin >= end) return;
    if (cells.size() < static_cast<std::size_t>(end)) cells.resize(static_cast<std::size_t>(end));
    // The halves of wide characters that this one cuts become blanks.
    if (cells[static_cast<std::size_t>(begin)] == CONTINUED && begin > 0) {
        cells[static_cast<std::size_t>(begin) - 1] = U' ';
    }
    if (static_cast<std::size_t>(end) < cells.size() &&
        cells[static_cast<std::size_t>(end)] == CONTINUED) {
        cells[static_cast<std::size_t>(end)] = U' ';
    }
    for (int cell = begin; cell < end; ++cell) {
        // A character whose first cell lies left of the grid shows only a part: a blank.
        const char32_t shown = cell == first ? character : first < 0 ? U' ' : CONTINUED;
        cells[static_cast<std::size_t>(cell)] = shown;
    }
}

void PlotText::write(int row, int column, const QString& text) {
    if (row < 1 || row > rows_) return;
    std::vector<char32_t>& cells = cells_[static_cast<std::size_t>(row - 1)];
    // In 64 bits: a column far to the right cannot overflow on its way out of the grid.
    long long cell = static_cast<long long>(column) - 1;
    for (const char32_t character : text.toUcs4()) {
        if (cell >= columns_) break;
        const int width = std::max(cells_of_(character), 1);
        if (cell + width > 0) put(cells, static_cast<int>(cell), width, character);
        cell += width;
    }
}

QStringList PlotText::lines() const {
    std::size_t used = cells_.size();
    while (used > 0 && cells_[used - 1].empty()) --used;
    QStringList lines;
    for (std::size_t row = 0; row < used; ++row) {
        std::u32string line;
        for (const char32_t cell : cells_[row]) {
            if (cell == CONTINUED) continue;
            line.push_back(cell == EMPTY ? U' ' : cell);
        }
        lines.append(QString::fromStdU32String(line));
    }
    return lines;
}

}  // namespace platform::qt
