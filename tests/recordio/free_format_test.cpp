/*
 * Checks list-directed writing and reading over an in-memory line file. Writing puts each value in
 * a fixed-width, right-aligned field chosen by its type, ends every record with CR LF, and moves
 * values that pass the record length onto a new line. Reading takes values separated by blanks,
 * tabs, commas and line breaks, handles empty fields, repeat counts and a slash that ends the
 * list, and leaves untouched variables as they were. Bad input, overflow and end of input end the
 * run with a numbered error, and an optional end flag turns end of input into a true result.
 */
#include "recordio/free_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "line_file.h"

namespace {

using recordio::FieldValue;
using recordio::FieldVariable;
using recordio_test::LineFile;

// One LineFile serves the whole run; each test refills it through holding or written before using
// it.
LineFile& lines() {
    static LineFile file;
    return file;
}

const double NaN = std::numeric_limits<double>::quiet_NaN();

struct WriteCase {
    std::vector<FieldValue> values;
    std::string expected;  // one line without its CR LF
};

// Lets gtest show a failing case by its expected line instead of raw bytes.
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.expected;
}

class WriteFree : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteFree, WritesFixedWidthFields) {
    const WriteCase& c = GetParam();
    const std::string file = lines().written([&](recordio::SequentialFile& f) {
        recordio::write_free_format(f, std::span<const FieldValue>(c.values));
    });
    EXPECT_EQ(file, c.expected + "\r\n");
}

std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

// Integers take 12 columns, doubles 25 and floats 16, all right-aligned. The cases pin where
// doubles move from 16 fixed decimals to a D exponent and floats from 7 decimals to an E exponent.
// Minus zero is written without a sign, while nan keeps its minus.
INSTANTIATE_TEST_SUITE_P(
    Values, WriteFree,
    testing::Values(
        WriteCase{{1}, blanks(11) + "1"},
        WriteCase{{std::numeric_limits<std::int32_t>::min()}, " -2147483648"},
        WriteCase{{1234.5}, blanks(4) + "1234.5000000000000000"},
        WriteCase{{35123.45}, blanks(3) + "35123.4500000000000000"},
        WriteCase{{3950298.91}, blanks(2) + "3.9502989100000000D+006"},
        WriteCase{{1000000.0}, blanks(2) + "1.0000000000000000D+006"},
        WriteCase{{0.00048828125}, blanks(7) + "0.0004882812500000"},
        WriteCase{{0.00048828124}, blanks(2) + "4.8828124000000000D-004"},
        WriteCase{{0.0}, blanks(7) + "0.0000000000000000"},
        WriteCase{{-0.0}, blanks(7) + "0.0000000000000000"}, WriteCase{{NaN}, blanks(22) + "nan"},
        WriteCase{{std::copysign(NaN, -1.0)}, blanks(21) + "-nan"},
        WriteCase{{-std::numeric_limits<double>::infinity()}, blanks(21) + "-inf"},
        WriteCase{{std::numeric_limits<double>::denorm_min()}, blanks(7) + "0.0000000000000000"},
        WriteCase{{-1e-300}, " -1.0000000000000000D-300"},
        WriteCase{{12.5f}, blanks(6) + "12.5000000"},
        WriteCase{{123.456f}, blanks(5) + "123.4560013"},
        WriteCase{{1234567.0f}, blanks(2) + "1.2345670E+006"},
        WriteCase{{999999.99f}, blanks(2) + "1.0000000E+006"},
        WriteCase{{-0.0001f}, " -9.9999997E-005"},
        // A point record of code 2: 78 columns.
        WriteCase{
            {1, 35123.45, -1234.5, 12.5f},
            "           1   35123.4500000000000000   -1234.5000000000000000      12.5000000"}));

// At 37 columns, three 12-column integers use 36; a fourth would need 48, so it starts a second
// record.
TEST(WriteFree, ValuesBeyondTheRecordLengthGoOnANewLine) {
    LineFile narrow(37);
    const std::string file = narrow.written([](recordio::SequentialFile& f) {
        recordio::write_free_format(f, {1, 2, 3, 4});
    });
    EXPECT_EQ(file,
              blanks(11) + "1" + blanks(11) + "2" + blanks(11) + "3\r\n" + blanks(11) + "4\r\n");
}

struct ReadCase {
    std::string input;
    std::vector<std::int32_t> expected;  // the three variables, which hold 7, 8, 9 before
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.input;
}

class ReadFree : public testing::TestWithParam<ReadCase> {};

// The variables start at 7, 8 and 9, so any one the input skips keeps its old value; a false
// result means end of input was not reached.
TEST_P(ReadFree, ReadsSeparatedValues) {
    const ReadCase& c = GetParam();
    std::int32_t a = 7;
    std::int32_t b = 8;
    std::int32_t d = 9;
    recordio::SequentialFile& file = lines().holding(c.input);
    EXPECT_FALSE(recordio::read_free_format(file, {a, b, d}));
    EXPECT_EQ((std::vector<std::int32_t>{a, b, d}), c.expected) << c.input;
}

// Empty fields and r* leave variables unchanged, r*c repeats c, a slash ends the list early,
// values past the last variable are dropped, and blank lines before the first value are skipped.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadFree,
    testing::Values(ReadCase{"1 2 3\n", {1, 2, 3}}, ReadCase{"1,2,3\n", {1, 2, 3}},
                    ReadCase{" 1 ,  2 , 3 \n", {1, 2, 3}}, ReadCase{"1\n2 3\n", {1, 2, 3}},
                    ReadCase{"1\t2\t\t3", {1, 2, 3}}, ReadCase{"1 2 3 4\n", {1, 2, 3}},
                    ReadCase{"1,,3\n", {1, 8, 3}}, ReadCase{",2\n3\n", {7, 2, 3}},
                    ReadCase{"1 /\n5\n", {1, 8, 9}}, ReadCase{"2*5 /\n", {5, 5, 9}},
                    ReadCase{"2*5\n6\n", {5, 5, 6}}, ReadCase{"2*\n6\n", {7, 8, 6}},
                    ReadCase{"3*0\n", {0, 0, 0}}, ReadCase{"/\n", {7, 8, 9}},
                    ReadCase{"2* 4\n", {7, 8, 4}}, ReadCase{"1,2*,3\n", {1, 8, 9}},
                    ReadCase{"+2*-1, 4\n", {-1, -1, 4}}, ReadCase{"1 , , 3\n", {1, 8, 3}},
                    ReadCase{"2147483647*1\n", {1, 1, 1}}, ReadCase{"1/2 3\n", {1, 8, 9}},
                    ReadCase{"\n   \n\t\n1 2 3\n", {1, 2, 3}}));

// A sign after the digits starts an exponent, as in 1.5-3; a huge negative exponent gives zero
// instead of an error; and -0 keeps its sign in a float.
TEST(ReadFree, RealsByTheReadingRule) {
    double x = 0;
    double y = 0;
    float z = 0;
    recordio::read_free_format(lines().holding("3 -.5 2.5D+001\n"), {x, y, z});
    EXPECT_EQ(x, 3.0);
    EXPECT_EQ(y, -0.5);
    EXPECT_EQ(z, 25.0f);
    recordio::read_free_format(lines().holding("1.5-3,1e-99999999999999999999 -0\n"), {x, y, z});
    EXPECT_EQ(x, 0.0015);
    EXPECT_EQ(y, 0.0);
    EXPECT_TRUE(std::signbit(z));
}

// With the end flag set, end of input returns true and keeps the values read so far; variables
// never reached are untouched.
TEST(ReadFree, EndBranchKeepsWhatWasRead) {
    std::int32_t v[4] = {-1, -1, -1, -1};
    recordio::SequentialFile& file = lines().holding("1 2\n");
    EXPECT_TRUE(recordio::read_free_format(file, {v[0], v[1], v[2], v[3]}, true));
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[2], -1);
    EXPECT_EQ(v[3], -1);
}

// The 2 left on the first line is dropped, because each read starts on the next line; the third
// read meets end of input.
TEST(ReadFree, EachReadStartsOnANewLine) {
    std::int32_t a = 0;
    recordio::SequentialFile& file = lines().holding("1 2\n3 4\n");
    recordio::read_free_format(file, {a});
    EXPECT_EQ(a, 1);
    recordio::read_free_format(file, {a});
    EXPECT_EQ(a, 3);
    EXPECT_TRUE(recordio::read_free_format(file, {a}, true));
}

struct ErrorCase {
    const char* input;
    char kind;  // i integer, d double, s single
    const char* error_line;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.input << " " << c.kind;
}

class FreeError : public testing::TestWithParam<ErrorCase> {};

// KindVariable supplies a variable of the case's kind, and the run must end with the given error
// line.
TEST_P(FreeError, EndsTheRunWithItsNumber) {
    const ErrorCase& c = GetParam();
    recordio_test::expect_run_error(
        [&] {
            recordio_test::KindVariable variable(c.kind);
            recordio::read_free_format(lines().holding(c.input), {variable.variable()});
        },
        c.error_line);
}

using namespace recordio_test;  // the error patterns
const char* const IO09 = IO09_LINES1;

// The expected errors group by pattern: IO07 for text that is no number of the kind, including a
// zero or negative repeat count; IO11 for logical, character or complex values; IO37 when an
// integer or repeat count passes the 32-bit range; IO38 when a real overflows its type; IO09 when
// no value comes before the end.
INSTANTIATE_TEST_SUITE_P(
    Values, FreeError,
    testing::Values(
        ErrorCase{"3.0", 'i', IO07}, ErrorCase{"1e3", 'i', IO07}, ErrorCase{"+", 'i', IO07},
        ErrorCase{"x", 'i', IO07}, ErrorCase{"0*4", 'i', IO07}, ErrorCase{"-2*4", 'i', IO07},
        ErrorCase{")", 'i', IO07}, ErrorCase{"1*)", 'i', IO07}, ErrorCase{"T", 'i', IO11},
        ErrorCase{"'3'", 'i', IO11}, ErrorCase{"(1,2)", 'd', IO11}, ErrorCase{".true.", 'd', IO11},
        ErrorCase{"f", 's', IO11}, ErrorCase{"99999999999", 'i', IO37},
        ErrorCase{"-2147483649", 'i', IO37}, ErrorCase{"99999999999*1", 'i', IO37},
        ErrorCase{"1.5E", 'd', IO07}, ErrorCase{".", 'd', IO07}, ErrorCase{"1.5x", 'd', IO07},
        ErrorCase{"1e999", 'd', IO38}, ErrorCase{"1e39", 's', IO38}, ErrorCase{"-1e39", 's', IO38},
        ErrorCase{"1e99999999999999999999", 'd', IO38}, ErrorCase{"", 'i', IO09},
        ErrorCase{"\n  \n", 'd', IO09}));

// Without the end flag, input that runs out after one of two values is an error, not a partial
// read.
TEST(FreeErrorEnd, EndOfInputAfterSomeValues) {
    expect_run_error(
        [] {
            std::int32_t a = 0;
            std::int32_t b = 0;
            recordio::read_free_format(lines().holding("1\n"), {a, b});
        },
        IO09);
}

}  // namespace
