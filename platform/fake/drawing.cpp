// Pens, surfaces, the metafile recorder, the printer page and the clipboard of the fake.
#include <fstream>
#include <iterator>
#include <string>

#include "platform/clipboard.h"
#include "platform/drawing.h"
#include "platform/enh_metafile.h"
#include "platform/fake/fake_state.h"
#include "platform/printer.h"

namespace platform {

using fake::name_of;
using fake::quote_text;
using fake::record;
using fake::state;

namespace {

// Gives the log word for each pen style; a value outside the listed enumerators logs as "?".
std::string style_name(PenStyle style) {
    switch (style) {
        case PenStyle::solid:
            return "solid";
        case PenStyle::dash:
            return "dash";
        case PenStyle::dot:
            return "dot";
        case PenStyle::dash_dot:
            return "dash_dot";
        case PenStyle::dash_dot_dot:
            return "dash_dot_dot";
    }
    return "?";
}

// Looks up a live surface by its id. An unknown or already erased id throws a ScriptError that
// starts with the caller's name, so the test sees which call got the bad surface.
fake::SurfaceState& surface_state(Surface surface, std::string_view caller) {
    const auto found = state().surfaces.find(surface.id);
    if (found == state().surfaces.end()) {
        throw fake::ScriptError(std::string(caller) + ": no such surface");
    }
    return found->second;
}

// Like surface_state, but it also rejects surfaces that are not printers, such as metafile
// recordings, with "caller: not a printer".
fake::SurfaceState& printer_state(Surface surface, std::string_view caller) {
    auto& found = surface_state(surface, caller);
    if (!found.printer) throw fake::ScriptError(std::string(caller) + ": not a printer");
    return found;
}

}  // namespace

Pen create_pen(PenStyle style, int width, Rgb colour) {
    // Pen ids count up from 1 and are never reused, so the second pen of a run is pen2 even if the
    // first pen was already deleted.
    const Pen pen{state().next_pen++};
    state().pens[pen.id] = PenSpec{style, width, colour};
    record("create_pen " + style_name(style) + " " + std::to_string(width) + " " + name_of(colour) +
           " -> " + name_of(pen));
    return pen;
}

void delete_pen(Pen pen) {
    record("delete_pen " + name_of(pen));
    // The call is logged before the check, so deleting an unknown or already deleted pen still
    // leaves its line in the log ahead of the ScriptError.
    if (state().pens.erase(pen.id) == 0) throw fake::ScriptError("delete_pen: no such pen");
}

void select_pen(Surface surface, Pen pen) {
    record("select_pen " + name_of(surface) + " " + name_of(pen));
    auto& target = surface_state(surface, "select_pen");
    const auto found = state().pens.find(pen.id);
    if (found == state().pens.end()) throw fake::ScriptError("select_pen: no such pen");
    // Only a recording surface keeps the selected pen; on any other surface the selection leaves
    // nothing but its log line.
    if (target.recording) target.recording->recorder().select_pen(pen.id, found->second);
}

void move_to(Surface surface, int x, int y) {
    fake::record_point("move_to", name_of(surface), x, y);
    auto& target = surface_state(surface, "move_to");
    // The move is logged before the surface is checked; on a metafile surface it is also passed to
    // the recorder.
    if (target.recording) target.recording->recorder().move_to(x, y);
}

void line_to(Surface surface, int x, int y) {
    fake::record_point("line_to", name_of(surface), x, y);
    auto& target = surface_state(surface, "line_to");
    if (target.recording) target.recording->recorder().line_to(x, y);
}

RecordingStart create_enh_metafile(const std::optional<std::string>& file_name,
                                   const EmfFrame& frame, std::string_view description) {
    // The log line is built once so that the failure and success cases share it; a recording
    // without a file name logs as memory.
    const std::string line = "create_enh_metafile " +
                             (file_name ? quote_text(*file_name) : std::string("memory")) + " " +
                             std::to_string(frame.left) + " " + std::to_string(frame.top) + " " +
                             std::to_string(frame.right) + " " + std::to_string(frame.bottom) +
                             " " + quote_text(description);
    EmfRecording recording(file_name, frame, description);
    // A recording that fails to start takes no surface id, so the next successful recording still
    // gets the next number.
    if (const std::string failure = recording.failure(); !failure.empty()) {
        record(line + " -> none " + quote_text(failure));
        return {std::nullopt, failure};
    }
    const Surface surface{state().next_surface++};
    // The new surface is not a printer, has the default caps and a job that does not fail.
    state().surfaces[surface.id] = fake::SurfaceState{false, {}, std::move(recording)};
    record(line + " -> " + name_of(surface));
    return {surface, {}};
}

namespace {

EmfRecording& recording_of(Surface surface, std::string_view caller) {
    auto& found = surface_state(surface, caller);
    if (!found.recording) throw fake::ScriptError(std::string(caller) + ": not a recording");
    return *found.recording;
}

}  // namespace

void set_map_mode(Surface recording, MapMode mode) {
    record("set_map_mode " + name_of(recording) + (mode == MapMode::text ? " text" : " ?"));
    recording_of(recording, "set_map_mode").recorder().set_map_mode(mode);
}

void set_background_mode(Surface recording, BackgroundMode mode) {
    record("set_background_mode " + name_of(recording) +
           (mode == BackgroundMode::transparent ? " transparent" : " opaque"));
    recording_of(recording, "set_background_mode").recorder().set_background_mode(mode);
}

ClosedRecording close_enh_metafile(Surface recording) {
    // finished refers into the surfaces map, so everything read from it must come before the erase
    // below destroys it.
    EmfRecording& finished = recording_of(recording, "close_enh_metafile");
    std::vector<std::uint8_t> bytes = finished.finish();
    const std::string failure = finished.failure();
    if (finished.to_file() && failure.empty()) {
        // A file recording ends on disk; the fake keeps a copy of its bytes for the tests.
        std::ifstream file(finished.file_name(), std::ios::binary);
        // Reads the written file from start to end, replacing the bytes that finish returned.
        bytes.assign(std::istreambuf_iterator<char>(file), {});
    }
    state().surfaces.erase(recording.id);
    // A metafile id is handed out even when closing failed, so the caller gets both a handle and
    // the failure text; the bytes stay stored until reset.
    const EnhMetafile metafile{state().next_metafile++};
    state().metafile_bytes[metafile.id] = std::move(bytes);
    record("close_enh_metafile " + name_of(recording) + " -> " + name_of(metafile) +
           (failure.empty() ? std::string() : " " + quote_text(failure)));
    return {metafile, failure};
}

void delete_enh_metafile(EnhMetafile metafile) {
    // Only logs: the bytes stay in metafile_bytes, so enh_metafile_bytes still answers for a
    // deleted metafile.
    record("delete_enh_metafile " + name_of(metafile));
}

int device_caps(Surface printer, DeviceCap cap) {
    const fake::PrinterCaps& caps = printer_state(printer, "device_caps").caps;
    static constexpr const char* names[] = {"horz_res", "horz_size", "vert_res", "vert_size"};
    const int values[] = {caps.horz_res, caps.horz_size, caps.vert_res, caps.vert_size};
    // The cap's enumerator value indexes both arrays, so the logged name and the returned value
    // always come from the same position.
    const int value = values[static_cast<int>(cap)];
    record("device_caps " + name_of(printer) + " " + names[static_cast<int>(cap)] + " -> " +
           std::to_string(value));
    return value;
}

namespace {

// A page or document step on a printer: checks the printer, records the call, succeeds unless
// the print dialog's answer made the job fail (then the result 0 is logged).
int printer_step(Surface printer, std::string_view call, const std::string& tail = "") {
    // Example: on surface3 whose job fails, start_doc with the job name "Plot" logs start_doc
    // surface3 "Plot" -> 0 and returns 0; a successful step logs no result and returns 1.
    const bool fails = printer_state(printer, call).job_fails;
    record(std::string(call) + " " + name_of(printer) + tail + (fails ? " -> 0" : ""));
    return fails ? 0 : 1;
}

}  // namespace

int start_doc(Surface printer, std::string_view job_name) {
    return printer_step(printer, "start_doc", " " + quote_text(job_name));
}

int start_page(Surface printer) {
    return printer_step(printer, "start_page");
}

int end_page(Surface printer) {
    return printer_step(printer, "end_page");
}

int end_doc(Surface printer) {
    return printer_step(printer, "end_doc");
}

void delete_dc(Surface printer) {
    // Called only for its check, so an unknown surface or one that is not a printer throws before
    // anything is logged or erased.
    printer_state(printer, "delete_dc");
    record("delete_dc " + name_of(printer));
    state().surfaces.erase(printer.id);
}

bool open_clipboard(Window owner) {
    const bool opens = state().config.clipboard_opens;
    record("open_clipboard " + name_of(owner) + (opens ? " -> true" : " -> false"));
    // The open flag follows the configured outcome, so a failed open also marks an already open
    // clipboard as closed.
    state().clipboard_open = opens;
    return opens;
}

void empty_clipboard() {
    record("empty_clipboard");
    if (!state().clipboard_open) throw fake::ScriptError("empty_clipboard: clipboard not open");
    // Drops the stored metafile but leaves the clipboard open for set_clipboard_enh_metafile.
    state().clipboard.reset();
}

bool set_clipboard_enh_metafile(EnhMetafile metafile) {
    record("set_clipboard_enh_metafile " + name_of(metafile));
    if (!state().clipboard_open) {
        throw fake::ScriptError("set_clipboard_enh_metafile: clipboard not open");
    }
    // Replaces any earlier metafile; once the clipboard is open, the fake always reports success.
    state().clipboard = metafile;
    return true;
}

void close_clipboard() {
    record("close_clipboard");
    // Closing keeps the clipboard's content, which clipboard_enh_metafile still returns; closing
    // an already closed clipboard is not checked.
    state().clipboard_open = false;
}

}  // namespace platform
