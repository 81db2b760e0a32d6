// A modal dialog built from a template held as data.
#pragma once

#include <QDialog>
#include <QFont>
#include <vector>

#include "platform/dialog.h"

namespace platform::qt {

class TemplateDialog : public QDialog {
  public:
    TemplateDialog(const DialogTemplate& dialog_template, QWidget* parent);

    QWidget* control(int control_id) const;
    // The dialog font's base units: average character width and character height in pixels.
    QSize base_units() const { return base_units_; }
    const DialogTemplate& dialog_template() const { return template_; }

    void set_text(int control_id, const QString& text);
    QString text(int control_id) const;
    void set_state(int control_id, bool on);
    bool state(int control_id) const;

    // Runs modally; the id of the push button that ended it, or DIALOG_CLOSED.
    int run();

    void reject() override;

  protected:
    // The arrow keys on a radio button move within its group.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* make_control(const ControlTemplate& control, std::size_t index);
    QRect to_pixels(int x, int y, int width, int height) const;

    // A group of radio buttons is one tab stop, at its checked button (at its first while none is
    // checked): Tab brings the focus into the group there. The others take the focus from a
    // click or an arrow key alone.
    void place_group_tab_stop(std::size_t index);
    // Moves the focus from the radio button at `index` to the next enabled one of its group, step
    // 1 forward or -1 back, round from the end to the start, and checks it as a click does.
    void move_in_group(std::size_t index, int step);

    DialogTemplate template_;
    QSize base_units_;
    std::vector<QWidget*> widgets_;  // one per template control
};

// Deletes every dialog still open (before the frame that owns them goes).
void close_all_dialogs();

// The base units of a dialog font, as the conversion of dialog units takes them.
QSize dialog_base_units(const QFont& font);

}  // namespace platform::qt
