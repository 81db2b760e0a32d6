/*
 * Checks read_plot_record, which reads one four-field plot record (x, y, pen, code) from an open
 * metafile in a free format and reports a record, the end of the data or a read error. One
 * table-driven test writes each text to a scratch file and reads it into a record that starts as
 * BEFORE. It then compares both the outcome and the record. Two more tests check that each read
 * starts on a fresh line, and that a file the system cannot read gives a read error on every pass
 * after a rewind.
 */
#include "viewer/plot_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.h"
#include "viewer/metafile.h"

namespace viewer {
// gtest calls this to show a PlotRecord in a failure message as (x, y, pen, code), the same field
// order the brace initialisers in the table use.
void PrintTo(const PlotRecord& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.pen << ", " << r.code << ")";
}
}  // namespace viewer

namespace {

using viewer::PlotRecord;
using viewer::ReadOutcome;

// One table row: the text in the file, the outcome of a single read of it, and the record expected
// afterwards.
struct RecordCase {
    const char* text;
    ReadOutcome outcome;
    PlotRecord record;  // after the read; the record holds (7, 8, 9, 6) before it
};

// Every row starts from this record, so the expected values show which fields a read leaves as
// they were (x 7, y 8, pen 9, code 6). Rows that end in end_of_file or read_error expect BEFORE
// unchanged.
constexpr PlotRecord BEFORE{7, 8, 9, 6};

// A field after the fourth is dropped with the rest of its line, and a record may run over several
// lines. A comma before a line end adds no null. "2*5 /" sets x and y to 5 by a repeat count, and
// the slash then ends the record, keeping pen 9 and code 6. "0 0 0 abc" and "1 2 3" leave the
// whole record at BEFORE even though fields were read, so a record is stored only when all four
// succeed. "2147483647.99999999999" is an error because, as a double, it is no longer below 2^31.
const std::vector<RecordCase> RECORD_CASES = {
    // Separators and lines.
    {"0 0 1 3\n", ReadOutcome::record, {0, 0, 1, 3}},
    {"1,2,3,4\n", ReadOutcome::record, {1, 2, 3, 4}},
    {" 1 ,  2 , 3 ,\t4\n", ReadOutcome::record, {1, 2, 3, 4}},
    {"\t1\t2\t3\t4\n", ReadOutcome::record, {1, 2, 3, 4}},
    {"10 20\n1 2\n", ReadOutcome::record, {10, 20, 1, 2}},
    {"10 20,\n1 2\n", ReadOutcome::record, {10, 20, 1, 2}},
    {"\n   \n\n1 2 3 4\n", ReadOutcome::record, {1, 2, 3, 4}},
    {"10 20 1 2 99\n", ReadOutcome::record, {10, 20, 1, 2}},
    {"1 2 3 4) junk\n", ReadOutcome::record, {1, 2, 3, 4}},
    {"-0 +5 -7 2\n", ReadOutcome::record, {0, 5, -7, 2}},
    // Reals are truncated toward zero.
    {"12.7, 20, 1, 2\n", ReadOutcome::record, {12, 20, 1, 2}},
    {"-3.9 1.5E2 1e3 2\n", ReadOutcome::record, {-3, 150, 1000, 2}},
    {"1.5-3 2.5D+001 1.5+3 1.5+-3\n", ReadOutcome::record, {0, 25, 1500, 0}},
    {".5 -.5 5. 1Q1\n", ReadOutcome::record, {0, 0, 5, 10}},
    {"12-1 0.0e99999 1e-99999 -0.0\n", ReadOutcome::record, {1, 0, 0, 0}},
    {"2147483647 -2147483648 0 2\n", ReadOutcome::record, {2147483647, -2147483647 - 1, 0, 2}},
    {"2147483647.5 -2147483648.9 0 2\n", ReadOutcome::record, {2147483647, -2147483647 - 1, 0, 2}},
    {"000000000000000000012 0 0 2\n", ReadOutcome::record, {12, 0, 0, 2}},
    // Twenty nines after the point: the nearest double of the first 20 digits is 1.
    {"0.99999999999999999999 -0.99999999999999999999 0 2\n", ReadOutcome::record, {1, -1, 0, 2}},
    // The same without the leading zero; sixteen nines stay below 1.
    {".99999999999999999999 -.99999999999999999999 .9999999999999999 2\n",
     ReadOutcome::record,
     {1, -1, 0, 2}},
    // Nulls, repeat counts and the slash keep fields as they were.
    {"1,,3,4\n", ReadOutcome::record, {1, 8, 3, 4}},
    {",2,3,4\n", ReadOutcome::record, {7, 2, 3, 4}},
    {"1 /\n", ReadOutcome::record, {1, 8, 9, 6}},
    {"/\n", ReadOutcome::record, {7, 8, 9, 6}},
    {"2*5 /\n", ReadOutcome::record, {5, 5, 9, 6}},
    {"4*0\n", ReadOutcome::record, {0, 0, 0, 0}},
    {"3*0 1\n", ReadOutcome::record, {0, 0, 0, 1}},
    {"2* 6 7\n", ReadOutcome::record, {7, 8, 6, 7}},
    {"2*\n6 7\n", ReadOutcome::record, {7, 8, 6, 7}},
    {"+2*5 1 2\n", ReadOutcome::record, {5, 5, 1, 2}},
    // End of the data before the record is complete.
    {"", ReadOutcome::end_of_file, BEFORE},
    {"\n\n", ReadOutcome::end_of_file, BEFORE},
    {"1 2 3\n", ReadOutcome::end_of_file, BEFORE},
    {"1 2\x1a 3 4\n", ReadOutcome::end_of_file, BEFORE},
    // Read errors; values beyond 32 bits among them.
    {"abc 0 0 2\n", ReadOutcome::read_error, BEFORE},
    {"0 0 0 abc\n", ReadOutcome::read_error, BEFORE},
    {"3e9 0 0 2\n", ReadOutcome::read_error, BEFORE},
    {"1E20 0 0 2\n", ReadOutcome::read_error, BEFORE},
    {"-1E20 0 0 2\n", ReadOutcome::read_error, BEFORE},
    {"1e99999999999999999999 0 0 2\n", ReadOutcome::read_error, BEFORE},
    {"99999999999 0 0 2\n", ReadOutcome::read_error, BEFORE},
    {"2147483648 0 0 2\n", ReadOutcome::read_error, BEFORE},
    {"-2147483649 0 0 2\n", ReadOutcome::read_error, BEFORE},
    {"2147483648.0 0 0 2\n", ReadOutcome::read_error, BEFORE},
    {"2147483647.99999999999 0 0 2\n", ReadOutcome::read_error, BEFORE},
    {"1.5E 0 0 2\n", ReadOutcome::read_error, BEFORE},
    {"1.5E+ 0 0 2\n", ReadOutcome::read_error, BEFORE},
    {"1.2.3 0 0 2\n", ReadOutcome::read_error, BEFORE},
    {"+ 0 0 2\n", ReadOutcome::read_error, BEFORE},
    {". 0 0 2\n", ReadOutcome::read_error, BEFORE},
    {".T 0 0 2\n", ReadOutcome::read_error, BEFORE},
    {"T 0 0 2\n", ReadOutcome::read_error, BEFORE},
    {"'3' 0 0 2\n", ReadOutcome::read_error, BEFORE},
    {"(1,2) 0 2\n", ReadOutcome::read_error, BEFORE},
    {"0*4 0 0 2\n", ReadOutcome::read_error, BEFORE},
    {"-2*4 0 0 2\n", ReadOutcome::read_error, BEFORE},
    {"99999999999*5 0 0 2\n", ReadOutcome::read_error, BEFORE},
    {"2147483648*4 0 0 2\n", ReadOutcome::read_error, BEFORE},
    {"5555558888*\n", ReadOutcome::read_error, BEFORE},
    {"1)2 3 4\n", ReadOutcome::read_error, BEFORE},
    {"12abc 0 0 2\n", ReadOutcome::read_error, BEFORE},
};

// Each row gets a fresh Metafile opened on a file holding its text, and a record reset to BEFORE,
// so no row depends on the one before. SCOPED_TRACE labels any failure with the row's text.
TEST(ReadPlotRecord, FreeFormatRules) {
    const testsupport::ScratchDir folder;
    for (const RecordCase& c : RECORD_CASES) {
        SCOPED_TRACE(c.text);
        viewer::Metafile file;
        ASSERT_TRUE(file.open(folder.write("record.vkm", c.text)));
        PlotRecord record = BEFORE;
        EXPECT_EQ(read_plot_record(file, record), c.outcome);
        EXPECT_EQ(record, c.record);
    }
}

// The first read takes 1 2 3 4 and drops 5 to 8 with their line. The second read starts at "10" on
// the next line and takes 20 30 40 from the line after. The third read then finds only the end of
// the data.
TEST(ReadPlotRecord, EveryRecordStartsOnANewLine) {
    const testsupport::ScratchDir folder;
    viewer::Metafile file;
    ASSERT_TRUE(file.open(folder.write("two.vkm", "1 2 3 4 5 6 7 8\n10\n20 30 40\n")));
    PlotRecord record;
    ASSERT_EQ(read_plot_record(file, record), ReadOutcome::record);
    EXPECT_EQ(record, (PlotRecord{1, 2, 3, 4}));
    ASSERT_EQ(read_plot_record(file, record), ReadOutcome::record);
    EXPECT_EQ(record, (PlotRecord{10, 20, 30, 40}));
    EXPECT_EQ(read_plot_record(file, record), ReadOutcome::end_of_file);
}

// A file whose reading fails (the kernel's memory file reads with EIO at address 0) is a read
// error, not the end of the plot, in every pass.
TEST(ReadPlotRecord, AFileThatCannotBeReadIsAReadError) {
    viewer::Metafile file;
    ASSERT_TRUE(file.open("/proc/self/mem"));
    // Two passes with a rewind between them check that rewinding does not turn the failure into
    // end of file. On each pass the failing read leaves the record untouched and the file reports
    // failed().
    for (int pass = 0; pass < 2; ++pass) {
        PlotRecord record = BEFORE;
        EXPECT_EQ(read_plot_record(file, record), ReadOutcome::read_error);
        EXPECT_EQ(record, BEFORE);
        EXPECT_TRUE(file.failed());
        file.rewind();
    }
}

}  // namespace
