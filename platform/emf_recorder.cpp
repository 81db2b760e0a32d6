// The EMF byte stream. Records are little-endian sequences of 32-bit values: type, size, data.
#include "platform/emf_recorder.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/emf_records.h"

namespace platform {

namespace {

using namespace emf;

// Type, size and three values: 5 * 4 bytes.
constexpr std::uint32_t EOF_RECORD_SIZE = 20;
// Records are handed to the sink once 64 KiB of them are held.
constexpr std::size_t SINK_BLOCK_BYTES = std::size_t{1} << 16;

// Micrometres of the reference device.
constexpr std::int32_t DEVICE_MICROMETRES_X = EMF_DEVICE_WIDTH * EMF_DEVICE_MICROMETRES_PER_PIXEL;
constexpr std::int32_t DEVICE_MICROMETRES_Y = EMF_DEVICE_HEIGHT * EMF_DEVICE_MICROMETRES_PER_PIXEL;
// The header stores the device size in whole millimetres (the value divided by 1000), so it must
// divide evenly: 2000 * 508 = 1,016,000 µm = 1016 mm.
static_assert(DEVICE_MICROMETRES_X % 1000 == 0 && DEVICE_MICROMETRES_Y % 1000 == 0);

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    }
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Two's complement reinterpretation, so negative coordinates are written as their 32-bit patterns.
std::uint32_t bits(std::int32_t value) {
    return static_cast<std::uint32_t>(value);
}

// UTF-8 to UTF-16; a malformed byte becomes U+FFFD.
std::u16string to_utf16(std::string_view text) {
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // 0xxxxxxx is 1 byte, 110xxxxx is 2, 1110xxxx is 3 and 11110xxx is 4. A continuation byte,
        // or 0xF8 and above, as a lead gives 0, which is invalid.
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        char32_t code = length == 1   ? lead
                        : length == 2 ? lead & 0x1F
                        : length == 3 ? lead & 0x0F
                                      : lead & 0x07;
        // A sequence cut off by the end of the text is invalid.
        bool valid = length != 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Only one byte is consumed, so the following bytes are read again as leads. For example,
        // a trailing "\xE2\x82" gives two U+FFFD: E2 is cut short, and 82 is no lead.
        if (!valid || code > 0x10FFFF) {
            out.push_back(u'\uFFFD');
            i += 1;
            continue;
        }
        // Surrogate pair: U+1F600 becomes 0xF600, so high = 0xD800 + 0x3D = 0xD83D and low =
        // 0xDC00 + 0x200 = 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// Red in the low byte, then green, then blue; the top byte stays 0.
std::uint32_t colour_ref(Rgb colour) {
    return static_cast<std::uint32_t>(colour.red) |
           (static_cast<std::uint32_t>(colour.green) << 8) |
           (static_cast<std::uint32_t>(colour.blue) << 16);
}

}  // namespace

EmfRecorder::EmfRecorder(const EmfFrame& frame, std::string_view description)
    : frame_(frame), description_(to_utf16(description)) {}

void EmfRecorder::add_record(std::uint32_t type, std::initializer_list<std::uint32_t> values) {
    // 8 bytes for type and size, plus 4 per value.
    const auto size = static_cast<std::uint32_t>(8 + 4 * values.size());
    // A stream counts its bytes in 32 bits: records that would carry it (and its end-of-file
    // record) past that are left out, so that what is recorded stays a whole picture.
    const std::uint32_t room = UINT32_MAX - header_size() - records_bytes_;
    const std::uint32_t needed = type == EMR_EOF ? size : size + EOF_RECORD_SIZE;
    // After end(), and once room runs out, records are dropped without any sign to the caller.
    if (ended_ || room < needed) return;
    put32(records_, type);
    put32(records_, size);
    for (const std::uint32_t value : values) put32(records_, value);
    records_bytes_ += size;
    ++record_count_;
    // records_bytes_ keeps counting handed-over records, because the header needs the total.
    if (sink_ != nullptr && records_.size() >= SINK_BLOCK_BYTES) hand_over_records();
}

void EmfRecorder::hand_over_records() {
    sink_->append(records_);
    records_.clear();
}

void EmfRecorder::set_map_mode(MapMode mode) {
    add_record(EMR_SETMAPMODE, {static_cast<std::uint32_t>(mode)});
}

void EmfRecorder::set_background_mode(BackgroundMode mode) {
    add_record(EMR_SETBKMODE, {static_cast<std::uint32_t>(mode)});
}

void EmfRecorder::select_pen(int pen_id, const PenSpec& pen) {
    // Linear search; a pen's stream handle is its position in pen_ids_ plus 1, since handle 0 is
    // reserved.
    auto found = std::find(pen_ids_.begin(), pen_ids_.end(), pen_id);
    if (found == pen_ids_.end()) {
        pen_ids_.push_back(pen_id);
        found = pen_ids_.end() - 1;
        // Only the spec given with an id's first selection is written; later specs for the same id
        // are not looked at.
        const auto handle = static_cast<std::uint32_t>(found - pen_ids_.begin() + 1);
        // Values: handle, style, width, a 0, colour. The player reads style, width and colour at
        // offsets 12, 16 and 24. A negative width is written as 0.
        add_record(EMR_CREATEPEN, {handle, static_cast<std::uint32_t>(pen.style),
                                   bits(std::max(pen.width, 0)), 0, colour_ref(pen.colour)});
    }
    // The pen is selected even in the call that just created it.
    add_record(EMR_SELECTOBJECT, {static_cast<std::uint32_t>(found - pen_ids_.begin() + 1)});
}

// A move does not widen the bounds; only lines do.
void EmfRecorder::move_to(std::int32_t x, std::int32_t y) {
    add_record(EMR_MOVETOEX, {bits(x), bits(y)});
    x_ = x;
    y_ = y;
}

// bounds_ stays {0, 0, -1, -1} (right before left) until the first line. The first point then sets
// both corners.
void EmfRecorder::widen_bounds(std::int32_t x, std::int32_t y) {
    if (!any_line_) {
        bounds_[0] = bounds_[2] = x;
        bounds_[1] = bounds_[3] = y;
        any_line_ = true;
        return;
    }
    bounds_[0] = std::min(bounds_[0], x);
    bounds_[1] = std::min(bounds_[1], y);
    bounds_[2] = std::max(bounds_[2], x);
    bounds_[3] = std::max(bounds_[3], y);
}

void EmfRecorder::line_to(std::int32_t x, std::int32_t y) {
    // Both ends widen the bounds. The start is the current position, which is (0, 0) before any
    // move.
    widen_bounds(x_, y_);
    widen_bounds(x, y);
    add_record(EMR_LINETO, {bits(x), bits(y)});
    x_ = x;
    y_ = y;
}

void EmfRecorder::end() {
    // Calling end() again does nothing, so exactly one end-of-file record is written.
    if (ended_) return;
    // No palette; its offset; this record's size.
    add_record(EMR_EOF, {0, 16, EOF_RECORD_SIZE});
    ended_ = true;
    // Hands over whatever is left, even below the block size, so the sink holds every record.
    if (sink_ != nullptr) hand_over_records();
}

std::uint32_t EmfRecorder::header_size() const {
    const auto description_bytes = static_cast<std::uint32_t>(description_.size() * 2);
    // The UTF-16 description is padded to a multiple of 4 bytes. For example, 5 units are 10
    // bytes, padded to 12, giving a size of 120.
    return HEADER_SIZE + (description_bytes + 3) / 4 * 4;
}

std::vector<std::uint8_t> EmfRecorder::header() const {
    const std::uint32_t size = header_size();
    std::vector<std::uint8_t> out;
    out.reserve(size);
    put32(out, EMR_HEADER);
    put32(out, size);
    // Bounds of the lines drawn, in device pixels, come before the frame.
    for (const std::int32_t value : bounds_) put32(out, bits(value));
    for (const std::int32_t value : {frame_.left, frame_.top, frame_.right, frame_.bottom}) {
        put32(out, bits(value));
    }
    put32(out, EMF_SIGNATURE);
    put32(out, EMF_VERSION);
    // Total bytes, header included.
    put32(out, size + records_bytes_);
    // The +1 counts the header record itself.
    put32(out, record_count_ + 1);
    put16(out, static_cast<std::uint16_t>(pen_ids_.size() + 1));  // handle 0 is reserved
    put16(out, 0);
    put32(out, static_cast<std::uint32_t>(description_.size()));
    // The description sits right after the fixed header; offset 0 means there is none.
    put32(out, description_.empty() ? 0 : HEADER_SIZE);
    put32(out, 0);  // no palette entries
    put32(out, bits(EMF_DEVICE_WIDTH));
    put32(out, bits(EMF_DEVICE_HEIGHT));
    // Millimetres of the reference device.
    put32(out, bits(DEVICE_MICROMETRES_X / 1000));
    put32(out, bits(DEVICE_MICROMETRES_Y / 1000));
    put32(out, 0);  // no pixel format
    put32(out, 0);
    put32(out, 0);  // no OpenGL records
    put32(out, bits(DEVICE_MICROMETRES_X));
    put32(out, bits(DEVICE_MICROMETRES_Y));
    for (const char16_t unit : description_) put16(out, static_cast<std::uint16_t>(unit));
    // Fills the description's padding with zeros.
    out.resize(size, 0);
    return out;
}

std::vector<std::uint8_t> EmfRecorder::finish() {
    end();
    // The header is built after end(), so its size and count include the end-of-file record.
    std::vector<std::uint8_t> out = header();
    out.insert(out.end(), records_.begin(), records_.end());
    records_.clear();
    return out;
}

EmfRecording::EmfRecording(const std::optional<std::string>& file_name, const EmfFrame& frame,
                           std::string_view description)
    : recorder_(std::make_unique<EmfRecorder>(frame, description)) {
    // Without a name, the records stay in the recorder's memory.
    if (!file_name) return;
    file_ = std::make_unique<ReplacingFile>(*file_name);
    // If the file cannot be started, no sink is set and the records stay in memory.
    if (file_->failed()) return;
    // Room for the header, which is written when the records are all counted.
    file_->append(std::vector<std::uint8_t>(recorder_->header_size(), 0));
    recorder_->stream_records_to(file_.get());
}

std::vector<std::uint8_t> EmfRecording::finish() {
    if (file_ == nullptr) return recorder_->finish();
    // end() first, so the last records reach the file and the header counts the end-of-file record
    // before it overwrites the reserved zeros.
    recorder_->end();
    file_->write_at(0, recorder_->header());
    file_->commit();
    // A file recording gives an empty vector.
    return {};
}

}  // namespace platform
