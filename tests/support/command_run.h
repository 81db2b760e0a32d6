// Starting any command as a child process and waiting for its end. Kept apart from the tests'
// program runner so that a small starter (bench/compare's bench_measure) links this alone: the
// peak resident size reported for a child includes the image of the process that started it.
#pragma once

#include <spawn.h>
#include <sys/types.h>

namespace testsupport {

// Starts argv[0] (found on PATH unless it holds a slash) with the arguments that follow it up to
// a null pointer, in the folder dir, with the given descriptor actions (destroyed here), every
// signal at its default action and none blocked, whatever the starting process has set for
// itself. Throws std::runtime_error when the program cannot be started.
pid_t start_command(char* const argv[], const char* dir, posix_spawn_file_actions_t& actions);

// The exit status of a waited-for process, or 128 + the number of the signal that ended it.
int exit_status(int wstatus);

struct ChildEnd {
    int status = -1;  // exit_status() of the child
    bool timed_out = false;
};

// Waits up to `seconds` for the child process to end; one still running then is killed with
// SIGKILL and reported as timed out.
ChildEnd wait_within(pid_t pid, int seconds);

struct CommandRun {
    int status = -1;    // exit status, or 128 + signal number
    long peak_kib = 0;  // the peak resident size of the run, in KiB
};

// Runs a command in dir with standard input from the file `input` and standard output into the
// file `output` (created or emptied); a relative path of either is taken from the current
// folder, not from dir. Standard error is inherited. Waits for the end without a deadline,
// blocking rather than polling, so that a caller timing the run times the run alone.
CommandRun run_command(char* const argv[], const char* dir, const char* input, const char* output);

}  // namespace testsupport
