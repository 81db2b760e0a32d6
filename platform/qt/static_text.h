// Static text of a template dialog, laid out as the template places it.
//
// Templates line words up in columns with blanks (a heading over the columns of numbers that a
// fixed-column layout writes below it). Two rules keep those columns:
// - a blank is 2 dialog units wide, half an average character, as in the fonts the templates
//   were drawn with, whatever the width of the blank in the font shown;
// - the text wraps as typed on a strip the rectangle's width: a word that would cross the right
//   edge starts the next line, and a blank that would cross it is carried to the start of the next
//   line, so that the words after a run of blanks keep their place rather than the run hanging at
//   the end of the line.
// A line of numbers alone (digits, signs, points and the asterisks of a number too wide for its
// field, between blanks), as a fixed-column layout writes them under a heading, is never broken:
// where it is wider than the rectangle, it is drawn condensed to the rectangle's width, so that
// each number keeps its row and its place under the heading.
#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QString>
#include <vector>

namespace platform::qt {

// A piece of text drawn at a place inside the control: x from its left, line from 0.
struct PlacedRun {
    int x = 0;
    int line = 0;
    QString text;
    double width_scale = 1.0;  // below 1 on a line of numbers condensed to the rectangle
    friend bool operator==(const PlacedRun&, const PlacedRun&) = default;
};

// The runs of `text` in a rectangle `box_width` pixels wide; a blank is `blank_width` pixels.
// Centred text is moved right by half of what each line leaves free.
std::vector<PlacedRun> lay_out_static_text(const QString& text, int box_width, int blank_width,
                                           bool centred, const QFontMetrics& metrics);

// The static text control: a label that draws its text by the rules above.
class StaticText : public QLabel {
  public:
    StaticText(const QString& text, bool centred, int blank_width, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool centred_;
    int blank_width_;
};

}  // namespace platform::qt
