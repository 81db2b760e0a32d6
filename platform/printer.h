// The printer page surface: a printer device context as the print dialog returns it, with its
// capabilities, documents and pages. Drawing on it uses platform/drawing.h, in printer pixels.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/types.h"

namespace platform {

enum class DeviceCap : std::uint8_t {
    horz_res,   // width of the printable area in pixels
    horz_size,  // its width in millimetres
    vert_res,   // height of the printable area in pixels
    vert_size,  // its height in millimetres
};

int device_caps(Surface printer, DeviceCap cap);

// The results are positive on success; callers may ignore them.
int start_doc(Surface printer, std::string_view job_name);
int start_page(Surface printer);
int end_page(Surface printer);
int end_doc(Surface printer);

// Releases the printer device context.
void delete_dc(Surface printer);

}  // namespace platform
