// The dialog module of the fake: controls keep their values, and run_dialog plays the next
// scripted answer.
#include <string>

#include "platform/dialog.h"
#include "platform/fake/fake_state.h"

namespace platform {

using fake::quote_text;
using fake::record;
using fake::state;

namespace {

// Every public call first finds its open dialog; the error names the calling function.
fake::OpenDialog& open_one(Dialog dialog, std::string_view caller) {
    const auto found = state().dialogs.find(dialog.id);
    if (found == state().dialogs.end()) {
        throw fake::ScriptError(std::string(caller) + ": the dialog is not open");
    }
    return found->second;
}

// The control's value; a control the template does not hold is an error of the caller.
fake::ControlValue& value_of(fake::OpenDialog& open, int control_id, std::string_view caller) {
    // The values are kept parallel to the template's controls, so the template index also indexes
    // values.
    const auto index = find_control(open.dialog_template, control_id);
    if (!index) {
        throw fake::ScriptError(std::string(caller) + ": dialog " +
                                std::to_string(open.dialog_template.number) + " has no control " +
                                std::to_string(control_id));
    }
    return open.values[*index];
}

std::string prefix(std::string_view call, const fake::OpenDialog& open, int control_id) {
    return std::string(call) + " " + std::to_string(open.dialog_template.number) + " " +
           std::to_string(control_id);
}

// A radio button switched on clears the others of its group.
void switch_state(fake::OpenDialog& open, int control_id, bool on) {
    // An unknown id is ignored here; the public callers check it first through value_of.
    const auto index = find_control(open.dialog_template, control_id);
    if (!index) return;
    if (on) {
        // radio_group is empty for a control that is not a radio button, so a check box only sets
        // its own state. A radio button's group includes itself, which is cleared and then set.
        for (const std::size_t other : radio_group(open.dialog_template, *index)) {
            open.values[other].state = false;
        }
    }
    open.values[*index].state = on;
}

bool is_push_button(const ControlTemplate& control) {
    return control.kind == ControlKind::push_button ||
           control.kind == ControlKind::default_push_button;
}

// Checks, in order: the control exists and is enabled; text needs an edit; state needs a radio
// button or check box; and a radio button can only be clicked on.
void apply_change(fake::OpenDialog& open, const fake::ControlChange& change) {
    const int number = open.dialog_template.number;
    const auto index = find_control(open.dialog_template, change.id);
    if (!index) {
        throw fake::ScriptError("run_dialog " + std::to_string(number) + ": no control " +
                                std::to_string(change.id));
    }
    const ControlTemplate& control = open.dialog_template.controls[*index];
    if (!open.values[*index].enabled) {
        throw fake::ScriptError("run_dialog " + std::to_string(number) + ": control " +
                                std::to_string(change.id) + " is disabled");
    }
    if (change.text) {
        if (control.kind != ControlKind::edit) {
            throw fake::ScriptError("run_dialog " + std::to_string(number) + ": control " +
                                    std::to_string(change.id) + " is not an edit");
        }
        open.values[*index].text = *change.text;
        record("  type " + std::to_string(change.id) + " " + quote_text(*change.text));
    }
    if (change.state) {
        if (control.kind == ControlKind::radio_button && !*change.state) {
            throw fake::ScriptError("run_dialog " + std::to_string(number) + ": radio button " +
                                    std::to_string(change.id) + " cannot be clicked off");
        }
        if (control.kind != ControlKind::radio_button && control.kind != ControlKind::check_box) {
            throw fake::ScriptError("run_dialog " + std::to_string(number) + ": control " +
                                    std::to_string(change.id) + " has no state");
        }
        switch_state(open, change.id, *change.state);
        record("  click " + std::to_string(change.id) + (*change.state ? " on" : " off"));
    }
}

}  // namespace

Dialog open_dialog(const DialogTemplate& dialog_template) {
    const Dialog dialog{state().next_dialog++};
    // One value per control in template order: the template's text, state off, and enabled unless
    // STYLE_DISABLED is set.
    fake::OpenDialog open{dialog_template, {}};
    for (const auto& control : dialog_template.controls) {
        open.values.push_back({control.text, false, (control.style & STYLE_DISABLED) == 0});
    }
    // Dialog ids come from the shared counter and are not reused.
    state().dialogs.emplace(dialog.id, std::move(open));
    record("open_dialog " + std::to_string(dialog_template.number));
    return dialog;
}

void set_control_text(Dialog dialog, int control_id, std::string_view text) {
    auto& open = open_one(dialog, "set_control_text");
    // The call is logged before the control is looked up, so the log shows it even when the lookup
    // throws.
    record(prefix("set_control_text", open, control_id) + " " + quote_text(text));
    value_of(open, control_id, "set_control_text").text = std::string(text);
}

std::string control_text(Dialog dialog, int control_id) {
    auto& open = open_one(dialog, "control_text");
    const std::string text = value_of(open, control_id, "control_text").text;
    record(prefix("control_text", open, control_id) + " -> " + quote_text(text));
    return text;
}

void set_control_state(Dialog dialog, int control_id, bool on) {
    auto& open = open_one(dialog, "set_control_state");
    record(prefix("set_control_state", open, control_id) + (on ? " on" : " off"));
    // Called only for its check: an unknown id throws here, where switch_state would just ignore
    // it.
    value_of(open, control_id, "set_control_state");
    switch_state(open, control_id, on);
}

bool control_state(Dialog dialog, int control_id) {
    auto& open = open_one(dialog, "control_state");
    const bool on = value_of(open, control_id, "control_state").state;
    record(prefix("control_state", open, control_id) + " -> " + (on ? "on" : "off"));
    return on;
}

void enable_control(Dialog dialog, int control_id, bool enabled) {
    auto& open = open_one(dialog, "enable_control");
    record(prefix("enable_control", open, control_id) + (enabled ? " on" : " off"));
    value_of(open, control_id, "enable_control").enabled = enabled;
}

int run_dialog(Dialog dialog) {
    auto& open = open_one(dialog, "run_dialog");
    const int number = open.dialog_template.number;
    record("run_dialog " + std::to_string(number));
    const auto answer =
        fake::next_answer<fake::DialogAnswer>("run_dialog " + std::to_string(number));
    // Changes are applied in order; a failing change throws with the earlier ones already in
    // place.
    for (const auto& change : answer.changes) apply_change(open, change);
    // DIALOG_CLOSED needs no button. Any other answer must name an enabled push button or default
    // push button.
    if (answer.button != DIALOG_CLOSED) {
        const auto index = find_control(open.dialog_template, answer.button);
        if (!index || !is_push_button(open.dialog_template.controls[*index]) ||
            !open.values[*index].enabled) {
            throw fake::ScriptError("run_dialog " + std::to_string(number) + ": no push button " +
                                    std::to_string(answer.button) + " to press");
        }
    }
    record("  -> " + std::to_string(answer.button));
    return answer.button;
}

void close_dialog(Dialog dialog) {
    auto& open = open_one(dialog, "close_dialog");
    record("close_dialog " + std::to_string(open.dialog_template.number));
    // Later calls with this handle throw, since open_one no longer finds it.
    state().dialogs.erase(dialog.id);
}

}  // namespace platform
