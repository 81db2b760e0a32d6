// An ending signal that arrives after a console write has looked for one, but before the write
// starts to wait for a reader that does not read, must still end that wait.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "command_run.h"
#include "recordio/run_process.h"

namespace {

// In a child of its own, as the handlers are the whole process's: a pipe nobody reads, filled to
// the brim; the signal arrives between the look and the write; the write must return EINTR.
// The child's exit status: 0 so, 1 when the write returned anything else. `alarm_blocked`: the run
// starts with the alarm's signal blocked, as a parent may leave it.
[[noreturn]] void write_after_the_look_in_child(bool yielding, bool alarm_blocked) {
    if (alarm_blocked) {
        sigset_t alarm;
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        ::sigprocmask(SIG_BLOCK, &alarm, nullptr);
    }
    recordio::prepare_run_process();
    int ends[2];
    if (::pipe(ends) != 0) std::_Exit(2);
    ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
    const char byte = 'x';
    while (::write(ends[1], &byte, 1) == 1) {
    }
    ::fcntl(ends[1], F_SETFL, 0);
    const recordio::YieldingWrite watch(yielding);
    std::raise(SIGTERM);
    const bool interrupted = ::write(ends[1], &byte, 1) < 0 && errno == EINTR;
    std::_Exit(interrupted ? 0 : 1);
}

class SignalJustBeforeTheWrite : public testing::TestWithParam<bool> {};

// Also when the run starts with the alarm's signal blocked (a parameter of true).
TEST_P(SignalJustBeforeTheWrite, StillEndsItsWait) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) write_after_the_look_in_child(true, GetParam());
    const testsupport::ChildEnd end = testsupport::wait_within(child, 10);
    EXPECT_FALSE(end.timed_out) << "the write still waits";
    EXPECT_EQ(end.status, 0);
}

INSTANTIATE_TEST_SUITE_P(YieldingWrite, SignalJustBeforeTheWrite, testing::Bool(),
                         [](const auto& info) {
                             return std::string(info.param ? "alarm_blocked_at_start"
                                                           : "alarm_let_through");
                         });

}  // namespace
