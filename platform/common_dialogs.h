// The system's common dialogs: open file, print and print setup, colour.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform {

// --- Open file ---

// Flags of the open-file dialog, combined with |.
enum OpenFileFlags : std::uint32_t {
    OPEN_HIDE_READ_ONLY = 0x4,
    OPEN_NO_CHANGE_DIR = 0x8,  // without it, choosing a file makes its folder the current folder
    OPEN_SHOW_HELP = 0x10,
    OPEN_PATH_MUST_EXIST = 0x800,
    OPEN_FILE_MUST_EXIST = 0x1000,
};

struct OpenFileRequest {
    Window owner = no_window;
    // Pairs of NUL-terminated texts (description, pattern such as "*.vkm"), the list ended by an
    // empty text; anything after that end is not read.
    std::string filter;
    int filter_index = 1;           // 1 = the first pair
    std::string file_name;          // the text that starts in the name box, e.g. "*.vkm"
    std::string title;              // the dialog's caption
    std::string default_extension;  // appended to a typed name without extension, e.g. "vkm"
    std::uint32_t flags = 0;
};

// Shows the dialog modally; the chosen file's full path, or nothing when the user cancels it.
std::optional<std::string> get_open_file_name(const OpenFileRequest& request);

// The filter list's pairs, up to its ending empty text.
struct FileFilter {
    std::string description;
    std::string pattern;
};
std::vector<FileFilter> parse_filter_list(std::string_view filter);

// The name with "." and the default extension appended when its last path component has no
// extension; otherwise unchanged.
std::string apply_default_extension(std::string_view name, std::string_view default_extension);

// --- Print and print setup ---

enum PrintDialogFlags : std::uint32_t {
    PRINT_NO_SELECTION = 0x4,
    PRINT_PRINT_SETUP = 0x40,  // the print-setup form of the dialog
    PRINT_RETURN_DC = 0x100,   // return a printer device context in `dc`
};

// The print dialog's record, kept by its caller from one showing to the next.
struct PrintDialogRecord {
    Window owner = no_window;
    DeviceHandle device_mode = no_device_handle;   // printer settings; in and out
    DeviceHandle device_names = no_device_handle;  // printer name; in and out
    Surface dc = no_surface;                       // out, with PRINT_RETURN_DC
    std::uint32_t flags = 0;
    int from_page = 0;
    int to_page = 0;
    int min_page = 0;
    int max_page = 0;
    int copies = 0;  // in and out
    // In: the name the job will carry, which the dialog proposes when the user prints to a file.
    std::string document_name;
    friend bool operator==(const PrintDialogRecord&, const PrintDialogRecord&) = default;
};

// Shows the print dialog, or the print-setup dialog with PRINT_PRINT_SETUP. True when the user
// confirmed it; the record then holds the choices, and fresh device handles that the caller
// releases.
bool print_dialog(PrintDialogRecord& record);

// Releases device-mode or device-names settings and sets the handle to none (none is left as it
// is).
void release_device_handle(DeviceHandle& handle);

// --- Colour ---

using CustomColours = std::array<Rgb, 16>;

// The colour dialog's 16 custom colours, kept for the whole run (all black at first).
CustomColours& custom_colours();

struct ColourDialogRecord {
    Window owner = no_window;
    Rgb result;                       // in: the colour to start from (with COLOUR_RGB_INIT); out
    CustomColours* custom = nullptr;  // the dialog shows and edits this table
    std::uint32_t flags = 0;
};

enum ColourDialogFlags : std::uint32_t {
    COLOUR_RGB_INIT = 0x1,   // open with `result` selected
    COLOUR_FULL_OPEN = 0x2,  // open the full form with the custom-colour editor
};

// True when the user confirmed a colour (then in `result`).
bool choose_colour_dialog(ColourDialogRecord& record);

}  // namespace platform
