// Writes an enhanced metafile as the standard EMF byte stream: a header with the picture's
// bounds, frame and description, then one record per call, then the end-of-file record. Pens are
// created in the stream the first time they are selected.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing.h"
#include "platform/enh_metafile.h"
#include "platform/replacing_file.h"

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

    // Records go to `sink` in blocks as they pile up, behind the header's room, rather than
    // staying in memory; the header, which counts them, is written last (see EmfRecording).
    void stream_records_to(ReplacingFile* sink) { sink_ = sink; }

    // Adds the end-of-file record and hands the records still held to the sink, if any; the
    // recorder then takes no more records.
    void end();
    // The header with the bounds, sizes and counts of the records so far.
    std::vector<std::uint8_t> header() const;
    std::uint32_t header_size() const;

    // The complete stream in memory (without a sink): end(), then the header and the records.
    std::vector<std::uint8_t> finish();

  private:
    void add_record(std::uint32_t type, std::initializer_list<std::uint32_t> values);
    void widen_bounds(std::int32_t x, std::int32_t y);
    void hand_over_records();

    EmfFrame frame_;
    std::u16string description_;
    std::vector<std::uint8_t> records_;  // records not yet handed to the sink
    std::uint32_t records_bytes_ = 0;    // every record's bytes, handed over or not
    std::uint32_t record_count_ = 0;
    std::vector<int> pen_ids_;  // pen ids in the order of their stream handles (from 1)
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    bool any_line_ = false;
    bool ended_ = false;
    std::int32_t bounds_[4] = {0, 0, -1, -1};
    ReplacingFile* sink_ = nullptr;
};

// A recording on its way to a file or to memory. A file recording streams its records to a
// temporary file beside the named one as they come, behind room for the header, and puts it in
// place of the named file when it ends (see ReplacingFile).
class EmfRecording {
  public:
    // Into the named file (relative to the current folder; replaced when the recording ends), or
    // into memory without a name. If the file cannot be started, failure() says why.
    EmfRecording(const std::optional<std::string>& file_name, const EmfFrame& frame,
                 std::string_view description);

    EmfRecorder& recorder() { return *recorder_; }
    bool to_file() const { return file_ != nullptr; }
    // The named file; only for a file recording.
    const std::string& file_name() const { return file_->name(); }
    // The system's reason why the file could not be started or written, empty while it can.
    std::string failure() const { return file_ == nullptr ? std::string() : file_->failure(); }

    // Ends the recording. A memory recording gives its stream's bytes; a file recording is
    // completed on disk and gives nothing. A file that cannot be written whole is not put in
    // place (an older file of its name is kept), and failure() says why; so it does when the
    // folder cannot be flushed after the file was put in place (see ReplacingFile::commit).
    std::vector<std::uint8_t> finish();

  private:
    std::unique_ptr<EmfRecorder> recorder_;
    std::unique_ptr<ReplacingFile> file_;
};

}  // namespace platform
