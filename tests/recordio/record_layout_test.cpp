/*
 * Checks that RecordLayout parses its notation and that write_layout and read_layout agree byte
 * for byte with fixed expectations. A notation string becomes a RecordLayout. Write cases then
 * push FieldValues through write_layout into a scratch file and compare the file's whole content.
 * Read cases load bytes with holding() and let read_layout store into variables. Most tests share
 * the single LineFile from lines(), and each use rewinds and truncates it, so no case sees an
 * earlier case's bytes. Error cases run inside gtest death tests, which expect exit status 1 and
 * an error line.
 */
#include "recordio/record_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "line_file.h"
#include "recordio/number_text.h"
#include "xorshift.h"

namespace {

using recordio::FieldValue;
using recordio::FieldVariable;
using recordio::RecordLayout;
using recordio_test::LineFile;

// Built on first call with the default record length and kept for the whole process. Tests that
// need another record length make their own LineFile instead.
LineFile& lines() {
    static LineFile file;
    return file;
}

// Returns every byte one write_layout call put into the shared file, CR LF included. `values` is
// owned by this frame, so the span built inside the lambda stays valid for the whole write.
std::string written(const char* notation, std::vector<FieldValue> values) {
    const RecordLayout layout(notation);
    return lines().written([&](recordio::SequentialFile& f) {
        recordio::write_layout(f, layout, std::span<const FieldValue>(values));
    });
}

// Special values for the write cases that print nan, -nan, inf and -inf, or asterisks when the
// field is too narrow.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();

struct WriteCase {
    const char* notation;
    std::vector<FieldValue> values;
    std::string expected;  // the whole file, CR LF included
};

// Lets gtest show a failing parameter as notation and expected text instead of a raw byte dump.
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.notation << " " << c.expected;
}

class WriteLayout : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteLayout, WritesTheLineByteForByte) {
    const WriteCase& c = GetParam();
    EXPECT_EQ(written(c.notation, c.values), c.expected) << c.notation;
}

// Worked rounding cases. F5.1 of -0.04 rounds to zero and drops the sign, giving "  0.0", while
// -0.06 gives " -0.1". F5.2 of 2.675 gives 2.67 because the nearest double lies just below 2.675.
// F3.1 of -0.5 leaves no room for the leading zero, giving "-.5". F10.1 of 123456789.0 needs 11
// columns, so all ten are asterisks. E10.4 of 9.99996 carries into the exponent and gives
// 0.1000E+02. F12.7 of 123.456f shows the single's own digits.
INSTANTIATE_TEST_SUITE_P(
    Fields, WriteLayout,
    testing::Values(
        // The 37-character point record.
        WriteCase{"(I7,2F10.1,F10.3)",
                  {101, 35123.45, -1234.5, 12.5f},
                  "    101   35123.4   -1234.5    12.500\r\n"},
        // The exponent field fills its ten columns and joins the field before it.
        WriteCase{"(I7,2F10.1,E10.4)",
                  {101, 35123.45, -1234.5, 123.456f},
                  "    101   35123.4   -1234.50.1235E+03\r\n"},
        WriteCase{"(F12.7)", {123.456f}, " 123.4560013\r\n"},
        WriteCase{"(F5.1)", {-0.04}, "  0.0\r\n"}, WriteCase{"(F5.1)", {-0.06}, " -0.1\r\n"},
        WriteCase{"(F5.2)", {0.006}, " 0.01\r\n"}, WriteCase{"(F10.3)", {-0.0}, "     0.000\r\n"},
        WriteCase{"(F10.3)", {-0.0004}, "     0.000\r\n"},
        WriteCase{"(F10.3)", {-0.0005}, "    -0.001\r\n"},
        WriteCase{"(F5.2)", {0.125}, " 0.13\r\n"}, WriteCase{"(F5.2)", {2.675}, " 2.67\r\n"},
        WriteCase{"(F3.1)", {-0.5}, "-.5\r\n"},
        WriteCase{"(F10.1)", {123456789.0}, "**********\r\n"},
        WriteCase{"(F10.0)", {12.0}, "       12.\r\n"},
        WriteCase{"(F25.1)", {123456789012345678901.0}, "  123456789012345700000.0\r\n"},
        WriteCase{"(F12.1)", {NaN}, "         nan\r\n"},
        WriteCase{"(F12.1)", {std::copysign(NaN, -1.0)}, "        -nan\r\n"},
        WriteCase{"(F12.1)", {-INF}, "        -inf\r\n"},
        WriteCase{"(F12.1)", {INF}, "         inf\r\n"}, WriteCase{"(F3.1)", {-INF}, "***\r\n"},
        WriteCase{"(E10.4)", {12.34}, "0.1234E+02\r\n"},
        WriteCase{"(E10.4)", {9.99996}, "0.1000E+02\r\n"},
        WriteCase{"(E10.4)", {0.0}, "0.0000E+00\r\n"},
        WriteCase{"(E10.4)", {-12.34}, "-.1234E+02\r\n"},
        // The single nearest 0.00012345 is 0.000123449994134716689586639404296875.
        WriteCase{"(E10.4)", {0.00012345f}, "0.1234E-03\r\n"},
        WriteCase{"(E9.2)", {1.0}, " 0.10E+01\r\n"},
        WriteCase{"(E9.2)", {-123456.0}, "-0.12E+06\r\n"},
        WriteCase{"(E8.2)", {-123456.0}, "-.12E+06\r\n"},
        WriteCase{"(I7)", {12345678}, "*******\r\n"}, WriteCase{"(I1)", {10}, "*\r\n"},
        WriteCase{"(I2)", {-5}, "-5\r\n"}, WriteCase{"(I2)", {100}, "**\r\n"},
        WriteCase{"(I2)", {-12}, "**\r\n"}, WriteCase{"(I3)", {0}, "  0\r\n"},
        WriteCase{"(I11)", {std::numeric_limits<std::int32_t>::min()}, "-2147483648\r\n"},
        WriteCase{"(A4)", {std::string_view("ab")}, "  ab\r\n"},
        WriteCase{"(A3)", {std::string_view("abcdef")}, "abc\r\n"},
        WriteCase{"(A,I3)", {std::string_view("Page"), 7}, "Page  7\r\n"}));

// Each slash ends a line with CR LF, and so does the end of the layout. A doubled quote inside a
// literal writes one quote. The last case shows that the notation is also accepted without outer
// parentheses.
INSTANTIATE_TEST_SUITE_P(
    Lines, WriteLayout,
    testing::Values(
        WriteCase{"(' ',3X,/)", {}, " \r\n\r\n"},
        WriteCase{"(' ','Ifmt1 =',I2,/)", {3}, " Ifmt1 = 3\r\n\r\n"},
        WriteCase{"(' ',' XST MUST BE LESS THAN XEN.')", {}, "  XST MUST BE LESS THAN XEN.\r\n"},
        WriteCase{"('1')", {}, "1\r\n"}, WriteCase{"('a',/,/,'b')", {}, "a\r\n\r\nb\r\n"},
        WriteCase{"('it''s')", {}, "it's\r\n"},
        // A skip at the end adds nothing; columns skipped before later text are blanks.
        WriteCase{"(I2,5X)", {3}, " 3\r\n"}, WriteCase{"(I2,3X,'x')", {3}, " 3   x\r\n"},
        // The walk ends at a field for which no value is left.
        WriteCase{"(I3,'x',I3,'y')", {5}, "  5x\r\n"}, WriteCase{"(3I2)", {1, 2, 3}, " 1 2 3\r\n"},
        WriteCase{"(' ',5X,I7,2F10.1,F10.3,/)",
                  {1, 0.04, 0.05, -0.0005},
                  "            1       0.0       0.1    -0.001\r\n\r\n"},
        WriteCase{"I2 / I2", {1, 2}, " 1\r\n 2\r\n"}));

// The float's four bytes come from A3: the three characters and then one blank. Written back, A3
// shows the first three bytes. A5 right-aligns all four bytes behind one blank.
TEST(WriteLayoutText, NumbersGivenToTextFieldsShowTheirBytes) {
    const RecordLayout read_layout("(A3)");
    float single = 0;
    LineFile& file = lines();
    recordio::read_layout(file.holding("xyzw\r\n"), read_layout, {FieldVariable(single)});
    char bytes[4];
    std::memcpy(bytes, &single, 4);
    EXPECT_EQ(std::string(bytes, 4), "xyz ");
    EXPECT_EQ(written("(A3)", {single}), "xyz\r\n");
    EXPECT_EQ(written("(A5)", {single}), " xyz \r\n");
}

// Singles near one million are 0.0625 apart, so 999999.999 rounds to 1000000.0. F10.3 would then
// need the 11 characters "1000000.000", and the field is written as asterisks.
TEST(WriteLayoutText, SingleReadFromSevenNinesPrintsAsAsterisks) {
    float single = 0;
    recordio::read_layout(lines().holding("999999.999"), RecordLayout("(F10.3)"),
                          {FieldVariable(single)});
    EXPECT_EQ(single, 1000000.0f);
    EXPECT_EQ(written("(F10.3)", {single}), "**********\r\n");
}

// A record length of 37 is exactly 7+10+10+10. In F10.1, -0.05 rounds to -0.1 and 1e8 needs 11
// columns. In F10.3, 99.9999 carries to 100.000.
TEST(WriteLayoutText, LineFillsTheRecordLengthExactly) {
    LineFile narrow(37);
    const RecordLayout layout("(I7,2F10.1,F10.3)");
    EXPECT_EQ(narrow.written([&](recordio::SequentialFile& f) {
        recordio::write_layout(f, layout, {-1, -0.05, 1e8, 99.9999});
    }),
              "     -1      -0.1**********   100.000\r\n");
}

// A layout of placed fields alone is written straight into the fields' columns; the same layout
// with an empty literal behind it walks its items. Both give the same line for every count of
// values, short and long texts, numbers past the short routes and a record too short for all.
TEST(WriteLayoutText, FieldsOnlyAgreeWithTheItemWalk) {
    // The empty literal writes nothing, yet it is enough to make the layout something other than
    // fields alone.
    const RecordLayout placed("(I7,2F10.1,F10.5,A3,F20.12,I12)");
    const RecordLayout walked("(I7,2F10.1,F10.5,A3,F20.12,I12,'')");
    ASSERT_TRUE(placed.fields_only());
    ASSERT_FALSE(walked.fields_only());
    const std::vector<FieldValue> values = {
        -1234567, -0.05, 1e8, 139.338005, std::string_view("ABCDE"), -1.0 / 3.0, 2147483647};
    const std::vector<FieldValue> others = {
        0, 99999.95, -0.0, -1e-6, std::string_view("A"), 123456789.123456789, -2147483647 - 1};
    // The field columns are 0, 7, 17, 27, 37, 40 and 60, so all seven values need 72 columns. A
    // record of 37 holds the first four fields, and a record of 7 holds only the I7.
    for (std::size_t record : {80, 72, 37, 7}) {
        LineFile file(static_cast<int>(record));
        for (const auto* row : {&values, &others}) {
            for (std::size_t n = 0; n <= row->size(); ++n) {
                const std::span<const FieldValue> given(row->data(), n);
                // A record too short for the values given ends the run in both ways.
                const auto places = placed.field_places();
                // End column of the last field given. For n = 4 this is 27 + 10 = 37.
                const std::size_t needed =
                    n == 0
                        ? 0
                        : places[n - 1].column + static_cast<std::size_t>(places[n - 1].item.width);
                // Skipped rather than compared, because an overlong line ends the process instead
                // of returning.
                if (needed > record) continue;
                const auto write = [&](const RecordLayout& layout) {
                    return file.written([&](recordio::SequentialFile& f) {
                        recordio::write_layout(f, layout, given);
                    });
                };
                // Each call to written rewinds and truncates first, so the second result never
                // contains the first one's bytes.
                ASSERT_EQ(write(placed), write(walked)) << "record " << record << " values " << n;
            }
        }
    }
}

// Covered cases: an unclosed parenthesis, an empty item, an unknown letter, missing or empty
// decimals, a zero width or repeat, X without a count, an unclosed literal, items without a comma,
// text after the closing parenthesis, and oversized decimals or width.
TEST(LayoutNotation, MalformedNotationIsRejected) {
    for (const char* notation :
         {"(I7", "(I7,,I3)", "(Q5)", "(F10)", "(F10.)", "(I0)", "(X)", "('open)", "(I7 I3)",
          "(0I3)", "(I7) x", "(F10.101)", "(I999999)"}) {
        EXPECT_THROW(RecordLayout{notation}, std::invalid_argument) << notation;
    }
}

// Repeats count once per field (2F10.1 is two, 4A4 is four). Literals, X and slash add nothing, so
// the second layout counts I6, F10.4 and four A4, six in all.
TEST(LayoutNotation, CountsFieldsWithRepeats) {
    EXPECT_EQ(RecordLayout("(I7,2F10.1,F10.3)").field_count(), 4);
    EXPECT_EQ(RecordLayout("(' ',I6,F10.4,3X,4A4,/)").field_count(), 6);
    EXPECT_EQ(RecordLayout("I7,2F10.1,F10.3").field_count(), 4);
}

// Reading.

struct Point {
    // Starting at -1 makes the empty-line and short-line cases prove that absent fields are stored
    // as zero, not left untouched.
    std::int32_t number = -1;
    double x = -1;
    double y = -1;
    float z = -1;
};

// Static so the notation is parsed once for all cases. Every call reloads the shared file with
// `line`.
Point read_point(std::string_view line) {
    static const RecordLayout layout("(I7,2F10.1,F10.3)");
    Point p;
    recordio::read_layout(lines().holding(line), layout, {p.number, p.x, p.y, p.z});
    return p;
}

TEST(ReadLayout, ReadsThePointRecord) {
    struct Case {
        const char* line;
        Point expected;
    };
    // A blank line yields all zeros, and a line holding only the I7 leaves the rest at zero.
    // Without a point the implied decimals apply: "3512345" in F10.1 gives 351234.5, and "12500"
    // in F10.3 gives 12.5.
    for (const Case& c :
         {Case{"    101   35123.4   -1234.5    12.500\r\n", {101, 35123.4, -1234.5, 12.5f}},
          Case{"\n", {0, 0, 0, 0}}, Case{"     12", {12, 0, 0, 0}},
          Case{"    101   3512345    -12345     12500\n", {101, 351234.5, -1234.5, 12.5f}}}) {
        const Point p = read_point(c.line);
        EXPECT_EQ(p.number, c.expected.number) << c.line;
        EXPECT_EQ(p.x, c.expected.x) << c.line;
        EXPECT_EQ(p.y, c.expected.y) << c.line;
        EXPECT_EQ(p.z, c.expected.z) << c.line;
    }
}

struct RealCase {
    const char* notation;
    const char* field;
    double expected;
};

void PrintTo(const RealCase& c, std::ostream* os) {
    *os << c.notation << " " << c.field;
}

class ReadReal : public testing::TestWithParam<RealCase> {};

// The value starts at -99 so that an untouched variable fails. The signbit check is needed because
// EXPECT_EQ treats -0.0 and 0.0 as equal.
TEST_P(ReadReal, FollowsTheReadingRule) {
    const RealCase& c = GetParam();
    double value = -99;
    recordio::read_layout(lines().holding(c.field), RecordLayout(c.notation), {value});
    EXPECT_EQ(value, c.expected) << c.notation << " \"" << c.field << "\"";
    EXPECT_EQ(std::signbit(value), std::signbit(c.expected)) << c.field;
}

// Worked cases. "  +  123" ignores its blanks and, having no point, takes one implied decimal,
// giving 12.3. "12345E2" first becomes 1234.5 and then 123450. In "1.5-3" and "1.5+-3" the sign
// itself starts the exponent. "1e-400" underflows to zero without an error.
INSTANTIATE_TEST_SUITE_P(
    Fields, ReadReal,
    testing::Values(
        RealCase{"(F10.1)", "     12345", 1234.5}, RealCase{"(F10.1)", "12345     ", 1234.5},
        RealCase{"(F10.1)", "   1.5E+3 ", 1500.0}, RealCase{"(F10.1)", "  1.5D+3", 1500.0},
        RealCase{"(F10.1)", "12345E2", 123450.0}, RealCase{"(F10.1)", "  +  123", 12.3},
        RealCase{"(F10.1)", "-.5", -0.5}, RealCase{"(F10.1)", "1.5-3", 0.0015},
        RealCase{"(F10.1)", "1.5+3", 1500.0}, RealCase{"(F10.1)", "1.5+-3", 0.0015},
        RealCase{"(F10.1)", "1.5q3", 1500.0}, RealCase{"(F10.1)", "1.5d-1", 0.15},
        RealCase{"(F10.1)", "1 2 . 5", 12.5}, RealCase{"(F10.1)", "1.5E 3", 1500.0},
        RealCase{"(F10.4)", "12345678", 1234.5678}, RealCase{"(E10.4)", "0.1235E+03", 123.5},
        RealCase{"(F10.1)", "-0", -0.0}, RealCase{"(F10.1)", "1e-400", 0.0},
        // The first 20 significant digits count, later ones as zeros.
        RealCase{"(F30.0)", "331544752299639224403703.", 331544752299639224400000.0},
        RealCase{"(F30.0)", "0.00000000000000000000000001", 1e-26}));

// The text names the double equal to the largest finite single. Narrowing must give that single
// rather than an out-of-range error.
TEST(ReadLayout, SingleIsTheDoubleRoundedOnce) {
    float z = 0;
    recordio::read_layout(lines().holding("3.4028234663852886e38"), RecordLayout("(F30.0)"), {z});
    EXPECT_EQ(z, std::numeric_limits<float>::max());
}

// The line splits into "9999999", "-999999" and "  1 2". The I5 field ignores its inner blank and
// reads 12.
TEST(ReadLayout, IntegersAndTexts) {
    std::int32_t a = -1;
    std::int32_t b = -1;
    std::int32_t c = -1;
    recordio::read_layout(lines().holding("9999999-999999  1 2\n"), RecordLayout("(2I7,I5)"),
                          {a, b, c});
    EXPECT_EQ(a, 9999999);
    EXPECT_EQ(b, -999999);
    EXPECT_EQ(c, 12);

    char text4[4];
    recordio::read_layout(lines().holding("Comment line\n"), RecordLayout("(A4)"),
                          {std::span<char>(text4)});
    EXPECT_EQ(std::string(text4, 4), "Comm");
    double eight = 0;
    // An A8 field fills the double's eight bytes with the first eight columns, "Comment ".
    recordio::read_layout(lines().holding("Comment line\n"), RecordLayout("(A8)"), {eight});
    char bytes[8];
    std::memcpy(bytes, &eight, 8);
    EXPECT_EQ(std::string(bytes, 8), "Comment ");
    // A field wider than the text keeps its last characters, a narrower one fills from the left.
    recordio::read_layout(lines().holding("abcdef\n"), RecordLayout("(A6)"),
                          {std::span<char>(text4)});
    EXPECT_EQ(std::string(text4, 4), "cdef");
    recordio::read_layout(lines().holding("abcdef\n"), RecordLayout("(A2)"),
                          {std::span<char>(text4)});
    EXPECT_EQ(std::string(text4, 4), "ab  ");
    // Skipping three columns passes the end of "ab", so every column of the A4 field is blank.
    recordio::read_layout(lines().holding("ab\n"), RecordLayout("(3X,A4)"),
                          {std::span<char>(text4)});
    EXPECT_EQ(std::string(text4, 4), "    ");
    // A field that the line's end cuts: its missing columns are blanks.
    recordio::read_layout(lines().holding("abcde\n"), RecordLayout("(A6)"),
                          {std::span<char>(text4)});
    EXPECT_EQ(std::string(text4, 4), "cde ");
    recordio::read_layout(lines().holding("xab\n"), RecordLayout("(1X,A3)"),
                          {std::span<char>(text4)});
    EXPECT_EQ(std::string(text4, 4), "ab  ");
}

// The slash moves to the second line. The next read_layout call starts on a fresh line, so "  9"
// and anything after the read fields is passed over.
TEST(ReadLayout, SlashTakesTheNextLineAndTheRestOfALineIsLeft) {
    std::int32_t a = 0;
    std::int32_t b = 0;
    recordio::SequentialFile& file = lines().holding("  1  9\n  2\n  3\n");
    recordio::read_layout(file, RecordLayout("(I3,/,I3)"), {a, b});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    recordio::read_layout(file, RecordLayout("(I3)"), {a});
    EXPECT_EQ(a, 3);
}

// With the last argument true, read_layout returns false after a successful read and true at the
// end of the input. At the end of the input the variable keeps its earlier value.
TEST(ReadLayout, EndBranchLeavesVariablesAlone) {
    std::int32_t a = 7;
    recordio::SequentialFile& file = lines().holding("  1\n");
    EXPECT_FALSE(recordio::read_layout(file, RecordLayout("(I3)"), {a}, true));
    EXPECT_EQ(a, 1);
    EXPECT_TRUE(recordio::read_layout(file, RecordLayout("(I3)"), {a}, true));
    EXPECT_EQ(a, 1);
}

// Errors end the run: the error line on standard output, exit status 1.

struct ErrorCase {
    // The notation decides the field kind. The `kind` member picks the variable's type through
    // KindVariable, so the two can be made to disagree for IO-10.
    const char* notation;
    const char* line;
    char kind;  // i integer, d double, s single
    const char* error_line;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.notation << " " << c.line;
}

class LayoutError : public testing::TestWithParam<ErrorCase> {};

// The variable and the layout are built inside the dying process, so nothing from the parent's
// file state is relied on.
TEST_P(LayoutError, EndsTheRunWithItsNumber) {
    const ErrorCase& c = GetParam();
    recordio_test::expect_run_error(
        [&] {
            recordio_test::KindVariable variable(c.kind);
            recordio::read_layout(lines().holding(c.line), RecordLayout(c.notation),
                                  {variable.variable()});
        },
        c.error_line);
}

using namespace recordio_test;  // the error patterns

// Worked errors. A lone sign, an exponent letter without digits, a second point and a tab all give
// IO-07. " 2147483648" is one past the 32-bit maximum and gives IO-37. "1.E39" fits a double but
// exceeds the single range, giving IO-38. An I7 field read into a double gives IO-10.
INSTANTIATE_TEST_SUITE_P(
    Reading, LayoutError,
    testing::Values(
        ErrorCase{"(I7)", "   12.0", 'i', IO07}, ErrorCase{"(I7)", "     - ", 'i', IO07},
        ErrorCase{"(I7)", "  1e3", 'i', IO07}, ErrorCase{"(I7)", "  12-", 'i', IO07},
        ErrorCase{"(F10.1)", "1,5", 'd', IO07}, ErrorCase{"(F10.1)", "    1.5E", 'd', IO07},
        ErrorCase{"(F10.1)", "1.5E+", 'd', IO07}, ErrorCase{"(F10.1)", "1.5-", 'd', IO07},
        ErrorCase{"(F10.1)", "E5", 'd', IO07}, ErrorCase{"(F10.1)", " . ", 'd', IO07},
        ErrorCase{"(F10.1)", "+", 'd', IO07}, ErrorCase{"(F10.1)", "1.2.3", 'd', IO07},
        ErrorCase{"(F10.1)", "\t1", 'd', IO07}, ErrorCase{"(I12)", " 2147483648", 'i', IO37},
        ErrorCase{"(I12)", "-2147483649", 'i', IO37},
        ErrorCase{"(I30)", "99999999999999999999999999", 'i', IO37},
        ErrorCase{"(F10.1)", "1.E39", 's', IO38}, ErrorCase{"(F10.1)", "-1.D39", 's', IO38},
        ErrorCase{"(F10.1)", "1.e309", 'd', IO38},
        // Without a point the implied decimal counts: this is 1e308.
        ErrorCase{"(F10.1)", "1e309", 's', IO38},
        ErrorCase{"(F30.1)", "1e999999999999999999", 'd', IO38}, ErrorCase{"(I7)", "1", 'd', IO10},
        ErrorCase{"(F7.1)", "1", 'i', IO10}));

TEST(LayoutErrorWriting, WrongKindAndRecordLength) {
    expect_run_error([] { written("(I7)", {1.5}); }, IO10);
    expect_run_error(
        [] {
            LineFile narrow(37);
            narrow.written([](recordio::SequentialFile& f) {
                recordio::write_layout(f, RecordLayout("(I7,2F10.1,F11.3)"), {1, 2.0, 3.0, 4.0});
            });
        },
        IO27);
    expect_run_error(
        [] {
            LineFile narrow(5);
            narrow.written([](recordio::SequentialFile& f) {
                recordio::write_layout(f, RecordLayout("('abcdef')"));
            });
        },
        IO27);
}

// The pattern expects the name lines1. The counter starts at zero and is incremented before use,
// so that is the name of the first LineFile a process makes. In the threadsafe style the child
// re-runs the test binary for this test alone, so lines() makes that first file there.
TEST(LayoutErrorReading, EndOfInputWithoutEndBranch) {
    expect_run_error(
        [] {
            std::int32_t a = 0;
            recordio::read_layout(lines().holding(""), RecordLayout("(I3)"), {a});
        },
        IO09_LINES1);
}

}  // namespace

namespace {

// A line of fixed-column fields as the record files hold them, now and then cut short, with
// blanks inside numbers, numbers without a point, exponents and text columns.
std::string random_record_line(recordio_test::Xorshift& next) {
    // Digits are repeated so that they outweigh blanks, the point and signs when drawn.
    static constexpr char alphabet[] = "0123456789012345678901234567890123456789     .-+";
    std::string line;
    const auto length = static_cast<std::size_t>(next() % 120);
    while (line.size() < length) {
        const auto field = static_cast<std::size_t>(next() % 12);
        std::string text(next() % 4, ' ');
        for (std::size_t i = 0; i < field; ++i) {
            const char c = alphabet[next() % (sizeof alphabet - 1)];
            // A second point within one chunk becomes a digit. Each chunk therefore keeps at most
            // one point, though a chunk may still cross a field's columns.
            text += c == '.' && text.find('.') != std::string::npos ? '1' : c;
        }
        // Occasionally appends an exponent, so some fields hold exponent forms.
        if (next() % 16 == 0) text += "E+2";
        line += text;
    }
    // Cuts the line to the drawn length, often in the middle of a field, so short lines and cut
    // fields occur.
    return line.substr(0, length);
}

}  // namespace

// Layouts of one line read each field at its precomputed column; a layout ending in a bare "A"
// (which no variable reaches) walks its items one by one. Both must give the same values for
// every line that reads without an error.
TEST(ReadLayout, FieldPlacesAgreeWithTheItemWalk) {
    // Field columns run 0, 7, 10, 17, 20, 28 and 36. E10.4 ends at 46, and 3X plus the
    // three-column literal take columns 46 to 51, so I5 starts at 52 and F11.3 at 57.
    const RecordLayout placed("(I7,I3,F7.4,A3,2F8.1,E10.4,3X,'lit',I5,F11.3,A6,2A4)");
    const RecordLayout walked("(I7,I3,F7.4,A3,2F8.1,E10.4,3X,'lit',I5,F11.3,A6,2A4,A)");
    ASSERT_FALSE(placed.field_places().empty());
    ASSERT_TRUE(walked.field_places().empty());
    struct Values {
        std::int32_t i7 = 0, i3 = 0, i5 = 0;
        double f7 = 0, f11 = 0;
        float f8[2] = {}, e10 = 0;
        // a6 has four bytes, so A6 keeps its last four characters. The a4 rows are six bytes wide,
        // so each A4 fills from the left and is padded with blanks.
        char a3[3] = {}, a6[4] = {}, a4[2][6] = {};
        bool operator==(const Values&) const = default;
    };
    const auto read = [](const RecordLayout& layout, const std::string& line) {
        Values v;
        recordio::read_layout(
            lines().holding(line + "\n"), layout,
            {v.i7, v.i3, v.f7, std::span<char>(v.a3), v.f8[0], v.f8[1], v.e10, v.i5, v.f11,
             std::span<char>(v.a6), std::span<char>(v.a4[0]), std::span<char>(v.a4[1])});
        return v;
    };
    recordio_test::Xorshift next(0x51ED270B27A5A3u);
    int compared = 0;
    for (int i = 0; i < 2000; ++i) {
        const std::string line = random_record_line(next);
        // Only lines whose every number reads: a failing field would end the run.
        const auto numbers_read = [&] {
            struct Numeric {
                std::size_t column, width;
                int decimals;  // -1: an integer field
            };
            // The numeric fields' columns, widths and decimals, taken from the layout above. These
            // are the only fields whose text can make a read fail.
            static const Numeric numeric[] = {{0, 7, -1}, {7, 3, -1},  {10, 7, 4},  {20, 8, 1},
                                              {28, 8, 1}, {36, 10, 4}, {52, 5, -1}, {57, 11, 3}};
            for (const auto& [column, width, decimals] : numeric) {
                const std::string text = line.size() > column ? line.substr(column, width) : "";
                double real = 0;
                std::int32_t whole = 0;
                const auto status = decimals < 0 ? recordio::parse_integer(text, true, whole)
                                                 : recordio::parse_real(text, true, decimals, real);
                // Bounding at 3e38, below the largest single, keeps the float fields from ending
                // the run with IO-38. For integer fields `real` stays 0, so the bound never
                // rejects them.
                if (status != recordio::NumberStatus::ok || std::fabs(real) > 3e38) return false;
            }
            return true;
        };
        if (!numbers_read()) continue;
        ASSERT_EQ(read(placed, line), read(walked, line)) << '"' << line << '"';
        ++compared;
    }
    // Guards against the filter discarding so many lines that the comparison proves little.
    EXPECT_GT(compared, 200) << "too few lines read without an error to compare";
}
