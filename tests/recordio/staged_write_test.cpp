// Data files written while an ending signal comes, or while a write or a cut fails, at a chosen
// moment. A signal may end the run at any moment, but no data file may be left ending inside a
// line, or holding this run's lines followed by the old content; a cut that fails leaves the old
// content whole and is the reason the run gives; every failure is told, also after a signal, and
// console output held back reaches a console that takes it.
//
// The moment is staged, not waited for: this executable's own write(), ftruncate() and fstat()
// stand in for the C library's (recordio calls them by name), and in a child of the test they
// raise the signal, or fail, when the chosen data file is written or cut (or, for fstat, next).
// Each child runs record I/O directly, in a scratch directory, and ends as the run ends it; the
// test then reads the files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "command_run.h"
#include "program_run.h"
#include "recordio/console.h"
#include "recordio/end_run.h"
#include "recordio/sequential_file.h"

namespace {

enum class Moment : std::uint8_t { write, cut };

// What the staged call does once it has raised the signal (if any): a write returns as one that
// the signal interrupted before it took anything (EINTR), takes only the first half of the bytes,
// or takes them all; a write or a cut fails (with the stage's error), or is made.
enum class Then : std::uint8_t { interrupt, take_half, go_on, fail };

// A stage of a child: at the first `moment` of the file with this device and inode, raise
// `signal` unless it is 0 (leaving the file "staged" behind first, as a sign that the moment
// came), then go on as `then`; a failure fails with `error`.
struct Stage {
    bool armed = false;
    dev_t device = 0;
    ino_t inode = 0;
    Moment moment = Moment::write;
    int signal = 0;
    Then then = Then::go_on;
    int error = EIO;
};

Stage stages[3];

// The stage that this call meets, disarmed; nullptr when none.
const Stage* staged_here(int fd, Moment moment) {
    for (Stage& stage : stages) {
        if (!stage.armed || stage.moment != moment) continue;
        struct stat facts {};
        if (::fstat(fd, &facts) != 0 || facts.st_dev != stage.device ||
            facts.st_ino != stage.inode) {
            continue;
        }
        stage.armed = false;
        const int sign = ::open("staged", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (sign >= 0) ::close(sign);
        if (stage.signal != 0) std::raise(stage.signal);
        return &stage;
    }
    return nullptr;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    if (const Stage* stage = staged_here(fd, Moment::write)) {
        if (stage->then == Then::interrupt) {
            errno = EINTR;
            return -1;
        }
        if (stage->then == Then::fail) {
            errno = stage->error;
            return -1;
        }
        if (stage->then == Then::take_half) size = size / 2;
    }
    return static_cast<ssize_t>(::syscall(SYS_write, fd, data, size));
}

extern "C" int ftruncate(int fd, off_t length) noexcept {
    if (const Stage* stage = staged_here(fd, Moment::cut); stage && stage->then == Then::fail) {
        errno = stage->error;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_ftruncate, fd, length));
}

namespace {

// Set in a child: the next fstat() fails with EIO, whatever the descriptor.
bool fail_next_fstat = false;

}  // namespace

extern "C" int fstat(int fd, struct stat* facts) noexcept {
    if (fail_next_fstat) {
        fail_next_fstat = false;
        errno = EIO;
        return -1;
    }
    return ::fstatat(fd, "", facts, AT_EMPTY_PATH);
}

namespace {

using testsupport::ScratchDir;

// Line `n`: `length` characters (write_line adds the CR LF).
std::string line(int n, std::size_t length) {
    std::string text = "line " + std::to_string(n) + " ";
    text.resize(length, static_cast<char>('a' + n % 26));
    return text;
}

std::string old_content() {
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "an old line of an earlier run " + std::to_string(i) + "\r\n";
    return text;
}

// In the child: the ending signals at their default action and let through, whatever the test
// runner was started with, and the scratch directory as the working directory.
void enter_child(const ScratchDir& dir) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (::chdir(dir.path().c_str()) != 0) std::_Exit(2);
}

void arm_at(const struct stat& facts, Moment moment, int signal, Then then, int error) {
    for (Stage& stage : stages) {
        if (stage.armed) continue;
        stage = {true, facts.st_dev, facts.st_ino, moment, signal, then, error};
        return;
    }
    std::_Exit(3);
}

// Arms a stage at the file of that name in the working directory.
void arm(const char* name, Moment moment, int signal, Then then, int error = EIO) {
    struct stat facts {};
    if (::stat(name, &facts) != 0) std::_Exit(3);
    arm_at(facts, moment, signal, then, error);
}

// Arms a stage at what the descriptor is open on (a pipe).
void arm_descriptor(int fd, Moment moment, int signal, Then then) {
    struct stat facts {};
    if (::fstat(fd, &facts) != 0) std::_Exit(3);
    arm_at(facts, moment, signal, then, EIO);
}

// In the child: standard output into the file "console", standard error into "errors".
void console_to_files() {
    const int console = ::open("console", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int errors = ::open("errors", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (console < 0 || errors < 0 || ::dup2(console, STDOUT_FILENO) < 0 ||
        ::dup2(errors, STDERR_FILENO) < 0) {
        std::_Exit(2);
    }
}

// Runs `run` in a child of the test, prepared by enter_child, and returns how the child ended
// within 20 seconds: its exit status (4 when `run` returns, as no run should), 128 + the signal
// that ended it, or -1 when it was still running and had to be killed; -2 when it could not start.
template <typename Run>
int run_in_child(const ScratchDir& dir, const Run& run) {
    const pid_t child = ::fork();
    if (child < 0) return -2;
    if (child == 0) {
        enter_child(dir);
        run();
        std::_Exit(4);
    }
    const testsupport::ChildEnd end = testsupport::wait_within(child, 20);
    return end.timed_out ? -1 : end.status;
}

// --- A signal while a line that passes the buffer's end is being written ---

struct TornLineCase {
    const char* name;
    std::size_t line_length;  // of every line; the lines pass the 16384-byte buffer's end
    int lines;
    Then then;
};

void PrintTo(const TornLineCase& c, std::ostream* os) {
    *os << c.name;
}

class SignalInALinesWrite : public testing::TestWithParam<TornLineCase> {};

// SIGTERM comes while the first full buffer, which ends inside a line, is being written; the run
// goes on to its end, where it acts on the signal. The file then holds whole lines only, a start
// of those written, and nothing of the old content.
TEST_P(SignalInALinesWrite, LeavesTheFileEndingWithAWholeLine) {
    const TornLineCase& c = GetParam();
    ScratchDir dir;
    dir.write("data.txt", old_content());
    std::string all;
    for (int n = 0; n < c.lines; ++n) all += line(n, c.line_length) + "\r\n";
    const int ending = run_in_child(dir, [&] {
        recordio::SequentialFile& data = recordio::open_file("data.txt");
        arm("data.txt", Moment::write, SIGTERM, c.then);
        for (int n = 0; n < c.lines; ++n) recordio::write_line(data, line(n, c.line_length));
        recordio::end_run();
    });
    EXPECT_EQ(ending, 128 + SIGTERM);
    EXPECT_TRUE(dir.exists("staged")) << "the file was never written during the run";
    const std::string file = dir.read("data.txt");
    EXPECT_FALSE(file.empty());
    EXPECT_TRUE(all.starts_with(file)) << "data.txt is not a start of the lines written";
    EXPECT_TRUE(file.ends_with("\r\n"))
        << "data.txt ends inside a line, after " << file.size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(
    Moments, SignalInALinesWrite,
    testing::Values(TornLineCase{"interrupted_before_any_byte", 100, 200, Then::interrupt},
                    TornLineCase{"after_half_the_buffer", 100, 200, Then::take_half},
                    TornLineCase{"inside_a_line_longer_than_the_buffer", 40000, 3,
                                 Then::interrupt}),
    [](const auto& info) { return std::string(info.param.name); });

// --- A second signal while the closing writes and cuts the files ---

struct SecondSignalCase {
    const char* name;
    bool first_signal;  // the closing is that of SIGINT; otherwise that of the normal end
    const char* file;   // where the signal below comes
    Moment moment;
    int signal;
};

void PrintTo(const SecondSignalCase& c, std::ostream* os) {
    *os << c.name;
}

class SignalDuringTheClosing : public testing::TestWithParam<SecondSignalCase> {};

constexpr int A_LINES = 160;  // 160 lines of 100 characters and CR LF: 16320 bytes, one buffer
constexpr int B_LINES = 50;

// Two files of old content, each given fewer lines than a buffer holds, so the closing makes the
// first write of each and its cut. SIGINT, then a line that would pass a.txt's buffer end: the run
// closes before writing it. During that closing another signal comes. Both files hold exactly the
// lines written before, and the process ends by the first signal.
TEST_P(SignalDuringTheClosing, WaitsUntilEveryFileIsWrittenAndCut) {
    const SecondSignalCase& c = GetParam();
    ScratchDir dir;
    dir.write("a.txt", old_content());
    dir.write("b.txt", old_content());
    std::string a_lines;
    for (int n = 0; n < A_LINES; ++n) a_lines += line(n, 100) + "\r\n";
    std::string b_lines;
    for (int n = 0; n < B_LINES; ++n) b_lines += line(n, 60) + "\r\n";
    const int ending = run_in_child(dir, [&] {
        recordio::SequentialFile& a = recordio::open_file("a.txt");
        recordio::SequentialFile& b = recordio::open_file("b.txt");
        for (int n = 0; n < A_LINES; ++n) recordio::write_line(a, line(n, 100));
        for (int n = 0; n < B_LINES; ++n) recordio::write_line(b, line(n, 60));
        arm(c.file, c.moment, c.signal, Then::go_on);
        if (c.first_signal) {
            std::raise(SIGINT);
            recordio::write_line(a, line(A_LINES, 100));
        }
        recordio::end_run();
    });
    EXPECT_EQ(ending, 128 + (c.first_signal ? SIGINT : c.signal));
    EXPECT_TRUE(dir.exists("staged")) << "the closing never reached the staged moment";
    EXPECT_TRUE(dir.read("a.txt") == a_lines) << "a.txt is not the lines written to it";
    EXPECT_TRUE(dir.read("b.txt") == b_lines) << "b.txt is not the lines written to it";
}

INSTANTIATE_TEST_SUITE_P(
    Moments, SignalDuringTheClosing,
    testing::Values(
        SecondSignalCase{"sigterm_at_the_first_files_write", true, "a.txt", Moment::write, SIGTERM},
        SecondSignalCase{"sigterm_at_the_first_files_cut", true, "a.txt", Moment::cut, SIGTERM},
        SecondSignalCase{"sigint_again_at_the_second_files_cut", true, "b.txt", Moment::cut,
                         SIGINT},
        SecondSignalCase{"sighup_at_the_second_files_write", true, "b.txt", Moment::write, SIGHUP},
        SecondSignalCase{"first_signal_during_the_normal_ends_closing", false, "a.txt",
                         Moment::write, SIGTERM}),
    [](const auto& info) { return std::string(info.param.name); });

// --- A cut that fails ---

struct FailedCutCase {
    const char* name;
    int error;          // the cut's failure
    rlim_t size_limit;  // the run's file-size limit
    bool rewound;       // five lines written, then the file rewound, before the cut that fails
    int lines;          // of 60 characters, written after that
    const char* error_line;
};

void PrintTo(const FailedCutCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedCut : public testing::TestWithParam<FailedCutCase> {};

std::string five_lines() {
    std::string text;
    for (int n = 0; n < 5; ++n) text += line(n, 60) + "\r\n";
    return text;
}

// The cut that a file owes fails (a file system that cuts no file refuses every cut so): nothing
// of the lines since then is written, neither a whole buffer nor what a file-size limit would
// take, so the file keeps what it held, whole; the error line gives the cut's reason.
TEST_P(FailedCut, WritesNothingOverTheFileAndIsTheReasonGiven) {
    const FailedCutCase& c = GetParam();
    ScratchDir dir;
    dir.write("data.txt", old_content());
    const int ending = run_in_child(dir, [&] {
        console_to_files();
        const rlimit limit{c.size_limit, c.size_limit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(2);
        recordio::SequentialFile& data = recordio::open_file("data.txt");
        if (c.rewound) {
            for (int n = 0; n < 5; ++n) recordio::write_line(data, line(n, 60));
            recordio::rewind(data);
        }
        arm("data.txt", Moment::cut, 0, Then::fail, c.error);
        for (int n = 0; n < c.lines; ++n) recordio::write_line(data, line(100 + n, 60));
        recordio::end_run();
    });
    EXPECT_EQ(ending, 1);
    EXPECT_TRUE(dir.exists("staged")) << "the file was never cut";
    EXPECT_EQ(dir.read("console"), c.error_line);
    EXPECT_EQ(dir.read("errors"), "");
    const std::string kept = c.rewound ? five_lines() : old_content();
    const std::string file = dir.read("data.txt");
    EXPECT_TRUE(file == kept) << "data.txt holds " << file.size() << " bytes, not the "
                              << kept.size() << " it held before the cut";
}

INSTANTIATE_TEST_SUITE_P(
    Files, FailedCut,
    testing::Values(FailedCutCase{"failing_under_a_file_size_limit", EIO, 100, false, 10,
                                  "*ERR* IO-09 Input/output error: data.txt\r\n"},
                    FailedCutCase{"not_supported_before_several_buffers", EOPNOTSUPP, RLIM_INFINITY,
                                  false, 1000, "*ERR* IO-09 Operation not supported: data.txt\r\n"},
                    FailedCutCase{"not_supported_after_a_rewind", EOPNOTSUPP, RLIM_INFINITY, true,
                                  2, "*ERR* IO-09 Operation not supported: data.txt\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- A file whose kind cannot be learnt ---

// fstat fails on the file just opened, so the run cannot tell a regular file, which it must cut
// before its first lines, from a device, which it never cuts: the opening fails with the system's
// reason, and the file keeps its old content whole.
TEST(FileOfUnknownKind, IsRefusedAtTheOpening) {
    ScratchDir dir;
    dir.write("data.txt", old_content());
    const int ending = run_in_child(dir, [&] {
        console_to_files();
        fail_next_fstat = true;
        recordio::SequentialFile& data = recordio::open_file("data.txt");
        for (int n = 0; n < 10; ++n) recordio::write_line(data, line(n, 60));
        recordio::end_run();
    });
    EXPECT_EQ(ending, 1);
    EXPECT_EQ(dir.read("console"), "*ERR* IO-09 Input/output error: data.txt\r\n");
    EXPECT_EQ(dir.read("errors"), "");
    EXPECT_TRUE(dir.read("data.txt") == old_content()) << "data.txt lost its old content";
}

// --- The closing after an ending signal: what it tells, and the console output it writes ---

// Standard output for the child: a regular file, or a pipe filled to the brim whose reader does
// not read (a stopped pager), so that a write to it would wait.
enum class Console : std::uint8_t { file, full_pipe };

const char* console_name(Console console) {
    return console == Console::file ? "file" : "full_pipe";
}

// A pipe whose writing end takes nothing more: `filled` bytes of 'f' wait in it.
struct FullPipe {
    int read_end = -1;
    int write_end = -1;
    std::size_t filled = 0;
};

FullPipe full_pipe() {
    FullPipe pipe;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return pipe;
    pipe.read_end = ends[0];
    pipe.write_end = ends[1];
    ::fcntl(pipe.write_end, F_SETFL, O_NONBLOCK);
    const std::string bytes(4096, 'f');
    for (;;) {
        const ssize_t n = ::write(pipe.write_end, bytes.data(), bytes.size());
        if (n <= 0) break;
        pipe.filled += static_cast<std::size_t>(n);
    }
    ::fcntl(pipe.write_end, F_SETFL, 0);
    return pipe;
}

// In the child: standard output as the case says, standard error into "errors".
void console_to(Console console, const FullPipe& pipe) {
    console_to_files();
    if (console == Console::full_pipe && ::dup2(pipe.write_end, STDOUT_FILENO) < 0) std::_Exit(2);
}

// In the test, once the child has ended: whether the pipe holds its filling and nothing more.
bool holds_only_its_filling(FullPipe& pipe) {
    if (pipe.write_end >= 0) ::close(pipe.write_end);
    std::string held;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe.read_end, buffer, sizeof buffer)) > 0;) {
        held.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipe.read_end);
    return held == std::string(pipe.filled, 'f');
}

// What the console shows, or standard error where the console would wait: the error line
// follows what was held back on the console.
struct Told {
    std::string console;
    std::string errors;
};

Told told(Console console, const std::string& held_back, const std::string& error_lines) {
    if (console == Console::file) return {held_back + error_lines, ""};
    return {"", error_lines};
}

constexpr const char* HELD_BACK = "a console line held back";

struct SignalledFailureCase {
    const char* name;
    bool acted_on_in_the_run;  // SIGTERM before the closing, which the run acts on at its next
                               // console read; otherwise it comes at the closing's failing write
    Console console;
};

void PrintTo(const SignalledFailureCase& c, std::ostream* os) {
    *os << c.name << " " << console_name(c.console);
}

class FailureAfterASignal : public testing::TestWithParam<SignalledFailureCase> {};

// A data file whose write fails in the closing, after SIGTERM: its error line is told after the
// console's held-back line, on standard error where the console would wait, and the process then
// ends by the signal.
TEST_P(FailureAfterASignal, IsToldAndTheRunEndsByTheSignal) {
    const SignalledFailureCase& c = GetParam();
    ScratchDir dir;
    dir.write("data.txt", old_content());
    FullPipe pipe = full_pipe();
    ASSERT_TRUE(pipe.filled > 0);
    const int ending = run_in_child(dir, [&] {
        console_to(c.console, pipe);
        recordio::write_line(recordio::console_output(), HELD_BACK);
        recordio::SequentialFile& data = recordio::open_file("data.txt");
        for (int n = 0; n < 10; ++n) recordio::write_line(data, line(n, 60));
        arm("data.txt", Moment::write, c.acted_on_in_the_run ? 0 : SIGTERM, Then::fail);
        if (c.acted_on_in_the_run) {
            std::raise(SIGTERM);
            std::string_view answer;
            recordio::read_line(recordio::console_input(), answer);
        }
        recordio::end_run();
    });
    EXPECT_EQ(ending, 128 + SIGTERM);
    EXPECT_TRUE(dir.exists("staged")) << "data.txt was never written";
    const Told expected = told(c.console, std::string(HELD_BACK) + "\r\n",
                               "*ERR* IO-09 Input/output error: data.txt\r\n");
    EXPECT_EQ(dir.read("console"), expected.console);
    EXPECT_EQ(dir.read("errors"), expected.errors);
    EXPECT_TRUE(holds_only_its_filling(pipe));
    EXPECT_EQ(dir.read("data.txt").size(), 0U) << "the old content is cut away before the write";
}

INSTANTIATE_TEST_SUITE_P(
    Consoles, FailureAfterASignal,
    testing::Values(SignalledFailureCase{"acted_on_in_the_run", true, Console::file},
                    SignalledFailureCase{"acted_on_in_the_run", true, Console::full_pipe},
                    SignalledFailureCase{"during_the_closing", false, Console::file},
                    SignalledFailureCase{"during_the_closing", false, Console::full_pipe}),
    [](const auto& info) {
        return std::string(info.param.name) + "_" + console_name(info.param.console);
    });

class FailuresOfARunErrorsClosing : public testing::TestWithParam<Console> {};

// a.txt fails at its first full buffer, a run error; SIGTERM comes as b.txt is written in the
// closing that follows, or, on a console that would wait, while the console waits to take a.txt's
// error line. b.txt's write fails too. Both failures are told, and the process ends by the signal.
TEST_P(FailuresOfARunErrorsClosing, AreAllToldWhenASignalComes) {
    const Console console = GetParam();
    const bool signal_at_console = console == Console::full_pipe;
    ScratchDir dir;
    dir.write("a.txt", old_content());
    dir.write("b.txt", old_content());
    FullPipe pipe = full_pipe();
    ASSERT_TRUE(pipe.filled > 0);
    const int ending = run_in_child(dir, [&] {
        console_to(console, pipe);
        recordio::SequentialFile& a = recordio::open_file("a.txt");
        recordio::SequentialFile& b = recordio::open_file("b.txt");
        for (int n = 0; n < B_LINES; ++n) recordio::write_line(b, line(n, 60));
        arm("a.txt", Moment::write, 0, Then::fail);
        if (signal_at_console) {
            arm_descriptor(STDOUT_FILENO, Moment::write, SIGTERM, Then::interrupt);
            arm("b.txt", Moment::write, 0, Then::fail, ENOSPC);
        } else {
            arm("b.txt", Moment::write, SIGTERM, Then::fail, ENOSPC);
        }
        for (int n = 0; n < 2 * A_LINES; ++n) recordio::write_line(a, line(n, 100));
    });
    EXPECT_EQ(ending, 128 + SIGTERM);
    const Told expected = told(console, "",
                               "*ERR* IO-09 Input/output error: a.txt\r\n"
                               "*ERR* IO-09 No space left on device: b.txt\r\n");
    EXPECT_EQ(dir.read("console"), expected.console);
    EXPECT_EQ(dir.read("errors"), expected.errors);
    EXPECT_TRUE(holds_only_its_filling(pipe));
    EXPECT_EQ(dir.read("a.txt").size(), 0U) << "a.txt's old content is cut away before its write";
    EXPECT_EQ(dir.read("b.txt").size(), 0U) << "b.txt's old content is cut away before its write";
}

INSTANTIATE_TEST_SUITE_P(Consoles, FailuresOfARunErrorsClosing,
                         testing::Values(Console::file, Console::full_pipe),
                         [](const auto& info) { return std::string(console_name(info.param)); });

class HeldBackConsoleOutput : public testing::TestWithParam<Console> {};

// Console lines held back when SIGTERM comes, which the run acts on at the next line that passes
// a data file's buffer end: a console that takes them at once (a regular file) gets every one,
// and one that would wait gets none of them, nor makes the closing wait; the data file holds
// every line written before, and the process ends by the signal.
TEST_P(HeldBackConsoleOutput, ReachesAConsoleThatTakesItAtOnce) {
    const Console console = GetParam();
    ScratchDir dir;
    dir.write("data.txt", old_content());
    FullPipe pipe = full_pipe();
    ASSERT_TRUE(pipe.filled > 0);
    std::string shown;
    for (int n = 0; n < 100; ++n) shown += line(n, 50) + "\r\n";
    std::string lines;
    for (int n = 0; n < A_LINES; ++n) lines += line(n, 100) + "\r\n";
    const int ending = run_in_child(dir, [&] {
        console_to(console, pipe);
        recordio::SequentialFile& data = recordio::open_file("data.txt");
        for (int n = 0; n < 100; ++n) recordio::write_line(recordio::console_output(), line(n, 50));
        for (int n = 0; n < A_LINES; ++n) recordio::write_line(data, line(n, 100));
        std::raise(SIGTERM);
        recordio::write_line(data, line(A_LINES, 100));
    });
    EXPECT_EQ(ending, 128 + SIGTERM);
    EXPECT_EQ(dir.read("console"), console == Console::file ? shown : "");
    EXPECT_EQ(dir.read("errors"), "");
    EXPECT_TRUE(holds_only_its_filling(pipe));
    EXPECT_TRUE(dir.read("data.txt") == lines) << "data.txt is not the lines written to it";
}

INSTANTIATE_TEST_SUITE_P(Consoles, HeldBackConsoleOutput,
                         testing::Values(Console::file, Console::full_pipe),
                         [](const auto& info) { return std::string(console_name(info.param)); });

struct TwoSignalsCase {
    const char* name;
    int first;   // at a.txt's write in the closing
    int second;  // at b.txt's write, after it
    int ending;  // the one that ends the process
};

void PrintTo(const TwoSignalsCase& c, std::ostream* os) {
    *os << c.name;
}

class TwoSignalsDuringTheClosing : public testing::TestWithParam<TwoSignalsCase> {};

// Two different signals come while a normal end's closing writes the files: the files are whole,
// the console gets what was held back, and the process ends by the lower-numbered signal,
// whichever came first.
// A normal end whose closing meets `at_a` when it writes a.txt and `at_b` when it writes b.txt
// (0: no signal there), in a run that started with `ignored` ignored (0: none). Returns how the
// child ended; the console gets one line held back, and both files hold the lines written to them.
int end_with_signals_in_the_closing(const ScratchDir& dir, int at_a, int at_b, int ignored) {
    dir.write("a.txt", old_content());
    dir.write("b.txt", old_content());
    return run_in_child(dir, [&] {
        console_to_files();
        if (ignored != 0) std::signal(ignored, SIG_IGN);
        recordio::write_line(recordio::console_output(), HELD_BACK);
        recordio::SequentialFile& a = recordio::open_file("a.txt");
        recordio::SequentialFile& b = recordio::open_file("b.txt");
        for (int n = 0; n < A_LINES; ++n) recordio::write_line(a, line(n, 100));
        for (int n = 0; n < B_LINES; ++n) recordio::write_line(b, line(n, 60));
        arm("a.txt", Moment::write, at_a, Then::go_on);
        arm("b.txt", Moment::write, at_b, Then::go_on);
        recordio::end_run();
    });
}

// What end_with_signals_in_the_closing leaves, whatever signal ends it.
void expect_a_whole_closing(const ScratchDir& dir) {
    std::string a_lines;
    for (int n = 0; n < A_LINES; ++n) a_lines += line(n, 100) + "\r\n";
    std::string b_lines;
    for (int n = 0; n < B_LINES; ++n) b_lines += line(n, 60) + "\r\n";
    EXPECT_TRUE(dir.exists("staged")) << "the closing never wrote a.txt";
    EXPECT_EQ(dir.read("console"), std::string(HELD_BACK) + "\r\n");
    EXPECT_EQ(dir.read("errors"), "");
    EXPECT_TRUE(dir.read("a.txt") == a_lines) << "a.txt is not the lines written to it";
    EXPECT_TRUE(dir.read("b.txt") == b_lines) << "b.txt is not the lines written to it";
}

TEST_P(TwoSignalsDuringTheClosing, EndTheRunByTheLowerNumberedOne) {
    const TwoSignalsCase& c = GetParam();
    ScratchDir dir;
    const int ending = end_with_signals_in_the_closing(dir, c.first, c.second, 0);
    EXPECT_EQ(ending, 128 + c.ending);
    expect_a_whole_closing(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, TwoSignalsDuringTheClosing,
    testing::Values(TwoSignalsCase{"sigint_then_sighup", SIGINT, SIGHUP, SIGHUP},
                    TwoSignalsCase{"sighup_then_sigint", SIGHUP, SIGINT, SIGHUP},
                    TwoSignalsCase{"sigterm_then_sigint", SIGTERM, SIGINT, SIGINT}),
    [](const auto& info) { return std::string(info.param.name); });

// --- A signal ignored when the run starts ---

struct IgnoredSignalCase {
    const char* name;
    int ignored;  // from the start (nohup, a script's background job); it comes at a.txt's write
    int other;    // at b.txt's write, not ignored; 0: none
    int status;   // how the run ends: 0, or 128 + the signal that ends it
};

void PrintTo(const IgnoredSignalCase& c, std::ostream* os) {
    *os << c.name;
}

class IgnoredSignalDuringTheClosing : public testing::TestWithParam<IgnoredSignalCase> {};

// A signal ignored when the run starts comes while the closing holds the ending signals back: it
// stays ignored there too. The run ends as it would without it, the files whole.
TEST_P(IgnoredSignalDuringTheClosing, StaysIgnored) {
    const IgnoredSignalCase& c = GetParam();
    ScratchDir dir;
    const int ending = end_with_signals_in_the_closing(dir, c.ignored, c.other, c.ignored);
    EXPECT_EQ(ending, c.status);
    expect_a_whole_closing(dir);
}

INSTANTIATE_TEST_SUITE_P(Signals, IgnoredSignalDuringTheClosing,
                         testing::Values(IgnoredSignalCase{"sighup_under_nohup", SIGHUP, 0, 0},
                                         IgnoredSignalCase{"sigint_in_a_background_job", SIGINT, 0,
                                                           0},
                                         IgnoredSignalCase{"sighup_under_nohup_then_sigterm",
                                                           SIGHUP, SIGTERM, 128 + SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
