// A save ended by a signal in the middle: what the folder must hold afterwards.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

namespace viewer_test {

// The names in a folder.
inline std::set<std::string> names_in(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Sends `signal` to `child` once the save it runs has written some bytes in `folder` (to a name
// that was not there before, or over `old_name`, which holds `old_bytes`), then checks that the
// child ends by that signal, that the folder holds the names it held before, and that `old_name`
// still holds `old_bytes`.
inline void interrupt_save(pid_t child, int signal, const std::filesystem::path& folder,
                           const std::string& old_name, std::string_view old_bytes) {
    const std::set<std::string> before = names_in(folder);
    bool under_way = false;
    for (int wait = 0; wait < 120000 && !under_way; ++wait) {
        for (const std::string& name : names_in(folder)) {
            std::error_code error;
            const std::uintmax_t size = std::filesystem::file_size(folder / name, error);
            if (error) continue;
            under_way =
                under_way ||
                (before.count(name) == 0 ? size > 0 : name == old_name && size != old_bytes.size());
        }
        int status = 0;
        if (!under_way && ::waitpid(child, &status, WNOHANG) == child) {
            FAIL() << "the child ended before its save was seen, status " << status;
        }
        if (!under_way) ::usleep(1000);
    }
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(under_way) << "no save was seen under way";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
    EXPECT_EQ(names_in(folder), before) << "signal " << signal;
    std::ifstream old(folder / old_name, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), old_bytes)
        << "signal " << signal;
}

}  // namespace viewer_test
