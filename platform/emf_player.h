// Plays back the records of an EMF stream that the recorder writes (header, pens, moves, lines),
// for renderings of a recorded picture.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "platform/emf_recorder.h"

namespace platform {

struct EmfHeaderFacts {
    EmfFrame frame;             // hundredths of a millimetre
    std::int32_t device_x = 0;  // reference device in pixels
    std::int32_t device_y = 0;
    std::int32_t device_micrometres_x = 0;  // and in micrometres
    std::int32_t device_micrometres_y = 0;
};

struct EmfPlayback {
    std::function<void(const PenSpec& pen)> select_pen;
    std::function<void(std::int32_t x, std::int32_t y)> move_to;
    std::function<void(std::int32_t x, std::int32_t y)> line_to;
};

// The header's facts; nothing when the stream does not start with a whole EMF header.
std::optional<EmfHeaderFacts> read_emf_header(std::span<const std::uint8_t> stream);

// Calls `playback` for each pen selection, move and line in stream order. Stops at the
// end-of-file record, or at a record that does not fit in the stream (false then).
bool play_emf(std::span<const std::uint8_t> stream, const EmfPlayback& playback);

}  // namespace platform
