// Writes an enhanced metafile as the standard EMF byte stream: a header with the picture's
// bounds, frame and description, then one record per call, then the end-of-file record. Pens are
// created in the stream the first time they are selected.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing.h"
#include "platform/enh_metafile.h"

namespace platform {

struct PenSpec {
    PenStyle style = PenStyle::solid;
    int width = 1;
    Rgb colour;
};

// The reference device that recordings describe. Recordings draw in its pixels (map mode text),
// and their frames count one pixel as 0.508 mm, 50 to the inch: so the device has 50 pixels to
// the inch, and a reader that maps the frame onto the drawing sees the whole picture fill it.
// 2000 x 1500 pixels are 1016 x 762 mm, whole millimetres both.
inline constexpr std::int32_t EMF_DEVICE_WIDTH = 2000;
inline constexpr std::int32_t EMF_DEVICE_HEIGHT = 1500;
inline constexpr std::int32_t EMF_DEVICE_MICROMETRES_PER_PIXEL = 508;

class EmfRecorder {
  public:
    // `description` is the two-part text (application, NUL, title, NUL, NUL) in UTF-8; it is
    // stored in UTF-16 as given.
    EmfRecorder(const EmfFrame& frame, std::string_view description);

    void set_map_mode(MapMode mode);
    void set_background_mode(BackgroundMode mode);
    // `pen_id` names the pen across calls; a pen is written to the stream once.
    void select_pen(int pen_id, const PenSpec& pen);
    void move_to(std::int32_t x, std::int32_t y);
    void line_to(std::int32_t x, std::int32_t y);

    // The complete stream; the recorder takes no more records.
    std::vector<std::uint8_t> finish();

  private:
    void add_record(std::uint32_t type, std::initializer_list<std::uint32_t> values);
    void widen_bounds(std::int32_t x, std::int32_t y);

    EmfFrame frame_;
    std::u16string description_;
    std::vector<std::uint8_t> records_;
    std::uint32_t record_count_ = 0;
    std::vector<int> pen_ids_;  // pen ids in the order of their stream handles (from 1)
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    bool any_line_ = false;
    std::int32_t bounds_[4] = {0, 0, -1, -1};
};

// A recording on its way to a file (written when it ends) or to memory.
class EmfRecording {
  public:
    // Nothing if the named file cannot be created; an existing file is replaced.
    static std::optional<EmfRecording> start(const std::optional<std::string>& file_name,
                                             const EmfFrame& frame, std::string_view description);

    EmfRecorder& recorder() { return *recorder_; }

    // Ends the recording, writes a file recording out, and gives the stream's bytes. A file
    // that cannot be written whole is removed rather than left behind cut short.
    std::vector<std::uint8_t> finish();

  private:
    std::unique_ptr<EmfRecorder> recorder_;
    std::unique_ptr<std::ofstream> file_;
    std::string file_name_;
};

}  // namespace platform
