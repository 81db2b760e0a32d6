// The dialog module on Qt.
#include "platform/qt/template_dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <algorithm>
#include <map>
#include <memory>

#include "platform/qt/dialog_frame.h"
#include "platform/qt/frame_window.h"
#include "platform/qt/gui_thread.h"
#include "platform/qt/layer_state.h"
#include "platform/qt/program_icon.h"
#include "platform/qt/static_text.h"

namespace platform::qt {

namespace {

QString from_utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The property that holds the text of a button that shows none (see shows_own_text).
constexpr const char* HIDDEN_TEXT = "template_text";

// A blank of static text, in dialog units (half an average character).
constexpr int BLANK_UNITS = 2;

// The widest box of a radio button or check box that shows no text of its own, in dialog units:
// the indicator with its gap takes about 10 units in the templates' own layout, so
// such a box leaves less than an average character (4 units) beside it. A template draws a box
// that narrow when a text control beside it is its label, and does not mean its own text to show.
constexpr int BARE_BOX_UNITS = 12;

bool shows_own_text(const QAbstractButton& button, int template_width_units) {
    return qobject_cast<const QPushButton*>(&button) != nullptr ||
           template_width_units > BARE_BOX_UNITS;
}

// Sets the text that a button shows: none where its box hides it, otherwise the text whole. A
// radio button's or check box's text stands beside the style's indicator, which is wider here
// than the 10 units the templates leave for it: where the template's box is narrower than the
// indicator and the text need by the dialog font's metrics, the box grows to the right, so that
// the text shows whole. Push buttons centre their text and keep their size.
void show_button_text(QAbstractButton& button, const QString& text, int template_width_units) {
    if (!shows_own_text(button, template_width_units)) {
        button.setProperty(HIDDEN_TEXT, text);
        button.setText(QString());
        return;
    }
    button.setText(text);
    if (qobject_cast<QPushButton*>(&button) != nullptr) return;
    const int needed = button.sizeHint().width();
    if (button.width() < needed) button.resize(needed, button.height());
}

QString button_text(const QAbstractButton& button) {
    const QVariant hidden = button.property(HIDDEN_TEXT);
    return hidden.isValid() ? hidden.toString() : button.text();
}

// The step of an arrow key within a group of radio buttons: back for up and left, on for down and
// right; 0 for any other key.
int arrow_step(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            return -1;
        case Qt::Key_Down:
        case Qt::Key_Right:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

QSize dialog_base_units(const QFont& font) {
    const QFontMetrics metrics(font);
    // The average width of the 52 Latin letters, rounded, as dialog units are defined.
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(letters / 26 + 1) / 2, metrics.height()};
}

TemplateDialog::TemplateDialog(const DialogTemplate& dialog_template, QWidget* parent)
    : QDialog(parent), template_(dialog_template) {
    QFont font(from_utf8(template_.font_name));
    font.setPointSize(template_.font_points > 0 ? template_.font_points : 9);
    setFont(font);
    base_units_ = dialog_base_units(font);

    setWindowTitle(from_utf8(template_.caption));
    setModal(true);
    const QRect frame = to_pixels(template_.x, template_.y, template_.width, template_.height);
    setFixedSize(frame.size());
    if (parent != nullptr) move(parent->mapToGlobal(frame.topLeft()));

    for (std::size_t i = 0; i < template_.controls.size(); ++i) {
        widgets_.push_back(make_control(template_.controls[i], i));
    }
    for (std::size_t i = 0; i < template_.controls.size(); ++i) {
        if (template_.controls[i].kind == ControlKind::radio_button) place_group_tab_stop(i);
    }
    // Group boxes are drawn behind the controls they frame, wherever the template lists them.
    for (std::size_t i = 0; i < template_.controls.size(); ++i) {
        if (template_.controls[i].kind == ControlKind::group_box) widgets_[i]->lower();
    }
    give_dialog_frame(*this, template_);
}

QRect TemplateDialog::to_pixels(int x, int y, int width, int height) const {
    const int left = dialog_units_to_pixels_x(x, base_units_.width());
    const int top = dialog_units_to_pixels_y(y, base_units_.height());
    return {left, top, dialog_units_to_pixels_x(width, base_units_.width()),
            dialog_units_to_pixels_y(height, base_units_.height())};
}

QWidget* TemplateDialog::make_control(const ControlTemplate& control, std::size_t index) {
    const QString text = from_utf8(control.text);
    QWidget* widget = nullptr;
    switch (control.kind) {
        case ControlKind::push_button:
        case ControlKind::default_push_button: {
            auto* button = new QPushButton(text, this);
            // Enter presses the push button that has the focus, which shows as the default
            // meanwhile; with the focus on any other control it presses the default button.
            button->setAutoDefault(true);
            button->setDefault(control.kind == ControlKind::default_push_button);
            const int id = control.id;
            connect(button, &QPushButton::clicked, this, [this, id] { done(id); });
            widget = button;
            break;
        }
        case ControlKind::radio_button: {
            auto* radio = new QRadioButton(text, this);
            radio->setAutoExclusive(false);
            const std::vector<std::size_t> group = radio_group(template_, index);
            // A click clears the other radio buttons of the group.
            connect(radio, &QRadioButton::clicked, this, [this, group, radio] {
                for (const std::size_t other : group) {
                    auto* button = static_cast<QRadioButton*>(widgets_[other]);
                    if (button != radio) button->setChecked(false);
                }
                radio->setChecked(true);
            });
            // Whoever switches a button, the group's tab stop follows its checked button.
            connect(radio, &QRadioButton::toggled, this,
                    [this, index] { place_group_tab_stop(index); });
            radio->installEventFilter(this);
            widget = radio;
            break;
        }
        case ControlKind::check_box:
            widget = new QCheckBox(text, this);
            break;
        case ControlKind::group_box:
            widget = new QGroupBox(text, this);
            break;
        case ControlKind::text:
            widget =
                new StaticText(text, (control.style & STYLE_CENTRED) != 0,
                               dialog_units_to_pixels_x(BLANK_UNITS, base_units_.width()), this);
            break;
        case ControlKind::edit: {
            auto* edit = new QLineEdit(text, this);
            edit->setFrame((control.style & STYLE_BORDER) != 0);
            if ((control.style & STYLE_DIGITS_ONLY) != 0) {
                // Typing takes digits alone; a text set by the program may hold anything.
                edit->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(QStringLiteral("[0-9]*")), edit));
            }
            widget = edit;
            break;
        }
        case ControlKind::icon: {
            auto* label = new QLabel(this);
            const QSize size = to_pixels(0, 0, control.width, control.height).size();
            // The program has one icon: every icon control shows it.
            const std::optional<IconPicture>& picture = layer().program_icon;
            label->setPixmap(picture ? draw_icon(*picture, std::min(size.width(), size.height()))
                                     : style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(size));
            widget = label;
            break;
        }
    }
    widget->setGeometry(to_pixels(control.x, control.y, control.width, control.height));
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        show_button_text(*button, text, control.width);
    }
    widget->setEnabled((control.style & STYLE_DISABLED) == 0);
    // Radio buttons take their tab stop from their group (place_group_tab_stop).
    if ((control.style & STYLE_TAB_STOP) == 0 && control.kind != ControlKind::edit &&
        control.kind != ControlKind::radio_button) {
        widget->setFocusPolicy(Qt::NoFocus);
    }
    return widget;
}

void TemplateDialog::place_group_tab_stop(std::size_t index) {
    const std::vector<std::size_t> group = radio_group(template_, index);
    // While the constructor still makes the group's buttons, the last one made places it.
    if (group.empty() || group.back() >= widgets_.size()) return;
    const auto checked = std::find_if(group.begin(), group.end(), [this](std::size_t i) {
        return static_cast<QRadioButton*>(widgets_[i])->isChecked();
    });
    const std::size_t stop = checked != group.end() ? *checked : group.front();
    for (const std::size_t i : group) {
        widgets_[i]->setFocusPolicy(i == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void TemplateDialog::move_in_group(std::size_t index, int step) {
    const std::vector<std::size_t> group = radio_group(template_, index);
    const auto at = std::find(group.begin(), group.end(), index);
    if (at == group.end()) return;
    const auto size = static_cast<std::ptrdiff_t>(group.size());
    const std::ptrdiff_t from = at - group.begin();
    for (std::ptrdiff_t k = 1; k < size; ++k) {
        const std::ptrdiff_t next = ((from + step * k) % size + size) % size;
        auto* radio = static_cast<QRadioButton*>(widgets_[group[static_cast<std::size_t>(next)]]);
        if (!radio->isEnabled() || radio->isHidden()) continue;
        radio->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        if (!radio->isChecked()) radio->click();
        return;
    }
}

bool TemplateDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int step = arrow_step(static_cast<QKeyEvent*>(event)->key());
        const auto at = std::find(widgets_.begin(), widgets_.end(), watched);
        if (step != 0 && at != widgets_.end()) {
            move_in_group(static_cast<std::size_t>(at - widgets_.begin()), step);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QWidget* TemplateDialog::control(int control_id) const {
    const auto index = find_control(template_, control_id);
    return index ? widgets_[*index] : nullptr;
}

void TemplateDialog::set_text(int control_id, const QString& text) {
    QWidget* widget = control(control_id);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        show_button_text(*button, text,
                         template_.controls[*find_control(template_, control_id)].width);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        box->setTitle(text);
    }
}

QString TemplateDialog::text(int control_id) const {
    QWidget* widget = control(control_id);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button_text(*button);
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
    if (auto* box = qobject_cast<QGroupBox*>(widget)) return box->title();
    return {};
}

void TemplateDialog::set_state(int control_id, bool on) {
    auto* button = qobject_cast<QAbstractButton*>(control(control_id));
    if (button == nullptr || !button->isCheckable()) return;
    if (on) {
        const auto index = find_control(template_, control_id);
        for (const std::size_t other : radio_group(template_, *index)) {
            static_cast<QRadioButton*>(widgets_[other])->setChecked(false);
        }
    }
    button->setChecked(on);
}

bool TemplateDialog::state(int control_id) const {
    auto* button = qobject_cast<QAbstractButton*>(control(control_id));
    return button != nullptr && button->isCheckable() && button->isChecked();
}

int TemplateDialog::run() {
    return exec_modal(*this);
}

void TemplateDialog::reject() {
    done(DIALOG_CLOSED);
}

}  // namespace platform::qt

namespace platform {

using qt::on_gui;

namespace {

std::map<int, std::unique_ptr<qt::TemplateDialog>>& open_dialogs() {
    static std::map<int, std::unique_ptr<qt::TemplateDialog>> dialogs;
    return dialogs;
}

qt::TemplateDialog* find_dialog(Dialog dialog) {
    const auto found = open_dialogs().find(dialog.id);
    return found == open_dialogs().end() ? nullptr : found->second.get();
}

}  // namespace

namespace qt {
void close_all_dialogs() {
    open_dialogs().clear();
}
}  // namespace qt

Dialog open_dialog(const DialogTemplate& dialog_template) {
    return on_gui([&dialog_template] {
        static int next = 1;
        const Dialog dialog{next++};
        open_dialogs()[dialog.id] =
            std::make_unique<qt::TemplateDialog>(dialog_template, qt::layer().frame);
        return dialog;
    });
}

void set_control_text(Dialog dialog, int control_id, std::string_view text) {
    const QString value = qt::from_utf8(text);
    on_gui([&] {
        if (auto* d = find_dialog(dialog)) d->set_text(control_id, value);
    });
}

std::string control_text(Dialog dialog, int control_id) {
    return on_gui([&] {
        auto* d = find_dialog(dialog);
        return d == nullptr ? std::string{} : d->text(control_id).toStdString();
    });
}

void set_control_state(Dialog dialog, int control_id, bool on) {
    on_gui([&] {
        if (auto* d = find_dialog(dialog)) d->set_state(control_id, on);
    });
}

bool control_state(Dialog dialog, int control_id) {
    return on_gui([&] {
        auto* d = find_dialog(dialog);
        return d != nullptr && d->state(control_id);
    });
}

void enable_control(Dialog dialog, int control_id, bool enabled) {
    on_gui([&] {
        auto* d = find_dialog(dialog);
        if (QWidget* widget = d == nullptr ? nullptr : d->control(control_id)) {
            widget->setEnabled(enabled);
        }
    });
}

int run_dialog(Dialog dialog) {
    return on_gui([&] {
        auto* d = find_dialog(dialog);
        return d == nullptr ? DIALOG_CLOSED : d->run();
    });
}

void close_dialog(Dialog dialog) {
    on_gui([&] { open_dialogs().erase(dialog.id); });
}

}  // namespace platform
