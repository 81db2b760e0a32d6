// The console programs run as users run them when the console misbehaves: a pipe whose reader
// quits, standard streams closed at the start, a signal while the program waits at its closing
// pause; and over a file system that cuts no file. Expected files come from the program case
// folders, whose bytes come from independent models, or are built here from the input they copy.
#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "program_run.h"
#include "refused_call.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ClosedStreams;
using testsupport::LiveRun;
using testsupport::read_file;
using testsupport::RunResult;
using testsupport::ScratchDir;

const std::string FINISH_PAUSE = "*** Finish *** // < ENTER >, later < close \"Window\" >";

fs::path case_dir(const std::string& deliverable, const std::string& name) {
    return fs::path(PROGRAM_CASES) / deliverable / name;
}

// The case's given files, copied into the scratch directory.
void give(const fs::path& from, const ScratchDir& dir) {
    if (fs::exists(from / "given")) {
        fs::copy(from / "given", dir.path(), fs::copy_options::recursive);
    }
}

std::string expected_file(const fs::path& from, const std::string& relative) {
    return read_file(from / "expect/files" / relative);
}

int expected_status(const fs::path& from) {
    const fs::path status = from / "expect/status";
    return fs::exists(status) ? std::stoi(read_file(status)) : 0;
}

// Every file the case expects holds exactly its expected bytes.
void expect_case_files(const fs::path& from, const ScratchDir& dir) {
    const fs::path files = from / "expect/files";
    if (!fs::exists(files)) return;
    for (const auto& entry : fs::recursive_directory_iterator(files)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), files).string();
        EXPECT_EQ(dir.read(relative), read_file(entry.path())) << relative;
    }
}

// A parameter file is only ever read: each one the case gives is unchanged after the run.
void expect_parameters_unchanged(const fs::path& from, const ScratchDir& dir) {
    const fs::path input = from / "given/input";
    ASSERT_TRUE(fs::exists(input));
    for (const auto& entry : fs::directory_iterator(input)) {
        const std::string relative = "input/" + entry.path().filename().string();
        EXPECT_EQ(dir.read(relative), read_file(entry.path())) << relative;
    }
}

// The files after the run: those the case expects, and its parameter files untouched.
void expect_files_of_case(const fs::path& from, const ScratchDir& dir) {
    expect_case_files(from, dir);
    expect_parameters_unchanged(from, dir);
}

// --- A console pipe whose reader has gone ---

// The reader quits once the program waits for its menu answer; the program then answers,
// writes its files and fails at its next console write.
struct GoneReaderCase {
    const char* deliverable;
    const char* name;
    const char* before_menu_answer;  // typed before the menu answer
    const char* menu_end;            // the last text shown before the program reads the answer
    const char* rest;                // the menu answer and the closing Enter
};

void PrintTo(const GoneReaderCase& c, std::ostream* os) {
    *os << c.deliverable << " " << c.name;
}

class ConsoleReaderGone : public ::testing::TestWithParam<GoneReaderCase> {};

TEST_P(ConsoleReaderGone, EndsAsAWriteFailureWithEveryFileWritten) {
    const GoneReaderCase& c = GetParam();
    const fs::path from = case_dir(c.deliverable, c.name);
    ScratchDir dir;
    give(from, dir);
    LiveRun run(c.deliverable, dir);
    run.type(c.before_menu_answer);
    ASSERT_TRUE(run.read_until(c.menu_end));
    run.stop_reading();
    run.type(c.rest);
    run.end_input();
    const RunResult result = run.wait();
    ASSERT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "*ERR* IO-09 Broken pipe: console\r\n");
    expect_files_of_case(from, dir);
}

INSTANTIATE_TEST_SUITE_P(
    ListingAndSelection, ConsoleReaderGone,
    ::testing::Values(
        // LIST 1: every picked station is listed on the console too.
        GoneReaderCase{"tarvek", "bouguer_listing", "\n",
                       "4 : *** Bouguer & Terrain correction are given. ***\r\n", "0\n\n"},
        GoneReaderCase{"selmora", "copy_all", "", "2 : 2f10.5,f10.3\r\n", "0\n\n"}),
    [](const auto& info) { return std::string(info.param.deliverable); });

// --- Standard streams closed at the start ---

struct ClosedCase {
    const char* label;
    const char* deliverable;
    const char* name;
    ClosedStreams closed;
};

void PrintTo(const ClosedCase& c, std::ostream* os) {
    *os << c.label;
}

class ClosedConsole : public ::testing::TestWithParam<ClosedCase> {};

// With output closed the run goes on as with a console that discards everything; with input
// closed the console is at its end from the start, as in the case, whose answers end early.
TEST_P(ClosedConsole, NoDataFileTakesTheConsolesPlace) {
    const ClosedCase& c = GetParam();
    const fs::path from = case_dir(c.deliverable, c.name);
    ScratchDir dir;
    give(from, dir);
    const RunResult result =
        testsupport::run_program(c.deliverable, dir, read_file(from / "stdin"), c.closed);
    ASSERT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, expected_status(from));
    if (!c.closed.output) {
        EXPECT_EQ(result.out, read_file(from / "expect/stdout"));
    }
    EXPECT_EQ(result.err, "");
    expect_files_of_case(from, dir);
}

INSTANTIATE_TEST_SUITE_P(
    InputAndOutput, ClosedConsole,
    ::testing::Values(ClosedCase{"tarvek_output", "tarvek", "bouguer_listing", {false, true}},
                      ClosedCase{"selmora_output", "selmora", "copy_all", {false, true}},
                      ClosedCase{"tarvek_input", "tarvek", "no_answer", {true, false}}),
    [](const auto& info) { return std::string(info.param.label); });

// --- A signal while the program waits at its closing pause ---

class SignalAtClosingPause : public ::testing::TestWithParam<int> {};

std::string padded(const std::string& text, std::size_t width) {
    return std::string(width - text.size(), ' ') + text;
}

std::string five_digits(int n) {
    const std::string digits = std::to_string(n);
    return std::string(5 - digits.size(), '0') + digits;
}

// trazen has reported "WRITTEN DATA NUMBER =    5000": all 5000 records are in trazen2.dat,
// whole, and none of the old, longer lines remains. Records of layout code 3 copied to code 3
// come out as they went in.
TEST_P(SignalAtClosingPause, TrazenOutputHoldsEveryReportedRecord) {
    const int signal = GetParam();
    std::string records;
    for (int i = 1; i <= 5000; ++i) {
        records += padded(std::to_string(i), 7) + padded("35." + five_digits(i), 10) +
                   padded("139." + five_digits(5000 - i), 10) +
                   padded(std::to_string(i % 1000) + ".250", 10) + "\r\n";
    }
    std::string old;
    for (int i = 0; i < 8000; ++i)
        old += "an old record of an earlier run, longer than any new one\r\n";
    ScratchDir dir;
    dir.write("input/trazen.par",
              "heading\r\nheading\r\n 0 0 0\r\n9000.0 18000.0 9000.0 18000.0\r\n");
    dir.write("trazen1.dat", records);
    dir.write("trazen2.dat", old);
    dir.write("trazen.wrk", old);
    LiveRun run("trazen", dir);
    run.type("\n3\n1\n3\n0\n");
    ASSERT_TRUE(run.read_until(FINISH_PAUSE));
    run.send(signal);
    const RunResult result = run.wait();
    ASSERT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, 128 + signal);
    EXPECT_NE(result.out.find(" WRITTEN DATA NUMBER =    5000\r\n"), std::string::npos);
    EXPECT_TRUE(dir.read("trazen2.dat") == records) << "trazen2.dat is not the 5000 records";
    const std::string work = dir.read("trazen.wrk");
    const std::string counts =
        "  READ   DATA NUMBER =    5000\r\n WRITTEN DATA NUMBER =    5000\r\n";
    ASSERT_GE(work.size(), counts.size());
    EXPECT_EQ(work.substr(work.size() - counts.size()), counts);
    EXPECT_EQ(work.find("an old record"), std::string::npos);
}

// parvix has shown its result block: parvix.txt holds it and none of its old lines.
TEST_P(SignalAtClosingPause, ConverterOutputHoldsEveryShownBlock) {
    const int signal = GetParam();
    const fs::path from = case_dir("parvix", "old_content_replaced");
    ScratchDir dir;
    give(from, dir);
    std::string answers = read_file(from / "stdin");
    ASSERT_EQ(answers.back(), '\n');
    answers.pop_back();  // the Enter of the closing pause is never typed
    LiveRun run("parvix", dir);
    run.type(answers);
    ASSERT_TRUE(run.read_until("*** Finish *** // <Enter>, later < close \"Window\" >"));
    run.send(signal);
    const RunResult result = run.wait();
    ASSERT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, 128 + signal);
    EXPECT_EQ(dir.read("parvix.txt"), expected_file(from, "parvix.txt"));
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, SignalAtClosingPause,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP), [](const auto& info) {
                             switch (info.param) {
                                 case SIGINT:
                                     return std::string("SIGINT");
                                 case SIGTERM:
                                     return std::string("SIGTERM");
                                 default:
                                     return std::string("SIGHUP");
                             }
                         });

// --- A file system that cuts no file ---

// Lines an earlier run left in an output file, more than one buffer of them.
std::string old_lines() {
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "an old line of an earlier run " + std::to_string(i) + "\r\n";
    return text;
}

// The child's every ftruncate() fails with EOPNOTSUPP, as on a FUSE file system that cuts no file.
bool refuse_cuts() {
    return testsupport::refuse_system_call(SYS_ftruncate, EOPNOTSUPP);
}

struct RefusedCutCase {
    const char* deliverable;
    const char* name;  // the program case run
    // Where the case's standard output stops: the first text the run writes after its first
    // flush of an output, which ends that file (end-file) after the record loop or comes before
    // the closing pause.
    const char* stops_at;
    std::vector<std::string> outputs;  // the files it writes, in the order their cuts fail
};

void PrintTo(const RefusedCutCase& c, std::ostream* os) {
    *os << c.deliverable << " " << c.name;
}

class EveryCutRefused : public ::testing::TestWithParam<RefusedCutCase> {};

// The case run over output files of an earlier run, longer than what it writes, where no file can
// be cut. The first output flushed fails on its cut: its error line follows the console lines
// shown before, and the closing then fails on each other output in turn. No output receives a
// byte of this run: each keeps its old lines, whole.
TEST_P(EveryCutRefused, LeavesEveryOutputWithItsOldContent) {
    const RefusedCutCase& c = GetParam();
    const fs::path from = case_dir(c.deliverable, c.name);
    ScratchDir dir;
    give(from, dir);
    for (const std::string& output : c.outputs) dir.write(output, old_lines());
    const RunResult result = testsupport::run_program_prepared(
        c.deliverable, dir, read_file(from / "stdin"), refuse_cuts);
    if (result.status == testsupport::CHILD_NOT_PREPARED) {
        GTEST_SKIP() << "no seccomp filter can be installed here: " << result.err;
    }
    ASSERT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, 1);
    std::string shown = read_file(from / "expect/stdout");
    const std::size_t stop = shown.find(c.stops_at);
    ASSERT_NE(stop, std::string::npos);
    shown.resize(stop);
    for (const std::string& output : c.outputs) {
        shown += "*ERR* IO-09 Operation not supported: " + output + "\r\n";
    }
    EXPECT_EQ(result.out, shown);
    EXPECT_EQ(result.err, "");
    for (const std::string& output : c.outputs) {
        const std::string held = dir.read(output);
        EXPECT_TRUE(held == old_lines()) << output << " holds " << held.size() << " bytes, not its "
                                         << old_lines().size() << " old ones";
    }
    if (fs::exists(from / "given/input")) expect_parameters_unchanged(from, dir);
}

constexpr const char* BATCH_PAUSE = "*** Finish *** // < ENTER >, later < close \"Window\" >";
constexpr const char* CONVERTER_PAUSE = "*** Finish *** // <Enter>, later < close \"Window\" >";

INSTANTIATE_TEST_SUITE_P(
    Programs, EveryCutRefused,
    ::testing::Values(
        // selmora2.dat and tarvek.dat are ended after the record loop, before the report.
        RefusedCutCase{"selmora", "copy_all", "   TOTAL   DATA =", {"selmora2.dat"}},
        RefusedCutCase{
            "tarvek", "bouguer_listing", "      3512.00    13910.00", {"tarvek.dat", "tarvek.txt"}},
        // trazen.wrk is ended after the counts.
        RefusedCutCase{"trazen", "plane_to_plane", BATCH_PAUSE, {"trazen.wrk", "trazen2.dat"}},
        // parvix.txt is first flushed before the closing pause.
        RefusedCutCase{"parvix", "old_content_replaced", CONVERTER_PAUSE, {"parvix.txt"}}),
    [](const auto& info) { return std::string(info.param.deliverable); });

}  // namespace
