// The fake's state and its log writer, shared by the files of the fake.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog.h"
#include "platform/emf_recorder.h"
#include "platform/fake/fake_platform.h"

namespace platform::fake {

struct ControlValue {
    std::string text;
    bool state = false;
    bool enabled = true;
};

struct OpenDialog {
    DialogTemplate dialog_template;
    std::vector<ControlValue> values;  // one per template control
};

struct SurfaceState {
    bool printer = false;
    PrinterCaps caps;
    std::optional<EmfRecording> recording;  // a metafile recording
    bool job_fails = false;                 // a printer whose document and page steps fail
};

struct FakeState {
    Config config;
    std::vector<std::string> log;
    std::deque<Answer> script;
    std::deque<std::pair<int, int>> menu_queue;
    std::vector<MenuItem> menus;
    Rect frame_rect;
    ExitMode exit_mode = ExitMode::ask;
    bool ready = false;
    std::map<int, std::string> titles;  // by window id
    int next_window = FIRST_TEXT_WINDOW_ID;
    std::map<int, OpenDialog> dialogs;
    int next_dialog = 1;
    std::map<int, PenSpec> pens;  // live pens
    int next_pen = 1;
    std::map<int, SurfaceState> surfaces;
    int next_surface = 1;
    int next_metafile = 1;
    std::map<int, std::vector<std::uint8_t>> metafile_bytes;  // every metafile closed
    int next_device_handle = 1;
    bool clipboard_open = false;
    std::optional<EnhMetafile> clipboard;
};

FakeState& state();

void record(std::string line);
// Records "call target x y", the line of a pen move or a line drawn to (x, y).
void record_point(std::string_view call, const std::string& target, int x, int y);

// Log pieces.
std::string quote_text(std::string_view text);
std::string name_of(Window window);
std::string name_of(Surface surface);
std::string name_of(Pen pen);
std::string name_of(EnhMetafile metafile);
std::string name_of(DeviceHandle handle);
std::string name_of(Rgb colour);  // "r g b"

// Takes the next answer of the script, which must be of type T.
template <typename T>
T next_answer(std::string_view asker) {
    auto& script = state().script;
    if (script.empty()) throw ScriptError(std::string(asker) + ": the script has no answer left");
    T* answer = std::get_if<T>(&script.front());
    if (answer == nullptr) {
        throw ScriptError(std::string(asker) +
                          ": the next answer of the script is for another dialog");
    }
    T taken = std::move(*answer);
    script.pop_front();
    return taken;
}

}  // namespace platform::fake
