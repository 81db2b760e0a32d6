// The fake's state, its log and its script.
#include "platform/fake/fake_state.h"

#include <cstdio>

namespace platform::fake {

FakeState& state() {
    // A function-local static, built on first use and shared by every file of the fake for the
    // rest of the process.
    static FakeState fake;
    return fake;
}

void record(std::string line) {
    state().log.push_back(std::move(line));
}

void record_point(std::string_view call, const std::string& target, int x, int y) {
    record(std::string(call) + " " + target + " " + std::to_string(x) + " " + std::to_string(y));
}

// Example: the text a"b followed by a newline becomes "a\"b\n", quotes included; every other byte
// passes through unchanged.
std::string quote_text(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\0':
                out += "\\0";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    out += '"';
    return out;
}

std::string name_of(Window window) {
    // The frame and plot windows are matched first, so they keep their names whatever ids they
    // hold; any other negative id logs as none.
    if (window == FRAME_WINDOW) return "frame";
    if (window == PLOT_WINDOW) return "plot";
    if (window.id < 0) return "none";
    return "text" + std::to_string(window.id);
}

std::string name_of(Surface surface) {
    // Surfaces, pens, metafiles and devices follow one rule: a negative id logs as none, any other
    // id as the prefix followed by the id, so Pen{3} gives pen3.
    return surface.id < 0 ? "none" : "surface" + std::to_string(surface.id);
}

std::string name_of(Pen pen) {
    return pen.id < 0 ? "none" : "pen" + std::to_string(pen.id);
}

std::string name_of(EnhMetafile metafile) {
    return metafile.id < 0 ? "none" : "emf" + std::to_string(metafile.id);
}

std::string name_of(DeviceHandle handle) {
    return handle.id < 0 ? "none" : "device" + std::to_string(handle.id);
}

std::string name_of(Rgb colour) {
    return std::to_string(colour.red) + " " + std::to_string(colour.green) + " " +
           std::to_string(colour.blue);
}

void reset(const Config& config) {
    // Replacing the whole state also restarts every id counter at its first value and empties the
    // script and the menu queue.
    state() = FakeState{};
    state().config = config;
}

const std::vector<std::string>& log() {
    return state().log;
}

std::string log_text() {
    // Every line, the last one included, ends with '\n'; an empty log gives an empty string.
    std::string text;
    for (const auto& line : state().log) {
        text += line;
        text += '\n';
    }
    return text;
}

void clear_log() {
    state().log.clear();
}

void script(Answer answer) {
    // Answers queue up in order, and next_answer takes them from the front as the dialogs ask.
    state().script.push_back(std::move(answer));
}

std::size_t unused_answers() {
    return state().script.size();
}

Rect frame_rect() {
    return state().frame_rect;
}

std::string window_title(Window window) {
    const auto found = state().titles.find(window.id);
    // A window that never had a title gives an empty string.
    return found == state().titles.end() ? std::string{} : found->second;
}

ExitMode exit_mode() {
    return state().exit_mode;
}

bool menus_ready() {
    return state().ready;
}

std::optional<EnhMetafile> clipboard_enh_metafile() {
    return state().clipboard;
}

int live_pens() {
    return static_cast<int>(state().pens.size());
}

std::optional<std::vector<std::uint8_t>> enh_metafile_bytes(EnhMetafile metafile) {
    const auto found = state().metafile_bytes.find(metafile.id);
    if (found == state().metafile_bytes.end()) return std::nullopt;
    // The stored bytes are copied into the result, so the caller cannot change the fake's store.
    return found->second;
}

}  // namespace platform::fake
