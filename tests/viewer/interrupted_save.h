// A save ended by a signal in the middle: what the folder must hold afterwards.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "program_run.h"

namespace viewer_test {

using testsupport::names_in;

// Whether `folder` holds a name that `before` does not, with some bytes in it: a save under way.
inline bool save_under_way(const std::filesystem::path& folder,
                           const std::set<std::string>& before) {
    for (const std::string& name : names_in(folder)) {
        if (before.count(name) != 0) continue;
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(folder / name, error);
        if (!error && size > 0) return true;
    }
    return false;
}

// Puts `old_bytes` in the scratch folder's `old_name`, starts a child that saves over it (`start`
// returns its process id) and, once the save has written some bytes under a new name, stops the
// child. A child that the stop finds already past its save proves nothing: it is let end, as it
// would have, and a new child is started. `child` is the stopped child, `before` the names the
// folder held before it started.
inline void stop_in_the_middle_of_save(const std::function<pid_t()>& start,
                                       const testsupport::ScratchDir& scratch,
                                       const std::string& old_name, std::string_view old_bytes,
                                       pid_t& child, std::set<std::string>& before) {
    const std::filesystem::path& folder = scratch.path();
    for (int attempt = 0; attempt < 10; ++attempt) {
        scratch.write(old_name, old_bytes);
        before = names_in(folder);
        child = start();
        ASSERT_GT(child, 0);
        bool under_way = false;
        for (int wait = 0; wait < 120000 && !under_way; ++wait) {
            under_way = save_under_way(folder, before);
            int status = 0;
            if (!under_way && ::waitpid(child, &status, WNOHANG) == child) {
                FAIL() << "the child ended before its save was seen, status " << status;
            }
            if (!under_way) ::usleep(1000);
        }
        ::kill(child, SIGSTOP);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
        ASSERT_TRUE(under_way) << "no save was seen under way";
        if (WIFSTOPPED(status) && save_under_way(folder, before)) return;
        // Too late: the save was already in place.
        if (WIFSTOPPED(status)) {
            ::kill(child, SIGCONT);
            ASSERT_EQ(::waitpid(child, &status, 0), child);
        }
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    FAIL() << "no stop found the save under way in 10 attempts";
}

// Stops a child in the middle of its save over `old_name` (see stop_in_the_middle_of_save), then
// sends it `signal` and continues it, so the signal is sure to come in the middle of the save.
// The child must end by it, the folder must hold the names it held before and `old_name` its old
// bytes.
inline void interrupt_save(const std::function<pid_t()>& start, int signal,
                           const testsupport::ScratchDir& scratch, const std::string& old_name,
                           std::string_view old_bytes) {
    pid_t child = 0;
    std::set<std::string> before;
    stop_in_the_middle_of_save(start, scratch, old_name, old_bytes, child, before);
    if (::testing::Test::HasFatalFailure()) return;
    ::kill(child, signal);
    ::kill(child, SIGCONT);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
    EXPECT_EQ(names_in(scratch.path()), before) << "signal " << signal;
    EXPECT_EQ(scratch.read(old_name), old_bytes) << "signal " << signal;
}

}  // namespace viewer_test
