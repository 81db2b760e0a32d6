/*
 * Reads back the byte stream that EmfRecorder writes. read_emf_header takes the frame and the
 * reference-device sizes from fixed offsets in the header record. play_emf walks the records by
 * their size fields, keeps the pens created so far under their stream handles, and turns pen
 * selections, moves and lines into calls on the EmfPlayback callbacks that are set. Records of
 * other types, including the header itself, are stepped over.
 */
#include "platform/emf_player.h"

#include <map>

#include "platform/emf_records.h"

namespace platform {

namespace {

using namespace emf;

// Little-endian: byte 0 is the low byte. The caller must keep offset + 4 within bytes.
std::uint32_t u32_at(std::span<const std::uint8_t> bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        value |= static_cast<std::uint32_t>(bytes[offset + k]) << (8 * k);
    }
    return value;
}

std::int32_t i32_at(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int32_t>(u32_at(bytes, offset));
}

PenSpec pen_of(std::span<const std::uint8_t> record) {
    const std::uint32_t style = u32_at(record, 12);
    const std::uint32_t colour = u32_at(record, 24);
    // Style values past dash_dot_dot fall back to solid. The width comes from offset 16, and the
    // colour's low byte is red, then green, then blue.
    return {style <= static_cast<std::uint32_t>(PenStyle::dash_dot_dot)
                ? static_cast<PenStyle>(style)
                : PenStyle::solid,
            i32_at(record, 16),
            Rgb{static_cast<std::uint8_t>(colour & 0xFF),
                static_cast<std::uint8_t>((colour >> 8) & 0xFF),
                static_cast<std::uint8_t>((colour >> 16) & 0xFF)}};
}

}  // namespace

std::optional<EmfHeaderFacts> read_emf_header(std::span<const std::uint8_t> stream) {
    // Only the stream's length and the first record's type are checked, not the header's own size
    // field.
    if (stream.size() < HEADER_SIZE || u32_at(stream, 0) != EMR_HEADER) return std::nullopt;
    EmfHeaderFacts facts;
    facts.frame = {i32_at(stream, 24), i32_at(stream, 28), i32_at(stream, 32), i32_at(stream, 36)};
    facts.device_x = i32_at(stream, 72);
    facts.device_y = i32_at(stream, 76);
    facts.device_micrometres_x = i32_at(stream, 100);
    facts.device_micrometres_y = i32_at(stream, 104);
    return facts;
}

bool play_emf(std::span<const std::uint8_t> stream, const EmfPlayback& playback) {
    std::map<std::uint32_t, PenSpec> pens;
    std::size_t at = 0;
    // The subtraction cannot wrap, because at only grows by sizes that were checked to fit. Fewer
    // than 8 remaining bytes end the loop.
    while (stream.size() - at >= 8) {
        const std::uint32_t type = u32_at(stream, at);
        const std::uint32_t size = u32_at(stream, at + 4);
        // A record must hold at least its type and size, stay 4-byte aligned, and end within the
        // stream.
        if (size < 8 || size % 4 != 0 || size > stream.size() - at) return false;
        const std::span<const std::uint8_t> record = stream.subspan(at, size);
        if (type == EMR_EOF) return true;
        // Create, select, move and line records too short for their fields are stepped over
        // silently.
        if (type == EMR_CREATEPEN && size >= 28) {
            // A later pen created with the same handle replaces the earlier one.
            pens[u32_at(record, 8)] = pen_of(record);
        } else if (type == EMR_SELECTOBJECT && size >= 12) {
            const auto found = pens.find(u32_at(record, 8));
            if (found != pens.end() && playback.select_pen) playback.select_pen(found->second);
        } else if ((type == EMR_MOVETOEX || type == EMR_LINETO) && size >= 16) {
            const auto& step = type == EMR_MOVETOEX ? playback.move_to : playback.line_to;
            if (step) step(i32_at(record, 8), i32_at(record, 12));
        }
        at += size;
    }
    // Without an end-of-file record, the result is true only if the records end exactly at the
    // stream's end; 1 to 7 trailing bytes give false.
    return at == stream.size();
}

}  // namespace platform
