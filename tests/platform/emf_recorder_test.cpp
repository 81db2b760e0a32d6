// The metafile recorder's byte stream, read back with libUEMF, an EMF reader independent of it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/emf_recorder.h"
#include "uemf.h"
#include "uemf_endian.h"
#include "uemf_safe.h"

namespace {

using namespace platform;

// Holds one record's type and a copy of its bytes. The length of the copy is the size that libUEMF
// read from the record.
struct Record {
    std::uint32_t type;
    std::vector<char> bytes;
};

// Splits the stream into records, each checked by libUEMF for its size and its contents.
std::vector<Record> read_records(std::vector<std::uint8_t> stream) {
    // Walks the stream record by record, advancing by each record's own size. It stops with a
    // failure at the first record whose size does not fit before the end, since past that point no
    // later record can be located.
    std::vector<Record> records;
    // The stream is copied into a char vector because the libUEMF checks take char pointers and a
    // non-const limit.
    std::vector<char> bytes(stream.begin(), stream.end());
    const char* at = bytes.data();
    char* limit = bytes.data() + bytes.size();
    while (at < limit) {
        std::uint32_t size = 0;
        std::uint32_t type = 0;
        // torev 1: the record is still in the order it was written (this machine's).
        if (U_emf_record_sizeok(at, limit, &size, &type, 1) == 0) {
            ADD_FAILURE() << "record size at offset " << (at - bytes.data());
            break;
        }
        // A failed content check is reported but does not stop the walk, since the size already
        // checked lets it reach the next record.
        EXPECT_NE(U_emf_record_safe(at), 0) << "record type " << type;
        records.push_back({type, std::vector<char>(at, at + size)});
        at += size;
    }
    return records;
}

// Copies at most the record's length, so for a record shorter than T the remaining fields stay
// value-initialised, reading as zero rather than past the vector.
template <typename T>
T as(const Record& record) {
    T value{};
    std::memcpy(&value, record.bytes.data(), std::min(sizeof(T), record.bytes.size()));
    return value;
}

// The description is nDescription UTF-16 units stored at offDescription bytes from the record's
// start, two bytes per unit. An empty description gives an empty string.
std::u16string description_of(const Record& header_record) {
    const auto header = as<U_EMRHEADER>(header_record);
    std::u16string text(header.nDescription, u'\0');
    std::memcpy(text.data(), header_record.bytes.data() + header.offDescription,
                header.nDescription * 2);
    return text;
}

// The pen ids 7 and 3 are the caller's, while the stream numbers pens 1 and 2 in the order they
// were created, after the reserved handle 0. Selecting id 7 again adds only a SELECTOBJECT for
// handle 1 and no new CREATEPEN.
TEST(EmfRecorder, PensMovesAndLinesReadBack) {
    EmfRecorder recorder({0, 0, 164084, 129032}, std::string("VORA-KX\0\0\0", 10));
    recorder.set_map_mode(MapMode::text);
    recorder.set_background_mode(BackgroundMode::transparent);
    recorder.select_pen(7, {PenStyle::solid, 1, WHITE});
    recorder.move_to(10, 20);
    recorder.select_pen(3, {PenStyle::dash, 2, Rgb{0, 255, 255}});
    recorder.line_to(110, 5);
    recorder.select_pen(7, {PenStyle::solid, 1, WHITE});  // already in the stream
    recorder.line_to(-4, 300);
    const std::vector<std::uint8_t> stream = recorder.finish();
    const std::vector<Record> records = read_records(stream);

    // Twelve records: the header, two mode records, two create-and-select pairs, the move, a line,
    // a reselect, a line, and the end.
    const std::vector<std::uint32_t> types = {
        U_EMR_HEADER,       U_EMR_SETMAPMODE,   U_EMR_SETBKMODE, U_EMR_CREATEPEN,
        U_EMR_SELECTOBJECT, U_EMR_MOVETOEX,     U_EMR_CREATEPEN, U_EMR_SELECTOBJECT,
        U_EMR_LINETO,       U_EMR_SELECTOBJECT, U_EMR_LINETO,    U_EMR_EOF};
    std::vector<std::uint32_t> read_types;
    for (const Record& r : records) read_types.push_back(r.type);
    ASSERT_EQ(read_types, types);

    const auto header = as<U_EMRHEADER>(records[0]);
    EXPECT_EQ(header.dSignature, U_ENHMETA_SIGNATURE);
    EXPECT_EQ(header.nVersion, 0x00010000u);
    EXPECT_EQ(header.nBytes, stream.size());
    EXPECT_EQ(header.nRecords, records.size());
    EXPECT_EQ(header.nHandles, 3);  // two pens and the reserved handle 0
    EXPECT_EQ(header.rclFrame.left, 0);
    EXPECT_EQ(header.rclFrame.right, 164084);
    EXPECT_EQ(header.rclFrame.bottom, 129032);
    EXPECT_EQ(header.rclBounds.left, -4);  // the lines' extent
    EXPECT_EQ(header.rclBounds.top, 5);
    EXPECT_EQ(header.rclBounds.right, 110);
    EXPECT_EQ(header.rclBounds.bottom, 300);
    EXPECT_EQ(header.szlDevice.cx, EMF_DEVICE_WIDTH);
    // The description keeps its embedded NULs, all ten units of them.
    EXPECT_EQ(description_of(records[0]), std::u16string(u"VORA-KX\0\0\0", 10));

    EXPECT_EQ(as<U_EMRSETMAPMODE>(records[1]).iMode, static_cast<std::uint32_t>(U_MM_TEXT));
    EXPECT_EQ(as<U_EMRSETBKMODE>(records[2]).iMode, static_cast<std::uint32_t>(U_TRANSPARENT));
    const auto white = as<U_EMRCREATEPEN>(records[3]);
    EXPECT_EQ(white.ihPen, 1u);
    EXPECT_EQ(white.lopn.lopnStyle, static_cast<std::uint32_t>(U_PS_SOLID));
    EXPECT_EQ(white.lopn.lopnWidth.x, 1);
    EXPECT_EQ(white.lopn.lopnColor.Red, 255);
    EXPECT_EQ(white.lopn.lopnColor.Blue, 255);
    EXPECT_EQ(as<U_EMRSELECTOBJECT>(records[4]).ihObject, 1u);
    EXPECT_EQ(as<U_EMRMOVETOEX>(records[5]).ptl.x, 10);
    EXPECT_EQ(as<U_EMRMOVETOEX>(records[5]).ptl.y, 20);
    const auto cyan = as<U_EMRCREATEPEN>(records[6]);
    EXPECT_EQ(cyan.ihPen, 2u);
    EXPECT_EQ(cyan.lopn.lopnStyle, static_cast<std::uint32_t>(U_PS_DASH));
    EXPECT_EQ(cyan.lopn.lopnWidth.x, 2);
    EXPECT_EQ(cyan.lopn.lopnColor.Red, 0);
    EXPECT_EQ(cyan.lopn.lopnColor.Green, 255);
    EXPECT_EQ(cyan.lopn.lopnColor.Blue, 255);
    // Record 9 is the reselection of the first pen, which reuses handle 1.
    EXPECT_EQ(as<U_EMRSELECTOBJECT>(records[9]).ihObject, 1u);
    EXPECT_EQ(as<U_EMRLINETO>(records[10]).ptl.x, -4);
    EXPECT_EQ(as<U_EMRLINETO>(records[10]).ptl.y, 300);
    const auto end = as<U_EMREOF>(records[11]);
    EXPECT_EQ(end.cbPalEntries, 0u);
    std::uint32_t size_last = 0;  // the record's last field repeats its size
    std::memcpy(&size_last, records[11].bytes.data() + records[11].bytes.size() - 4, 4);
    EXPECT_EQ(size_last, records[11].bytes.size());
}

// Only the header and the end record are written. The frame passed in is kept, while the bounds
// are left with left above right because nothing was drawn.
TEST(EmfRecorder, EmptyPictureKeepsItsFrame) {
    EmfRecorder recorder({0, 0, 1016, 1016}, "");
    const std::vector<Record> records = read_records(recorder.finish());
    ASSERT_EQ(records.size(), 2u);
    const auto header = as<U_EMRHEADER>(records[0]);
    EXPECT_EQ(header.rclFrame.right, 1016);
    EXPECT_EQ(header.rclFrame.bottom, 1016);
    EXPECT_GT(header.rclBounds.left, header.rclBounds.right);  // nothing drawn
    EXPECT_EQ(header.nDescription, 0u);
    EXPECT_EQ(header.nHandles, 1);
    EXPECT_EQ(records[1].type, static_cast<std::uint32_t>(U_EMR_EOF));
}

// The UTF-8 description is stored as UTF-16. A code point beyond the basic plane becomes a
// surrogate pair. Each invalid byte, whether stray or part of a sequence cut short, becomes one
// U+FFFD, so the two-byte fragment gives two.
TEST(EmfRecorder, DescriptionInUtf16) {
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"VORA-KX", u"VORA-KX"},
        {"ﾒﾀ表示", u"ﾒﾀ表示"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},  // outside the basic plane: a surrogate pair
        {"a\xFF"
         "b",
         u"a\uFFFD"
         "b"},                          // a stray byte
        {"\xE8\xA1", u"\uFFFD\uFFFD"},  // cut short
    };
    for (const auto& c : cases) {
        EmfRecorder recorder({}, c.utf8);
        EXPECT_EQ(description_of(read_records(recorder.finish())[0]), c.utf16) << c.utf8;
    }
}

// A file recording streams its records to disk in blocks and writes its header last: the file
// holds the same bytes as a recording of the same calls in memory.
TEST(EmfRecording, FileHoldsTheSameBytesAsMemory) {
    // The process id in the folder name keeps runs in parallel from sharing a file.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("emf_recording_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string name = (folder / "big.emf").string();
    // The same drawing goes to both recordings, so any difference in the bytes can only come from
    // where they are kept.
    const auto draw = [](EmfRecorder& r) {
        r.set_map_mode(MapMode::text);
        r.select_pen(1, {PenStyle::solid, 1, WHITE});
        // 20,000 lines: some 320 KB of records, several blocks.
        for (int i = 0; i < 20000; ++i) {
            // Every hundredth line selects pen 2, 3 or 4 in turn, since i / 100 % 3 cycles 0, 1,
            // 2. Only the first three of these 200 selections create a pen, and the rest reselect
            // one.
            if (i % 100 == 0) r.select_pen(2 + i / 100 % 3, {PenStyle::solid, 1, Rgb{255, 0, 0}});
            r.line_to(i % 997, i % 991 - 500);
        }
    };
    EmfRecording on_disk(name, {0, 0, 1016, 1016}, "VORA-KX");
    EmfRecording in_memory(std::nullopt, {0, 0, 1016, 1016}, "VORA-KX");
    ASSERT_EQ(on_disk.failure(), "");
    draw(on_disk.recorder());
    draw(in_memory.recorder());
    // A recording to a file returns no bytes from finish. Its output is only in the file, and
    // failure stays empty when writing succeeded.
    EXPECT_TRUE(on_disk.finish().empty());
    EXPECT_EQ(on_disk.failure(), "");
    const std::vector<std::uint8_t> expected = in_memory.finish();
    std::ifstream file(name, std::ios::binary);
    const std::vector<std::uint8_t> written((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(written, expected);
    // Header, map mode, the first pen made and selected, three more pens made, 200 selections,
    // the lines and the end.
    EXPECT_EQ(read_records(written).size(), 1u + 1u + 2u + 3u + 200u + 20000u + 1u);
    std::filesystem::remove_all(folder);
}

}  // namespace
