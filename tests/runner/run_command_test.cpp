// run_command: any command, in a folder, with files as its standard input and output, reporting
// its exit status and peak resident size.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "command_run.h"
#include "program_run.h"

namespace {

namespace fs = std::filesystem;

// Wraps a script as the argv for sh -c and returns run_command's result; this is how each test
// below starts a command.
testsupport::CommandRun run_shell(const std::string& script, const fs::path& dir,
                                  const fs::path& input, const fs::path& output) {
    std::string shell = "sh";
    std::string option = "-c";
    std::string text = script;
    // The argv needs writable char pointers, which data() gives on the three local strings; they
    // outlive the run_command call, and the nullptr ends the list.
    char* argv[] = {shell.data(), option.data(), text.data(), nullptr};
    return testsupport::run_command(argv, dir.c_str(), input.c_str(), output.c_str());
}

TEST(RunCommand, RunsInItsFolderWithTheGivenInputAndOutput) {
    const testsupport::ScratchDir scratch;
    const fs::path inner = scratch.path() / "inner";
    fs::create_directory(inner);
    scratch.write("in.txt", "line one\nline two\n");
    // The cat copies in.txt to out.txt, then pwd appends the folder the command ran in.
    const auto run =
        run_shell("cat; pwd", inner, scratch.path() / "in.txt", scratch.path() / "out.txt");
    EXPECT_EQ(run.status, 0);
    // The expected folder is taken in canonical form, as fs::canonical(inner).
    EXPECT_EQ(scratch.read("out.txt"),
              "line one\nline two\n" + fs::canonical(inner).string() + "\n");
}

TEST(RunCommand, TakesRelativeFilesFromTheCurrentFolder) {
    const testsupport::ScratchDir scratch;
    const fs::path inner = scratch.path() / "inner";
    fs::create_directory(inner);
    scratch.write("in.txt", "abc");
    const fs::path before = fs::current_path();
    // A relative input or output path names a file in the caller's current folder, scratch here,
    // not in the folder the command runs in.
    fs::current_path(scratch.path());
    const auto run = run_shell("cat", inner, "in.txt", "out.txt");
    // The current folder goes back right after the run, before any expectation is checked.
    fs::current_path(before);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(scratch.read("out.txt"), "abc");
    EXPECT_FALSE(fs::exists(inner / "out.txt"));
}

TEST(RunCommand, ReportsExitStatusAndSignal) {
    const testsupport::ScratchDir scratch;
    scratch.write("in.txt", "");
    const fs::path in = scratch.path() / "in.txt";
    const fs::path out = scratch.path() / "out.txt";
    EXPECT_EQ(run_shell("exit 3", scratch.path(), in, out).status, 3);
    // The shell sends SIGTERM (15) to itself, so the reported status is 128 + 15 = 143.
    EXPECT_EQ(run_shell("kill -TERM $$", scratch.path(), in, out).status, 128 + 15);
}

TEST(RunCommand, ReportsAPeakResidentSizeThatGrowsWithTheRun) {
    const testsupport::ScratchDir scratch;
    scratch.write("in.txt", "");
    const fs::path in = scratch.path() / "in.txt";
    const fs::path out = scratch.path() / "out.txt";
    const auto small = run_shell("exit 0", scratch.path(), in, out);
    // A shell variable of 16 MiB keeps at least that much resident.
    const auto large =
        run_shell("x=$(head -c 16777216 /dev/zero | tr '\\0' a); exit 0", scratch.path(), in, out);
    EXPECT_GT(small.peak_kib, 0);
    // 16 MiB is 16384 KiB, and peak_kib is in KiB, so the larger run must exceed the empty one by
    // more than the variable's size.
    EXPECT_GT(large.peak_kib, small.peak_kib + 16384);
}

TEST(RunCommand, ThrowsWhenTheProgramCannotStart) {
    const testsupport::ScratchDir scratch;
    scratch.write("in.txt", "");
    std::string missing = "./no-such-program";
    char* argv[] = {missing.data(), nullptr};
    const fs::path in = scratch.path() / "in.txt";
    const fs::path out = scratch.path() / "out.txt";
    // A program that cannot start throws std::runtime_error rather than reporting a status.
    EXPECT_THROW(testsupport::run_command(argv, scratch.path().c_str(), in.c_str(), out.c_str()),
                 std::runtime_error);
}

}  // namespace
