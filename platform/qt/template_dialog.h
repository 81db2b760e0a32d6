// A modal dialog built from a template held as data.
#pragma once

#include <QDialog>
#include <QFont>
#include <map>
#include <vector>

#include "platform/dialog.h"

class QButtonGroup;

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

  private:
    QWidget* make_control(const ControlTemplate& control, std::size_t index);
    QRect to_pixels(int x, int y, int width, int height) const;

    DialogTemplate template_;
    QSize base_units_;
    std::vector<QWidget*> widgets_;                // one per template control
    std::map<std::size_t, QButtonGroup*> groups_;  // by the index of a group's first radio
};

// Deletes every dialog still open (before the frame that owns them goes).
void close_all_dialogs();

// The base units of a dialog font, as the conversion of dialog units takes them.
QSize dialog_base_units(const QFont& font);

}  // namespace platform::qt
