// Point records written and read back through each layout code, against lines worked out by hand
// from the layouts' column rules.
#include "pointfile/point_record.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using pointfile::PointRecord;

// A data file in a fresh folder, with helpers to put bytes in and look at what landed on disk.
class PointFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pointfile-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Opens a data file holding `bytes` (a new name on every call: files stay open for the run).
    recordio::SequentialFile& file_with(const std::string& bytes) {
        const fs::path path = folder_ / ("f" + std::to_string(files_++) + ".dat");
        std::ofstream(path, std::ios::binary) << bytes;
        last_ = path;
        return recordio::open_file(path.string());
    }
    std::string disk_content() const {
        std::ifstream in(last_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    fs::path folder_;
    fs::path last_;
    int files_ = 0;
};

void expect_same_record(const PointRecord& expected, const PointRecord& actual, double tolerance) {
    EXPECT_EQ(expected.number, actual.number);
    EXPECT_NEAR(expected.first, actual.first, tolerance);
    EXPECT_NEAR(expected.second, actual.second, tolerance);
    EXPECT_EQ(expected.z, actual.z);
}

struct RoundTripCase {
    pointfile::LayoutCode code;
    PointRecord written;
    std::string line;       // without CR LF
    PointRecord read_back;  // as the same code reads the line again
    double tolerance;       // on the coordinates read back
};

const std::vector<RoundTripCase> round_trip_cases = {
    {0,
     {101, 35123.45, -1234.5, 12.5f},
     "    101   35123.4   -1234.5    12.500",
     {101, 35123.4, -1234.5, 12.5f},
     0.0},
    {1,
     {101, 35123.45, -1234.5, 123.456f},
     "    101   35123.4   -1234.50.1235E+03",
     {101, 35123.4, -1234.5, 123.5f},
     0.0},
    {2,
     {1, 35123.45, -1234.5, 12.5f},
     "           1   35123.4500000000000000   -1234.5000000000000000      12.5000000",
     {1, 35123.45, -1234.5, 12.5f},
     0.0},
    {3,
     {7, 35.5, 139.75, 12.5f},
     "      7  35.50000 139.75000    12.500",
     {7, 35.5, 139.75, 12.5f},
     0.0},
    {4,
     {7, -35.123456, 139.75, 12.34f},
     "      7 -35.12346 139.750000.1234E+02",
     {7, -35.12346, 139.75, 12.34f},
     0.0},
    {5,
     {-2147483647 - 1, 35.5, -0.0001, -0.0001f},
     " -2147483648      35.5000000000000000 -1.0000000000000000D-004 -9.9999997E-005",
     {-2147483647 - 1, 35.5, -0.0001, -0.0001f},
     0.0},
    // 35 degrees 30.5 minutes and 139 degrees 45 minutes.
    {6,
     {12, 35.0 + 30.5 / 60.0, 139.75, 99999.5f},
     "     12 3530.5000 13945.000099999.500",
     {12, 35.0 + 30.5 / 60.0, 139.75, 99999.5f},
     1e-12},
    {7,
     {12, -(35.0 + 30.5 / 60.0), 139.75, 1.0f},
     "          12   -3530.5000000000000000   13945.0000000000000000       1.0000000",
     {12, -(35.0 + 30.5 / 60.0), 139.75, 1.0f},
     1e-12},
};

TEST_F(PointFileTest, EachCodeWritesItsLineAndReadsItBack) {
    for (const auto& c : round_trip_cases) {
        SCOPED_TRACE("layout code " + std::to_string(c.code));
        auto& file = file_with("old content that the first record cuts away\r\n");
        pointfile::write_point_record(file, c.code, c.written);
        pointfile::write_point_record(file, c.code, c.written);
        recordio::rewind(file);
        EXPECT_EQ(disk_content(), c.line + "\r\n" + c.line + "\r\n");
        for (int i = 0; i < 2; ++i) {
            PointRecord read;
            ASSERT_TRUE(pointfile::read_point_record(file, c.code, read));
            expect_same_record(c.read_back, read, c.tolerance);
        }
        PointRecord untouched{9, 1.0, 2.0, 3.0f};
        EXPECT_FALSE(pointfile::read_point_record(file, c.code, untouched));
    }
}

struct WriteCase {
    pointfile::LayoutCode code;
    PointRecord record;
    std::string line;
};

// Values at and past the widths of their fields.
const std::vector<WriteCase> field_width_cases = {
    {0, {1, 12345678.9, 0.0, 0.0f}, "      112345678.9       0.0     0.000"},
    {0, {1, -12345678.9, 0.0, 0.0f}, "      1**********       0.0     0.000"},
    {0, {10000000, 0.0, 0.0, 999999.5f}, "*******       0.0       0.0999999.500"},
    {3, {-1000000, 0.0, 0.0, 1000000.0f}, "*******   0.00000   0.00000**********"},
    {2,
     {10000000, 0.0, 0.0, 0.0f},
     "    10000000       0.0000000000000000       0.0000000000000000       0.0000000"},
    {6, {1, 0.0, 0.0, 100000.0f}, "      1    0.0000     0.0000*********"},
};

TEST_F(PointFileTest, ValuesTooWideForTheirFieldsBecomeAsterisks) {
    for (const auto& c : field_width_cases) {
        SCOPED_TRACE(c.line);
        auto& file = file_with("");
        pointfile::write_point_record(file, c.code, c.record);
        recordio::rewind(file);
        EXPECT_EQ(disk_content(), c.line + "\r\n");
    }
}

struct ReadCase {
    pointfile::LayoutCode code;
    std::string text;
    PointRecord expected;
};

const std::vector<ReadCase> read_cases = {
    // Missing columns of a short line read as zero; columns after 37 are ignored.
    {0, "     12\r\n", {12, 0.0, 0.0, 0.0f}},
    {0, "      5     100.0     200.0     3.000 extra text\n", {5, 100.0, 200.0, 3.0f}},
    // Blanks inside a field are ignored and a field without a point takes the layout's decimals.
    {0, "      1   1234567   12 345     1 500\r\n", {1, 123456.7, 1234.5, 1.5f}},
    // Codes 1 and 4 read an exponent field that touches the field before it.
    {4, "      7 -35.12346 139.750000.1234E+02\r\n", {7, -35.12346, 139.75, 12.34f}},
    // Code 6: 3530.5000 is 35 degrees and 30.5 minutes.
    {6, "      1 3530.5000 13945.0000   12.500\r\n", {1, 35.0 + 30.5 / 60.0, 139.75, 12.5f}},
    // Free format may run over several lines and drops what follows the fourth value.
    {5, "3 35.5\r\n\r\n139.75, 2.5 99 99\r\n", {3, 35.5, 139.75, 2.5f}},
    {7, "-4,-3530.5,13945,0\n", {-4, -(35.0 + 30.5 / 60.0), 139.75, 0.0f}},
};

TEST_F(PointFileTest, ReadsFieldsByTheirColumnsAndFreeFormatByItsSeparators) {
    for (const auto& c : read_cases) {
        SCOPED_TRACE(c.text);
        auto& file = file_with(c.text);
        PointRecord read;
        ASSERT_TRUE(pointfile::read_point_record(file, c.code, read));
        expect_same_record(c.expected, read, 1e-12);
        EXPECT_FALSE(pointfile::read_point_record(file, c.code, read));
    }
}

TEST_F(PointFileTest, FreeFormatRecordCutShortByTheEndIsNotUsed) {
    for (pointfile::LayoutCode code : {2, 5, 7}) {
        auto& file = file_with("1 2.0 3.0 4.0\r\n5 6.0\r\n");
        PointRecord read;
        ASSERT_TRUE(pointfile::read_point_record(file, code, read));
        const PointRecord before = read;
        EXPECT_FALSE(pointfile::read_point_record(file, code, read));
        expect_same_record(before, read, 0.0);
    }
}

TEST_F(PointFileTest, FreeFormatFieldsLeftUnsetKeepThePreviousRecordsValues) {
    auto& plane = file_with("1 10.0 20.0 3.5\r\n2,,21.0 /\r\n");
    PointRecord read;
    ASSERT_TRUE(pointfile::read_point_record(plane, 2, read));
    ASSERT_TRUE(pointfile::read_point_record(plane, 2, read));
    expect_same_record({2, 10.0, 21.0, 3.5f}, read, 0.0);

    // Packed angles left unset stay the degrees of the record before; they are not unpacked twice.
    auto& packed = file_with("1 3530.5 13945 1.0\r\n2,,13930,2.0\r\n");
    ASSERT_TRUE(pointfile::read_point_record(packed, 7, read));
    ASSERT_TRUE(pointfile::read_point_record(packed, 7, read));
    expect_same_record({2, 35.0 + 30.5 / 60.0, 139.5, 2.0f}, read, 1e-12);
}

TEST_F(PointFileTest, FirstRecordStartsFromZero) {
    auto& file = file_with(",,,,\r\n");
    PointRecord read;
    ASSERT_TRUE(pointfile::read_point_record(file, 5, read));
    expect_same_record({0, 0.0, 0.0, 0.0f}, read, 0.0);
}

TEST_F(PointFileTest, EmptyFileEndsAtOnce) {
    for (pointfile::LayoutCode code = 0; code <= 7; ++code) {
        auto& file = file_with("");
        PointRecord read;
        EXPECT_FALSE(pointfile::read_point_record(file, code, read));
    }
}

TEST_F(PointFileTest, CodesOutsideTheEightReadAndWriteNothing) {
    auto& file = file_with("      1     100.0     200.0     3.000\r\n");
    PointRecord read;
    EXPECT_FALSE(pointfile::read_point_record(file, 8, read));
    EXPECT_FALSE(pointfile::read_point_record(file, -1, read));
    pointfile::write_point_record(file, 8, {1, 2.0, 3.0, 4.0f});
    pointfile::write_point_record(file, -1, {1, 2.0, 3.0, 4.0f});
    // The line is still there for a known code, and nothing was written in front of it.
    ASSERT_TRUE(pointfile::read_point_record(file, 0, read));
    expect_same_record({1, 100.0, 200.0, 3.0f}, read, 0.0);
    recordio::rewind(file);
    EXPECT_EQ(disk_content(), "      1     100.0     200.0     3.000\r\n");
}

TEST_F(PointFileTest, ZReadAsSingleShowsItsErrorInFreeFormatOnly) {
    auto& in = file_with("      1       0.0       0.0   123.456\r\n");
    PointRecord read;
    ASSERT_TRUE(pointfile::read_point_record(in, 0, read));
    auto& free = file_with("");
    pointfile::write_point_record(free, 2, read);
    recordio::rewind(free);
    EXPECT_EQ(disk_content(),
              "           1       0.0000000000000000       0.0000000000000000     123.4560013\r\n");
    auto& fixed = file_with("");
    pointfile::write_point_record(fixed, 0, read);
    recordio::rewind(fixed);
    EXPECT_EQ(disk_content(), "      1       0.0       0.0   123.456\r\n");
}

}  // namespace
