// The common dialogs of the fake: open file, print and print setup, colour.
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/common_dialogs.h"
#include "platform/fake/fake_state.h"

namespace platform {

using fake::name_of;
using fake::quote_text;
using fake::record;
using fake::state;

namespace {

// Lowercase hex without padding, always with at least one digit: 0 gives "0x0", 255 gives "0xff".
std::string hex(std::uint32_t value) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), digits[value % 16]);
        value /= 16;
    } while (value != 0);
    return "0x" + out;
}

// Each call takes a fresh number from the fake's shared counter.
DeviceHandle new_device_handle() {
    return DeviceHandle{state().next_device_handle++};
}

}  // namespace

std::optional<std::string> get_open_file_name(const OpenFileRequest& request) {
    // The request is logged before the scripted answer is taken, so the log shows the call even
    // when no answer is left.
    record("get_open_file_name " + name_of(request.owner) + " " + quote_text(request.filter) + " " +
           std::to_string(request.filter_index) + " " + quote_text(request.file_name) + " " +
           quote_text(request.title) + " " + quote_text(request.default_extension) + " " +
           hex(request.flags));
    // An answer without a path stands for cancel.
    const auto answer = fake::next_answer<fake::FileDialogAnswer>("get_open_file_name");
    if (!answer.path) {
        record("  -> cancel");
        return std::nullopt;
    }
    namespace fs = std::filesystem;
    // The default extension is applied, then the path is made absolute against the current folder
    // and normalised, so "." and ".." parts are gone.
    const fs::path chosen =
        fs::absolute(apply_default_extension(*answer.path, request.default_extension))
            .lexically_normal();
    // Unless OPEN_NO_CHANGE_DIR is set, the current folder moves to the chosen file's folder,
    // which changes how later relative names resolve. A failure to move is ignored.
    if ((request.flags & OPEN_NO_CHANGE_DIR) == 0) {
        std::error_code ignored;
        fs::current_path(chosen.parent_path(), ignored);
    }
    record("  -> " + quote_text(chosen.string()));
    return chosen.string();
}

bool print_dialog(PrintDialogRecord& record_in_out) {
    PrintDialogRecord& r = record_in_out;
    record("print_dialog " + name_of(r.owner) + " " + name_of(r.device_mode) + " " +
           name_of(r.device_names) + " " + hex(r.flags) + " copies " + std::to_string(r.copies) +
           (r.document_name.empty() ? std::string() : " document " + quote_text(r.document_name)));
    const auto answer = fake::next_answer<fake::PrintDialogAnswer>("print_dialog");
    if (!answer.confirmed) {
        record("  -> cancel");
        return false;
    }
    // On confirm, the caller's device-mode and device-name handles are replaced by new ones.
    r.copies = answer.copies;
    r.device_mode = new_device_handle();
    r.device_names = new_device_handle();
    // A surface is returned only when the caller asked with PRINT_RETURN_DC and the answer
    // supplies one; otherwise dc is no_surface.
    r.dc = no_surface;
    if ((r.flags & PRINT_RETURN_DC) != 0 && answer.returns_dc) {
        r.dc = Surface{state().next_surface++};
        // The new surface is registered with the answer's capabilities and its job-failure
        // setting, so later printer calls on it follow the script.
        state().surfaces[r.dc.id] =
            fake::SurfaceState{true, answer.caps, std::nullopt, answer.job_fails};
    }
    record("  -> ok " + name_of(r.device_mode) + " " + name_of(r.device_names) + " " +
           name_of(r.dc) + " copies " + std::to_string(r.copies));
    return true;
}

void release_device_handle(DeviceHandle& handle) {
    record("release_device_handle " + name_of(handle));
    // Resets the caller's variable so that it no longer names the handle.
    handle = no_device_handle;
}

bool choose_colour_dialog(ColourDialogRecord& r) {
    std::string line = "choose_colour_dialog " + name_of(r.owner) + " " + name_of(r.result) + " " +
                       hex(r.flags) + " custom";
    // The custom colours are logged as they were before the dialog, or "none" without an array.
    if (r.custom != nullptr) {
        for (const Rgb colour : *r.custom) line += " " + name_of(colour);
    } else {
        line += " none";
    }
    record(line);
    const auto answer = fake::next_answer<fake::ColourDialogAnswer>("choose_colour_dialog");
    // Custom colour changes are applied even when the answer cancels. The index must be 0 to 15,
    // and there must be an array.
    for (const auto& [index, colour] : answer.custom_changes) {
        if (r.custom == nullptr || index < 0 || index >= 16) {
            throw fake::ScriptError("choose_colour_dialog: no custom colour " +
                                    std::to_string(index));
        }
        (*r.custom)[static_cast<std::size_t>(index)] = colour;
    }
    // result changes only on confirm.
    if (answer.confirmed) r.result = answer.colour;
    record(answer.confirmed ? "  -> ok " + name_of(r.result) : std::string("  -> cancel"));
    return answer.confirmed;
}

}  // namespace platform
