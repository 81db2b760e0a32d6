// Static text of a template dialog.
#include "platform/qt/static_text.h"

#include <QPainter>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace platform::qt {

namespace {

// The pieces of a run without blanks between which a line may break (after a full-width
// character, not before a prolonged sound mark or a sound mark, ...), by Unicode's line breaking.
QStringList breakable_pieces(const QString& word) {
    QStringList pieces;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, word);
    qsizetype start = 0;
    while (breaks.toNextBoundary() != -1) {
        const qsizetype at = breaks.position();
        if (at > start) pieces.append(word.mid(start, at - start));
        start = at;
    }
    if (start < word.size()) pieces.append(word.mid(start));
    return pieces;
}

// Places one piece at x on line, breaking it between characters where it is wider than a line.
void place_piece(QString piece, int box_width, const QFontMetrics& metrics, int& x, int& line,
                 std::vector<PlacedRun>& runs) {
    if (x > 0 && x + metrics.horizontalAdvance(piece) > box_width) {
        ++line;
        x = 0;
    }
    while (piece.size() > 1 && metrics.horizontalAdvance(piece) > box_width - x) {
        qsizetype fit = 1;
        while (fit < piece.size() &&
               metrics.horizontalAdvance(piece.left(fit + 1)) <= box_width - x) {
            ++fit;
        }
        runs.push_back({x, line, piece.left(fit)});
        piece.remove(0, fit);
        ++line;
        x = 0;
    }
    runs.push_back({x, line, piece});
    x += metrics.horizontalAdvance(piece);
}

// The width that a run takes, condensed or not.
int run_width(const PlacedRun& run, const QFontMetrics& metrics) {
    return static_cast<int>(std::ceil(metrics.horizontalAdvance(run.text) * run.width_scale));
}

// Whether the line holds numbers alone, between blanks.
bool is_number_line(const QString& text) {
    bool number = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ')) continue;
        if (!c.isDigit() && !QStringLiteral("+-.*").contains(c)) return false;
        number = true;
    }
    return number;
}

// Lays out a line of numbers on line `line`, whole, condensed to the box where it is wider.
void lay_out_number_line(const QString& text, int box_width, int blank_width,
                         const QFontMetrics& metrics, int line, std::vector<PlacedRun>& runs) {
    const std::size_t first = runs.size();
    int x = 0;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        if (!word.isEmpty()) {
            runs.push_back({x, line, word});
            x += metrics.horizontalAdvance(word);
        }
        x += blank_width;
    }
    const int width = runs.back().x + metrics.horizontalAdvance(runs.back().text);
    if (width <= box_width) return;
    const double scale = static_cast<double>(box_width) / width;
    for (std::size_t i = first; i < runs.size(); ++i) {
        runs[i].x = static_cast<int>(runs[i].x * scale);
        runs[i].width_scale = scale;
    }
}

// Lays out one line of the text (no line break in it) from line `first_line`; returns the number
// of lines it took.
int lay_out_line(const QString& text, int box_width, int blank_width, const QFontMetrics& metrics,
                 int first_line, std::vector<PlacedRun>& runs) {
    if (is_number_line(text)) {
        lay_out_number_line(text, box_width, blank_width, metrics, first_line, runs);
        return 1;
    }
    int line = first_line;
    int x = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        if (text[at] == QLatin1Char(' ')) {
            if (x > 0 && x + blank_width > box_width) {
                ++line;
                x = 0;
            }
            x += blank_width;
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < text.size() && text[end] != QLatin1Char(' ')) ++end;
        for (const QString& piece : breakable_pieces(text.mid(at, end - at))) {
            place_piece(piece, box_width, metrics, x, line, runs);
        }
        at = end;
    }
    return line - first_line + 1;
}

}  // namespace

std::vector<PlacedRun> lay_out_static_text(const QString& text, int box_width, int blank_width,
                                           bool centred, const QFontMetrics& metrics) {
    std::vector<PlacedRun> runs;
    int line = 0;
    for (const QString& part : text.split(QLatin1Char('\n'))) {
        line += lay_out_line(part, std::max(box_width, 1), blank_width, metrics, line, runs);
    }
    if (centred) {
        // Each line's free space, from its last run's end to the right edge, split in two.
        std::vector<int> ends(static_cast<std::size_t>(line), 0);
        for (const PlacedRun& run : runs) {
            int& end = ends[static_cast<std::size_t>(run.line)];
            end = std::max(end, run.x + run_width(run, metrics));
        }
        for (PlacedRun& run : runs)
            run.x += (box_width - ends[static_cast<std::size_t>(run.line)]) / 2;
    }
    return runs;
}

StaticText::StaticText(const QString& text, bool centred, int blank_width, QWidget* parent)
    : QLabel(text, parent), centred_(centred), blank_width_(blank_width) {
    setTextFormat(Qt::PlainText);
}

void StaticText::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QFontMetrics metrics(font());
    for (const PlacedRun& run :
         lay_out_static_text(text(), width(), blank_width_, centred_, metrics)) {
        painter.save();
        painter.translate(run.x, run.line * metrics.height() + metrics.ascent());
        painter.scale(run.width_scale, 1.0);
        painter.drawText(0, 0, run.text);
        painter.restore();
    }
}

}  // namespace platform::qt
