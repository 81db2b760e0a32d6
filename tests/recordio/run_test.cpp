// Files, console, pauses, run errors and the end of a run, through a driver program that runs
// the operations a script names (tests/recordio/recordio_driver.cpp) in a scratch directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.h"

namespace {

using testsupport::RunResult;
using testsupport::ScratchDir;

// Each call writes its script over the previous one in the scratch directory, then runs the driver
// there with `input` as what the console reads.
RunResult run_script(const ScratchDir& dir, const std::string& script,
                     const std::string& input = "") {
    dir.write("script", script);
    return testsupport::run_program("recordio_driver", dir, input, 20);
}

std::string numbered_lines(int count, const char* line_end) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "old line " + std::to_string(i) + line_end;
    return text;
}

struct FileCase {
    const char* name;
    std::string given;  // data.txt before the run
    std::string script;
    std::string expected_file;
    std::string expected_out = "";
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class FileBehaviour : public testing::TestWithParam<FileCase> {};

TEST_P(FileBehaviour, LeavesTheFileAsWritten) {
    const FileCase& c = GetParam();
    ScratchDir dir;
    // An empty `given` creates no data.txt, so that case opens a file that does not yet exist.
    if (!c.given.empty()) dir.write("data.txt", c.given);
    const RunResult result = run_script(dir, c.script);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, c.expected_out);
    EXPECT_TRUE(dir.exists("data.txt"));
    EXPECT_EQ(dir.read("data.txt"), c.expected_file);
}

// The cases pin down the file rules. Opening alone leaves a file unchanged. The first write after
// opening, rewinding or reading replaces everything from that position on, and lines read before
// it stay ("a\nX\r\n"). endfile cuts the file where it stands. Written lines end in CR LF, and an
// absent file is created empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileBehaviour,
    testing::Values(
        FileCase{"two lines written over ten", numbered_lines(10, "\r\n"),
                 "open|data.txt\nwrite|0|one\nwrite|0|two\nend\n", "one\r\ntwo\r\n"},
        FileCase{"nothing written keeps ten", numbered_lines(10, "\n"), "open|data.txt\nend\n",
                 numbered_lines(10, "\n")},
        FileCase{"rewound and ended", "",
                 "open|data.txt\nwrite|0|1\nwrite|0|2\nwrite|0|3\nwrite|0|4\nwrite|0|5\n"
                 "rewind|0\nwrite|0|a\nwrite|0|b\nendfile|0\nend\n",
                 "a\r\nb\r\n"},
        FileCase{"rewind then one line", numbered_lines(3, "\n"),
                 "open|data.txt\nrewind|0\nwrite|0|only\nend\n", "only\r\n"},
        FileCase{"absent file created empty", "", "open|data.txt\nread|0\nend\n", "",
                 "= ended\r\n"},
        FileCase{"end-file after reading", "a\nb\nc\n",
                 "open|data.txt\nread|0\nread|0\nendfile|0\nend\n", "a\nb\n", "[a]\r\n[b]\r\n"},
        FileCase{"line written after a read", "a\nb\nc\n",
                 "open|data.txt\nread|0\nwrite|0|X\nend\n", "a\nX\r\n", "[a]\r\n"},
        FileCase{"written lines read back", "",
                 "open|data.txt\nwrite|0|a\nwrite|0|b\nrewind|0\nread|0\nread|0\nread|0\nend\n",
                 "a\r\nb\r\n", "[a]\r\n[b]\r\n= ended\r\n"},
        FileCase{"closed when main returns", numbered_lines(2, "\n"), "open|data.txt\nwrite|0|x\n",
                 "x\r\n"},
        FileCase{
            "layout and free format", "",
            "open|data.txt\nwlayout|0|(I7,2F10.1,F10.3)|i:101|d:35123.45|d:-1234.5|s:12.5\n"
            "wfree|0|i:1|d:35123.45|d:-1234.5|s:12.5\nend\n",
            "    101   35123.4   -1234.5    12.500\r\n"
            "           1   35123.4500000000000000   -1234.5000000000000000      12.5000000\r\n"}));

// 3000 lines of 27 to 30 characters plus CR LF make 290 + 2700 + 27900 + 64000 = 94890 bytes, more
// than one buffer holds. The 200000 old bytes must be cut down to exactly those.
TEST(FileBuffer, LinesBeyondTheBufferAllReachTheFile) {
    ScratchDir dir;
    std::string script = "open|data.txt\n";
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        const std::string line = "line " + std::to_string(i) + " " + std::string(20, 'x');
        script += "write|0|" + line + "\n";
        expected += line + "\r\n";
    }
    script += "end\n";
    dir.write("data.txt", std::string(200000, 'o'));
    const RunResult result = run_script(dir, script + "end\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(dir.read("data.txt"), expected);
}

// record_length goes on the open line, and reads is how many read lines follow it.
struct ReadCase {
    const char* name;
    std::string given;
    int record_length;
    int reads;
    std::string expected_out;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadLines : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadLines, SplitsTheDataIntoLines) {
    const ReadCase& c = GetParam();
    ScratchDir dir;
    dir.write("data.txt", c.given);
    // The reads open the file with the case's record length and must leave its bytes as they were.
    std::string script = "open|data.txt|" + std::to_string(c.record_length) + "\n";
    for (int i = 0; i < c.reads; ++i) script += "read|0\n";
    const RunResult result = run_script(dir, script + "end\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, c.expected_out);
    EXPECT_EQ(dir.read("data.txt"), c.given);
}

// 1030 characters, longer than a 1024 record. A file read shows the first 1024 and drops "bcdefg",
// while a console read gives them as a line of their own.
const std::string LONG_LINE = std::string(1024, 'a') + "bcdefg";

// Lines of 0 to 17 characters, so that line ends fall on every place of an eight-byte word.
std::string lines_of_every_length(bool shown) {
    std::string text;
    for (std::size_t n = 0; n <= 17; ++n) {
        const std::string line(n, static_cast<char>('a' + n));
        // Line n is n copies of 'a'+n, ended by LF when n is even and by CR LF when odd. 18 lines
        // plus one read that finds the end make the 19 reads below.
        text += shown ? "[" + line + "]\r\n" : line + (n % 2 == 0 ? "\n" : "\r\n");
    }
    return text;
}

// Character 26 ends the data wherever it stands, even inside the part dropped past the record
// length, and only a CR directly before LF belongs to the line end. The literals are split after
// \x1a because a following hex digit such as 'd' would otherwise join the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLines,
    testing::Values(
        ReadCase{"cr lf", "abc\r\n", 1024, 2, "[abc]\r\n= ended\r\n"},
        ReadCase{"lone cr is data", "abc\rdef\n", 1024, 1, "[abc\rdef]\r\n"},
        ReadCase{"only the cr before lf goes", "abc\r\r\n", 1024, 1, "[abc\r]\r\n"},
        ReadCase{"character 26 inside a line",
                 "abc\x1a"
                 "def\nxyz\n",
                 1024, 3, "[abc]\r\n= ended\r\n= ended\r\n"},
        ReadCase{"character 26 starting a line", "abc\n\x1axyz\n", 1024, 2, "[abc]\r\n= ended\r\n"},
        ReadCase{"last line without line end", "abc\nlast", 1024, 3,
                 "[abc]\r\n[last]\r\n= ended\r\n"},
        ReadCase{"empty lines", "\n\r\n", 1024, 3, "[]\r\n[]\r\n= ended\r\n"},
        ReadCase{"1030 characters", LONG_LINE + "\nnext\n", 1024, 3,
                 "[" + std::string(1024, 'a') + "]\r\n[next]\r\n= ended\r\n"},
        ReadCase{"record length 37", std::string(40, '1') + "\r\n" + std::string(37, '2') + "\r\n",
                 37, 3,
                 "[" + std::string(37, '1') + "]\r\n[" + std::string(37, '2') + "]\r\n= ended\r\n"},
        ReadCase{"character 26 in the dropped part", "abcdefg\x1ah\nnext\n", 5, 2,
                 "[abcde]\r\n= ended\r\n"},
        ReadCase{"line ends at every place of a word", lines_of_every_length(false), 1024, 19,
                 lines_of_every_length(true) + "= ended\r\n"},
        ReadCase{"character 26 after eight characters",
                 "abcdefgh\x1a"
                 "ij\nxyz\n",
                 1024, 2, "[abcdefgh]\r\n= ended\r\n"},
        ReadCase{"character 26 in the word of the previous line end",
                 "abcdefghij\nk\x1a"
                 "\n",
                 1024, 3, "[abcdefghij]\r\n[k]\r\n= ended\r\n"},
        ReadCase{"long lines across the buffer", std::string(20000, 'z') + "\nend\n", 1024, 2,
                 "[" + std::string(1024, 'z') + "]\r\n[end]\r\n"}));

// status is the expected exit status: 0 by default, 1 where a run error ends the run.
struct ConsoleCase {
    const char* name;
    std::string script;
    std::string input;
    std::string expected_out;
    int status = 0;
};

void PrintTo(const ConsoleCase& c, std::ostream* os) {
    *os << c.name;
}

class Console : public testing::TestWithParam<ConsoleCase> {};

// A read that waited for input that never comes would hang until run_program's limit, and
// timed_out catches that.
TEST_P(Console, TalksLineByLine) {
    const ConsoleCase& c = GetParam();
    ScratchDir dir;
    const RunResult result = run_script(dir, c.script, c.input);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.out, c.expected_out);
    EXPECT_EQ(result.status, c.status);
}

// Character 26 ends console input at once, and a pause writes its text with no line end and drops
// the rest of the typed line. A free-format read skips blank lines, may take its values over
// several lines, and drops the rest of the last one. Each run error prints "*ERR* IO-nn" after the
// lines written before it, ends the run with status 1, and nothing after it is written.
INSTANTIATE_TEST_SUITE_P(
    Cases, Console,
    testing::Values(
        ConsoleCase{"character 26 anywhere ends the input", "read|con\nread|con\nend\n",
                    "ab\x1a"
                    "cd\nmore\n",
                    "= ended\r\n= ended\r\n"},
        ConsoleCase{"long typed line is several lines", "read|con\nread|con\nread|con\nend\n",
                    LONG_LINE + "\r\nx\n",
                    "[" + std::string(1024, 'a') + "]\r\n[bcdefg]\r\n[x]\r\n"},
        ConsoleCase{"cr lf typed", "read|con\nread|con\nend\n", "abc\r\nlast",
                    "[abc]\r\n[last]\r\n"},
        ConsoleCase{"pause discards the typed line",
                    "pause|*** Finish *** // <Enter>, later < close \"Window\" >\nread|con\nend\n",
                    "typed characters\r\nnext\n",
                    "*** Finish *** // <Enter>, later < close \"Window\" >[next]\r\n"},
        ConsoleCase{"pause at the end of input ends", "echo|a\npause|Finish\nend\n", "",
                    "a\r\nFinish"},
        ConsoleCase{"nothing after the closing pause", "echo|hello\npause|Finish\nend\n", "\n",
                    "hello\r\nFinish"},
        ConsoleCase{"free format passes over empty lines", "rfree|con|i:0|i:0|i:0\nend\n",
                    "\n   \n\t\n1 2 3\n", "= 1 2 3\r\n"},
        ConsoleCase{"free format answer over two lines, rest dropped",
                    "rfree|con|d:0|d:0\nrfree|con|i:0\nend\n", "1.5\n-2.5 9\n7 8\n",
                    "= 1.5 -2.5\r\n= 7\r\n"},
        ConsoleCase{"end branch on the console", "rfree|con|i:5|i:6|end\nend\n", "1\n",
                    "= ended 1 6\r\n"},
        ConsoleCase{"layout read from the console", "rlayout|con|(I3,A4)|i:0|a4\nend\n",
                    "  7abcd\n", "= 7 [abcd]\r\n"},
        ConsoleCase{"end of console input", "echo|prompt\nrfree|con|i:0|i:0\necho|after\n", "1\n",
                    "prompt\r\n*ERR* IO-09 end of file: console\r\n", 1},
        ConsoleCase{"pending lines come before the error line",
                    "echo|one\necho|two\nerror|7|invalid character in a number\necho|three\n", "",
                    "one\r\ntwo\r\n*ERR* IO-07 invalid character in a number\r\n", 1},
        ConsoleCase{"layout error on the console", "echo|x\nwlayout|con|(I2)|d:1.5\necho|y\n", "",
                    "x\r\n*ERR* IO-10 field kind does not match its value\r\n", 1},
        ConsoleCase{"missing folder", "echo|before\nopen|nofolder/x.dat\necho|after\nend\n", "",
                    "before\r\n*ERR* IO-09 No such file or directory: nofolder/x.dat\r\n", 1},
        ConsoleCase{"end of file on a data file", "open|in.dat\nrlayout|0|(I3)|i:0\nend\n", "",
                    "*ERR* IO-09 end of file: in.dat\r\n", 1},
        ConsoleCase{"record length passed", "open|out.dat|5\nwlayout|0|(I6)|i:1\nend\n", "",
                    "*ERR* IO-27 line longer than the record length\r\n", 1}));

// /dev/full opens, but writes to it fail with ENOSPC. "lost" waits in the buffer until the
// closing, so its error line follows "done", and the closing still writes the other two files.
TEST(WriteFailure, AtTheClosingKeepsTheOtherFiles) {
    ScratchDir dir;
    const RunResult result =
        run_script(dir,
                   "open|out.txt\nopen|/dev/full\nopen|more.txt\nwrite|0|kept\nwrite|1|lost\n"
                   "write|2|also kept\necho|done\nend\n");
    EXPECT_EQ(result.out, "done\r\n*ERR* IO-09 No space left on device: /dev/full\r\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(dir.read("out.txt"), "kept\r\n");
    EXPECT_EQ(dir.read("more.txt"), "also kept\r\n");
}

// 20000 characters pass the buffer's end, so the write happens, and fails, during the run. The run
// ends there, no later script line runs, and out.txt still gets the line it held.
TEST(WriteFailure, DuringTheRunEndsItThere) {
    ScratchDir dir;
    const RunResult result =
        run_script(dir, "open|out.txt\nopen|/dev/full\nwrite|0|kept\necho|before\nwrite|1|" +
                            std::string(20000, 'x') + "\necho|after\nwrite|0|not written\nend\n");
    EXPECT_EQ(result.out, "before\r\n*ERR* IO-09 No space left on device: /dev/full\r\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(dir.read("out.txt"), "kept\r\n");
}

// The run error comes first and ends the run. The closing's failure on /dev/full then gets a
// second error line of its own, and out.txt is still written.
TEST(WriteFailure, AfterARunErrorGetsItsOwnLine) {
    ScratchDir dir;
    const RunResult result =
        run_script(dir,
                   "open|/dev/full\nopen|out.txt\nwrite|0|x\nwrite|1|kept\nerror|38|real number "
                   "out of range\n");
    EXPECT_EQ(result.out,
              "*ERR* IO-38 real number out of range\r\n"
              "*ERR* IO-09 No space left on device: /dev/full\r\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(dir.read("out.txt"), "kept\r\n");
}

// Returning from main without end_run still closes the files, reports the failure and gives status
// 1.
TEST(WriteFailure, WhenMainReturnsWithoutEndingTheRun) {
    ScratchDir dir;
    const RunResult result = run_script(dir, "open|/dev/full\nwrite|0|x\n");
    EXPECT_EQ(result.out, "*ERR* IO-09 No space left on device: /dev/full\r\n");
    EXPECT_EQ(result.status, 1);
}

}  // namespace
