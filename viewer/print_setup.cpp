#include "viewer/print_setup.h"

#include "platform/common_dialogs.h"

namespace viewer {

namespace {

void release_if_any(platform::DeviceHandle& handle) {
    if (!platform::is_none(handle)) platform::release_device_handle(handle);
}

}  // namespace

void print_setup(ViewerState& state) {
    platform::PrintDialogRecord record;
    if (state.print_setup_saved) record = state.print_setup_record;
    // The printer chosen last time is not offered again: only the record's other fields travel.
    record.owner = platform::no_window;
    record.device_mode = platform::no_device_handle;
    record.device_names = platform::no_device_handle;
    record.flags = platform::PRINT_PRINT_SETUP;
    const bool confirmed = platform::print_dialog(record);
    release_if_any(record.device_mode);
    release_if_any(record.device_names);
    if (confirmed) {
        // Kept without usable device handles: they were released just now.
        state.print_setup_saved = true;
        state.print_setup_record = record;
    }
}

int print_setup(bool) {
    print_setup(viewer_state());
    return 0;
}

}  // namespace viewer
