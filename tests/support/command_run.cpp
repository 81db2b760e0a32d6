/*
 * Starts child processes with posix_spawn and waits for them. It waits either by polling against a
 * deadline or by blocking in wait4, which also yields the peak resident size. start_command adds a
 * change of folder and a reset of every signal to the actions the caller prepared, then destroys
 * them. run_command builds actions that put standard input and output on files before calling it.
 */
#include "command_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

extern char** environ;

namespace testsupport {

namespace {

// The path as the child sees it after its change of folder.
std::string from_current_folder(const char* path) {
    // An absolute path is kept as it is; a relative one is joined to the caller's current folder,
    // so it never depends on dir.
    if (path[0] == '/') return path;
    std::string folder(4096, '\0');
    if (getcwd(folder.data(), folder.size()) == nullptr) {
        throw std::runtime_error(std::string("cannot find the current folder: ") +
                                 std::strerror(errno));
    }
    // The buffer starts filled with NULs, so it is cut at the end of the folder name that getcwd
    // wrote.
    folder.resize(std::strlen(folder.c_str()));
    return folder + "/" + path;
}

}  // namespace

pid_t start_command(char* const argv[], const char* dir, posix_spawn_file_actions_t& actions) {
    posix_spawn_file_actions_addchdir_np(&actions, dir);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigfillset(&all);
    sigset_t none;
    sigemptyset(&none);
    // Without this, a signal the test process ignores, such as SIGPIPE, would stay ignored in the
    // program after exec.
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    // posix_spawnp returns an error number rather than setting errno, hence strerror(spawned).
    const int spawned = posix_spawnp(&pid, argv[0], &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    // The actions are destroyed on success and failure alike, so callers must not destroy them
    // again.
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error(std::string("cannot start ") + argv[0] + ": " +
                                 std::strerror(spawned));
    }
    return pid;
}

int exit_status(int wstatus) {
    if (WIFEXITED(wstatus)) return WEXITSTATUS(wstatus);
    // A child ended by SIGKILL, signal 9, gives 137; any other state gives -1.
    if (WIFSIGNALED(wstatus)) return 128 + WTERMSIG(wstatus);
    return -1;
}

ChildEnd wait_within(pid_t pid, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    ChildEnd end;
    int wstatus = 0;
    while (waitpid(pid, &wstatus, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > deadline) {
            // The blocking waitpid after SIGKILL reaps the child and fills wstatus, so a timed-out
            // run reports 137.
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            end.timed_out = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    end.status = exit_status(wstatus);
    return end;
}

CommandRun run_command(char* const argv[], const char* dir, const char* input, const char* output) {
    const std::string in_file = from_current_folder(input);
    const std::string out_file = from_current_folder(output);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in_file.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    const pid_t pid = start_command(argv, dir, actions);
    int wstatus = 0;
    rusage usage{};
    // wait4 blocks and fills the child's resource usage; an interrupted wait is retried, and any
    // other failure throws.
    while (wait4(pid, &wstatus, 0, &usage) < 0) {
        if (errno != EINTR) throw std::runtime_error(std::string("lost ") + argv[0]);
    }
    CommandRun run;
    run.status = exit_status(wstatus);
    // On Linux, ru_maxrss is counted in kilobytes.
    run.peak_kib = usage.ru_maxrss;
    return run;
}

}  // namespace testsupport
