// The enhanced-metafile recorder: records pens, moves and lines as a standard EMF byte stream
// (header with frame and description, map mode, background mode, pens, moves, lines, end) that
// other programs read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

// The picture's frame in hundredths of a millimetre.
struct EmfFrame {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend auto operator<=>(const EmfFrame&, const EmfFrame&) = default;
};

enum class MapMode : std::uint8_t { text = 1 };
enum class BackgroundMode : std::uint8_t { transparent = 1, opaque = 2 };

// A recording started, or, when its file cannot be, the system's reason why (strerror's text).
struct RecordingStart {
    std::optional<Surface> recording;
    std::string failure;
};

// Starts a recording, into the named file (relative to the current folder; replaced when the
// recording closes) or, without a name, in memory. `description` is the picture's description in
// its two-part form: application name, NUL, title, NUL, NUL.
RecordingStart create_enh_metafile(const std::optional<std::string>& file_name,
                                   const EmfFrame& frame, std::string_view description);

void set_map_mode(Surface recording, MapMode mode);
void set_background_mode(Surface recording, BackgroundMode mode);

// The finished metafile; for a file recording that could not be written whole, the system's
// reason why. Such a file is not put in place: an older file of its name stays as it was.
struct ClosedRecording {
    EnhMetafile metafile;
    std::string failure;
};

// Ends the recording (a file recording is written out and put in place of the named file).
ClosedRecording close_enh_metafile(Surface recording);

// Releases a finished metafile; a file stays on disk.
void delete_enh_metafile(EnhMetafile metafile);

}  // namespace platform
