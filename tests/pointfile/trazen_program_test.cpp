// The point-file conversion run as a user runs it, on generated point files: large files, every
// layout through the program and back, the reference datum shifts, and runs that end early.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "program_run.h"

namespace {

using testsupport::read_file;
using testsupport::run_program;
using testsupport::ScratchDir;

// Every parameter line ends in CR LF, the same line end that lines_of splits on and that the
// expected console and work texts use.
constexpr const char* CRLF = "\r\n";
constexpr double GEOGRAPHIC[2] = {9000.0, 18000.0};  // packed 90 and 180 degrees
constexpr double ORIGIN[2] = {3600.0, 13950.0};      // 36 degrees, 139 degrees 50 minutes

// Builds the parameter file as two heading lines, a line of select, start and end, then the input
// pair followed by the output pair. With the stream's default format, parameters(1, 50001, 250000,
// ORIGIN, GEOGRAPHIC) gives third line "1 50001 250000" and fourth line "3600 13950 9000 18000".
std::string parameters(int select, int start, int end, const double (&in)[2],
                       const double (&out)[2]) {
    std::ostringstream text;
    text << "heading one\r\nheading two\r\n"
         << select << ' ' << start << ' ' << end << CRLF << in[0] << ' ' << in[1] << ' ' << out[0]
         << ' ' << out[1] << CRLF;
    return text.str();
}

// The answers to the four menus, between the two pauses.
std::string answers(int ifmt1, int geodetic_system, int ifmt2, int offset) {
    // For example answers(3, 1, 3, 0) is "\n3\n1\n3\n0\n\n". The leading newline passes the first
    // pause, and the final extra newline passes the closing pause.
    return "\n" + std::to_string(ifmt1) + "\n" + std::to_string(geodetic_system) + "\n" +
           std::to_string(ifmt2) + "\n" + std::to_string(offset) + "\n\n";
}

// Pads on the left only. Text wider than the field comes back whole and uncut, so right("1234567",
// 5) is still 7 characters, and right("42", 5) is "   42".
std::string right(std::string_view text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + std::string(text);
}

// The minus sign counts toward the width, so integer_field(-12, 7) is "    -12".
std::string integer_field(long value, std::size_t width) {
    return right(std::to_string(value), width);
}

// Splits on CR LF. Text with no final CR LF still yields its last line, a trailing CR LF adds no
// empty line, and two CR LF in a row give an empty line. "a\r\n\r\nb" gives {"a", "", "b"}, and
// empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find("\r\n", from);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(from, end - from));
        // Skips the two-character line end. When no CR LF was found, end equals the size and this
        // jumps past it, which ends the loop.
        from = end + 2;
    }
    return lines;
}

// The next search starts one character after the last match, so overlapping matches count: "aaa"
// holds "aa" twice.
std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// Reads a right-aligned field as a number. Leading blanks are dropped, and the Fortran exponent
// letters D and E become 'e' so std::from_chars accepts " 1.5D+02" as 150. The conversion must use
// every remaining character, so trailing blanks or a leading '+' are recorded as test failures,
// and the value is still returned. A field of blanks only makes substr throw std::out_of_range.
double number_in(std::string_view text) {
    std::string plain(text.substr(text.find_first_not_of(' ')));
    for (char& c : plain) {
        if (c == 'D' || c == 'E') c = 'e';
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    EXPECT_EQ(error, std::errc()) << text;
    EXPECT_EQ(end, plain.data() + plain.size()) << text;
    return value;
}

// A free-format point record: number in 12 columns, coordinates in 25 each, z in 16.
struct FreeRecord {
    // The first coordinate: latitude in the datum tests, or the first plane or geographic value in
    // the layout tests.
    double first;
    double second;
};
// 12 + 25 + 25 + 16 makes the 78 columns. Only the two coordinate fields are read; the point
// number and z are not checked.
FreeRecord free_record(const std::string& line) {
    EXPECT_EQ(line.size(), 78u) << line;
    return {number_in(line.substr(12, 25)), number_in(line.substr(37, 25))};
}

// A code 3 record (I7,2F10.5,F10.3) of point i at fixed coordinates.
std::string code3_line(long i) {
    // Each line is 7 + 30 + 2 = 39 bytes for numbers up to 7 digits, and the tests count on this
    // when they check output sizes as records times 39.
    return integer_field(i, 7) + "  35.00000 139.00000     1.000\r\n";
}

std::string code3_file(long records) {
    std::string text;
    text.reserve(static_cast<std::size_t>(records) * 39);
    for (long i = 1; i <= records; ++i) text += code3_line(i);
    return text;
}

// The running progress line, with the read and written counts in 7 columns each.
std::string progress(long read, long written) {
    return " READ DATA =" + integer_field(read, 7) +
           "  /  WRITTEN DATA =" + integer_field(written, 7) + CRLF;
}

// The two closing count lines, with their counts in 8 columns each.
std::string count_lines(long read, long written) {
    return "  READ   DATA NUMBER =" + integer_field(read, 8) + CRLF +
           " WRITTEN DATA NUMBER =" + integer_field(written, 8) + CRLF;
}

// Copies all 250000 records, from code 3 to code 3, with no selection. A progress line comes only
// at 100000 and 200000 records written, and none at 250000, so exactly two appear. A blank line
// comes before them.
TEST(TrazenProgram, ProgressLineAtEveryHundredThousandWritten) {
    ScratchDir dir;
    dir.write("input/trazen.par", parameters(0, 0, 0, GEOGRAPHIC, GEOGRAPHIC));
    const std::string input = code3_file(250000);
    dir.write("trazen1.dat", input);
    const auto run = run_program("trazen", dir, answers(3, 1, 3, 0));
    ASSERT_EQ(run.status, 0);
    const std::string expected_tail =
        progress(100000, 100000) + progress(200000, 200000) + count_lines(250000, 250000);
    EXPECT_EQ(count_of(run.out, " READ DATA ="), 2u);
    // On the console the count lines are followed directly by the closing pause text, while the
    // work file ends with the count lines.
    EXPECT_NE(run.out.find("\r\n\r\n" + expected_tail + "*** Finish ***"), std::string::npos);
    const std::string work = dir.read("trazen.wrk");
    EXPECT_EQ(count_of(work, " READ DATA ="), 2u);
    EXPECT_TRUE(work.ends_with("\r\n\r\n" + expected_tail));
    // Code 3 written back as code 3 reproduces every input byte.
    EXPECT_EQ(dir.read("trazen2.dat"), input);
}

// Select 1 keeps records 50001 to 250000 of 260000. When 100000 have been written, 50000 skipped
// records plus 100000 kept ones have been read, giving 150000. The last read count is 250001, one
// record past the end of the range. The run writes 250000 − 50001 + 1 = 200000 records, which is
// 7800000 bytes.
TEST(TrazenProgram, ProgressReadCountIncludesSkippedRecords) {
    ScratchDir dir;
    dir.write("input/trazen.par", parameters(1, 50001, 250000, GEOGRAPHIC, GEOGRAPHIC));
    dir.write("trazen1.dat", code3_file(260000));
    const auto run = run_program("trazen", dir, answers(3, 1, 3, 0));
    ASSERT_EQ(run.status, 0);
    const std::string expected_tail =
        progress(150000, 100000) + progress(250000, 200000) + count_lines(250001, 200000);
    EXPECT_TRUE(dir.read("trazen.wrk").ends_with(expected_tail));
    const std::string output = dir.read("trazen2.dat");
    EXPECT_TRUE(output.starts_with(code3_line(50001)));
    EXPECT_TRUE(output.ends_with(code3_line(250000)));
    EXPECT_EQ(output.size(), 200000u * 39u);
}

// Only the input folder exists, held by an empty file. The single newline passes the first pause,
// and then the missing parameter file ends the run with status 1. The pause prompt and the error
// share one line because typed input is not echoed.
TEST(TrazenProgram, AbsentParameterFileEndsTheRunAfterTheFirstPause) {
    ScratchDir dir;
    dir.write("input/.keep", "");
    const auto run = run_program("trazen", dir, "\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "*** Processing is started. *** // press <Enter>"
              "*ERR* IO-09 end of file: input/trazen.par\r\n");
    // After the failed run the parameter file exists and is empty.
    EXPECT_TRUE(dir.exists("input/trazen.par"));
    EXPECT_EQ(dir.read("input/trazen.par"), "");
}

// One reference row: the mode, the starting latitude and longitude, and the expected shifted
// latitude and longitude.
struct ShiftRow {
    int mode;
    double lat, lon, shifted_lat, shifted_lon;
};

// Reads the reference CSV, skipping its heading line and blank lines, and takes five numeric
// fields from each row.
std::vector<ShiftRow> reference_shifts() {
    std::istringstream csv(read_file(REFERENCE_DIR "/datum_shift.csv"));
    std::vector<ShiftRow> rows;
    std::string line;
    std::getline(csv, line);  // heading
    while (std::getline(csv, line)) {
        if (line.empty()) continue;
        std::vector<double> v;
        std::size_t from = 0;
        for (int i = 0; i < 5; ++i) {
            // On the fifth field no comma follows, so comma is npos, the length comma − from is
            // huge, and substr takes the rest of the line.
            const std::size_t comma = line.find(',', from);
            v.push_back(number_in(line.substr(from, comma - from)));
            from = comma + 1;
        }
        rows.push_back({static_cast<int>(v[0]), v[1], v[2], v[3], v[4]});
    }
    return rows;
}

// Free-format records of number, latitude, longitude and z = 0.
std::string code5_file(const std::vector<FreeRecord>& points) {
    std::string text;
    for (std::size_t i = 0; i < points.size(); ++i) {
        char buffer[64];
        auto end = std::to_chars(buffer, buffer + sizeof buffer, i + 1).ptr;
        *end++ = ' ';
        end = std::to_chars(end, buffer + sizeof buffer, points[i].first).ptr;
        *end++ = ' ';
        end = std::to_chars(end, buffer + sizeof buffer, points[i].second).ptr;
        text += std::string(buffer, end) + " 0\r\n";
    }
    return text;
}

// Shifts the points with the program (free format in and out) and returns the shifted points.
std::vector<FreeRecord> shift_with_program(const std::vector<FreeRecord>& points, int mode,
                                           std::string* work = nullptr) {
    ScratchDir dir;
    dir.write("input/trazen.par", parameters(0, 0, 0, GEOGRAPHIC, GEOGRAPHIC));
    dir.write("trazen1.dat", code5_file(points));
    const auto run = run_program("trazen", dir, answers(5, mode == 1 ? 2 : 1, 5, mode));
    EXPECT_EQ(run.status, 0);
    std::vector<FreeRecord> shifted;
    for (const auto& line : lines_of(dir.read("trazen2.dat"))) shifted.push_back(free_record(line));
    if (work != nullptr) *work = dir.read("trazen.wrk");
    return shifted;
}

// Runs each mode once over its rows, in file order, and checks every shifted point against the
// reference to within 1e-9 degree.
TEST(TrazenProgram, DatumShiftMatchesTheReferenceRowsWithOneWorkLineEach) {
    const auto rows = reference_shifts();
    ASSERT_FALSE(rows.empty());
    for (int mode : {1, 2}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        std::vector<FreeRecord> points;
        std::vector<ShiftRow> expected;
        for (const auto& row : rows) {
            if (row.mode != mode) continue;
            points.push_back({row.lat, row.lon});
            expected.push_back(row);
        }
        ASSERT_FALSE(points.empty());
        std::string work;
        const auto shifted = shift_with_program(points, mode, &work);
        ASSERT_EQ(shifted.size(), expected.size());
        for (std::size_t i = 0; i < shifted.size(); ++i) {
            EXPECT_NEAR(shifted[i].first, expected[i].shifted_lat, 1e-9) << i;
            EXPECT_NEAR(shifted[i].second, expected[i].shifted_lon, 1e-9) << i;
        }
        // One 65-column line per point, after the last echo and before the count lines.
        const auto lines = lines_of(work);
        // Counted from the end of the work file: the offset echo, a blank line, n point lines,
        // then the read and written counts. With 10 lines and n = 3, the echo is at 3, the blank
        // at 4, the points at 5 to 7, and the counts at 8 and 9.
        const std::size_t n = points.size();
        ASSERT_GE(lines.size(), n + 4);
        EXPECT_EQ(lines[lines.size() - n - 4], "     Offset setting :" + integer_field(mode, 2));
        EXPECT_EQ(lines[lines.size() - n - 3], "");
        for (std::size_t i = 0; i < n; ++i) {
            const std::string& line = lines[lines.size() - n - 2 + i];
            // A point line is four 15-column numbers and a 5-column mode, 65 in all. Only the
            // first number (the start latitude) and the third (the shifted latitude) are checked
            // here.
            ASSERT_EQ(line.size(), 65u) << line;
            EXPECT_NEAR(number_in(line.substr(0, 15)), points[i].first, 0.5e-5);
            EXPECT_NEAR(number_in(line.substr(30, 15)), expected[i].shifted_lat, 0.6e-5);
            EXPECT_EQ(line.substr(60), integer_field(mode, 5));
        }
        EXPECT_EQ(lines[lines.size() - 2], "  READ   DATA NUMBER =" + integer_field(long(n), 8));
    }
}

// Each known point is shifted alone in its own run. The last point's expected longitude,
// −179.9954424, has only seven decimals, so its tolerance is 1e-7.
TEST(TrazenProgram, DatumShiftOfKnownPoints) {
    struct KnownPoint {
        int mode;
        FreeRecord start;
        FreeRecord shifted;
        double tolerance;
    };
    const std::vector<KnownPoint> points = {
        {1, {35.6, 139.7}, {35.6032398727, 139.6967862771}, 1e-10},
        {2, {35.6, 139.7}, {35.5967596581, 139.7032138852}, 1e-10},
        {1, {0.0, 0.0}, {0.0061551873, 0.0045581473}, 1e-10},
        // Crossing 180 degrees: the shifted longitude lies in (-180, 180].
        {2, {0.0, 180.0}, {-0.0061543397, -179.9954424}, 1e-7},
    };
    for (const auto& e : points) {
        const auto shifted = shift_with_program({e.start}, e.mode);
        ASSERT_EQ(shifted.size(), 1u);
        EXPECT_NEAR(shifted[0].first, e.shifted.first, e.tolerance) << e.mode;
        EXPECT_NEAR(shifted[0].second, e.shifted.second, e.tolerance) << e.mode;
    }
}

TEST(TrazenProgram, ShiftThereAndBackReturnsWithinTwoHundredMillionthsOfADegree) {
    // Near the equator and the prime meridian the dropped height moves the point further (about
    // 1e-6 degree at latitude 0, longitude 0), so the points lie in Japan.
    const std::vector<FreeRecord> start = {{35.6, 139.7}, {24.3, 123.8}};
    // Mode 1 is applied first, and then its output is shifted back with mode 2.
    const auto there = shift_with_program(start, 1);
    const auto back = shift_with_program(there, 2);
    ASSERT_EQ(back.size(), start.size());
    for (std::size_t i = 0; i < start.size(); ++i) {
        EXPECT_NEAR(back[i].first, start[i].first, 2e-8);
        EXPECT_NEAR(back[i].second, start[i].second, 2e-8);
    }
}

// Runs the program once with the given file as "trazen1.dat" and returns "trazen2.dat".
std::string convert(const std::string& input, const double (&in)[2], const double (&out)[2],
                    int ifmt1, int ifmt2) {
    ScratchDir dir;
    dir.write("input/trazen.par", parameters(0, 0, 0, in, out));
    dir.write("trazen1.dat", input);
    const auto run = run_program("trazen", dir, answers(ifmt1, 1, ifmt2, 0));
    EXPECT_EQ(run.status, 0) << run.out;
    return dir.read("trazen2.dat");
}

// Each layout code is written from code 3 (geographic) or code 0 (plane), checked to give three
// lines, and read back to the starting code, which must reproduce the starting file byte for byte.
TEST(TrazenProgram, EveryLayoutWrittenAndReadBack) {
    // Angles in whole hundred-thousandths of a degree and z with four significant digits survive
    // every geographic code; metres in tenths survive every plane code.
    const std::string geographic =
        "     11  35.12345 139.54321    12.500\r\n"
        "    -12 -10.00001-179.99999    -3.250\r\n"
        "     13   0.00000   0.00000     0.000\r\n";
    for (int code = 3; code <= 7; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        const std::string written = convert(geographic, GEOGRAPHIC, GEOGRAPHIC, 3, code);
        EXPECT_EQ(lines_of(written).size(), 3u);
        EXPECT_EQ(convert(written, GEOGRAPHIC, GEOGRAPHIC, code, 3), geographic);
    }
    const std::string plane =
        "     21    1234.5   -2345.6    12.500\r\n"
        "     22  -50000.0   80000.0    -3.250\r\n"
        "     23       0.0       0.0     0.000\r\n";
    for (int code = 0; code <= 2; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        // Plane layouts use ORIGIN for both input and output.
        const std::string written = convert(plane, ORIGIN, ORIGIN, 0, code);
        EXPECT_EQ(lines_of(written).size(), 3u);
        EXPECT_EQ(convert(written, ORIGIN, ORIGIN, code, 0), plane);
    }
}

// Plane coordinates go in with ORIGIN and come out geographic (code 3). Record 2, at 4e7 and −9e7,
// keeps its number in the first 7 columns and is written with nan, while records 1 and 3 convert
// normally. The counts stay at 3 read and 3 written.
TEST(TrazenProgram, PointThatDoesNotSettleIsReportedAndWrittenAsNoNumber) {
    ScratchDir dir;
    dir.write("input/trazen.par", parameters(0, 0, 0, ORIGIN, GEOGRAPHIC));
    dir.write("trazen1.dat", "1 1234.5 2345.6 1\r\n2 4e7 -9e7 2\r\n3 -1234.5 -2345.6 3\r\n");
    const auto run = run_program("trazen", dir, answers(2, 1, 3, 0));
    ASSERT_EQ(run.status, 0);
    const auto output = lines_of(dir.read("trazen2.dat"));
    ASSERT_EQ(output.size(), 3u);
    EXPECT_EQ(output[1].substr(0, 7), "      2");
    EXPECT_NE(output[1].find("nan"), std::string::npos) << output[1];
    EXPECT_EQ(output[0].find("nan"), std::string::npos);
    EXPECT_EQ(output[2].find("nan"), std::string::npos);
    // The report line stands between the last echo and the count lines, on both outputs.
    for (const std::string& text : {run.out, dir.read("trazen.wrk")}) {
        const std::size_t echo = text.find("     Offset setting : 0\r\n\r\n");
        const std::size_t counts = text.find(count_lines(3, 3));
        ASSERT_NE(echo, std::string::npos);
        ASSERT_NE(counts, std::string::npos);
        // 27 is the length of the echo text found above: 23 characters for the echo line plus two
        // CR LF.
        const std::size_t from = echo + 27;
        const auto between = lines_of(text.substr(from, counts - from));
        ASSERT_EQ(between.size(), 1u);
        // The report line is a blank, seven 15-column fields and 4 more columns: 110 characters.
        EXPECT_EQ(between[0].size(), 1u + 7u * 15u + 4u) << between[0];
        EXPECT_EQ(between[0][0], ' ');
    }
}

}  // namespace
