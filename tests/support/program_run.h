// Runs a deliverable as a user does: in a scratch working directory, answers on standard input,
// standard output captured, exit status returned.
#pragma once

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace testsupport {

// A fresh working directory below the system's temporary folder, removed with the object.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // The working directory handed to the program.
    const std::filesystem::path& path() const { return work_; }
    // Writes a file below the working directory, creating its folders; returns its full path.
    std::string write(const std::string& relative, std::string_view bytes) const;
    // The whole content of a file below the working directory ("" when absent).
    std::string read(const std::string& relative) const;
    bool exists(const std::string& relative) const;

  private:
    std::filesystem::path root_;  // holds work_ and the captured streams
    std::filesystem::path work_;
    friend struct RunAccess;
};

struct RunResult {
    std::string out;  // everything written to standard output
    std::string err;  // standard error, where the run was started with it captured
    int status = -1;  // exit status, or 128 + signal number
    bool timed_out = false;
};

// Standard descriptors the deliverable starts without, as a shell's "<&-" and ">&-" leave them.
struct ClosedStreams {
    bool input = false;
    bool output = false;
};

// The built deliverable of that name.
std::filesystem::path program_path(const std::string& deliverable);

// Runs the deliverable in dir with stdin_bytes as its whole standard input. A run that lasts
// longer than timeout_seconds is killed and reported as timed out.
RunResult run_program(const std::string& deliverable, const ScratchDir& dir,
                      std::string_view stdin_bytes, int timeout_seconds = 120);

// The same with some standard descriptors closed at the start and standard error captured.
RunResult run_program(const std::string& deliverable, const ScratchDir& dir,
                      std::string_view stdin_bytes, ClosedStreams closed,
                      int timeout_seconds = 120);

// The status of a run whose child could not be prepared (see run_program_prepared).
inline constexpr int CHILD_NOT_PREPARED = 125;

// The same with standard error captured, started by fork and exec rather than posix_spawn, so
// that `prepare` runs in the child, its standard streams and working directory already the
// deliverable's, just before the deliverable starts: a filter of system calls, say. When it
// returns false, the child ends with status CHILD_NOT_PREPARED, and the system's text for errno
// in `err`.
RunResult run_program_prepared(const std::string& deliverable, const ScratchDir& dir,
                               std::string_view stdin_bytes, bool (*prepare)(),
                               int timeout_seconds = 120);

// A deliverable running in dir with pipes on its standard input and output and its standard
// error captured, for tests that act while it runs: answer bit by bit, stop reading its output,
// send it a signal. It starts with every signal at its default action. A run still going when
// the object goes is killed.
class LiveRun {
  public:
    LiveRun(const std::string& deliverable, const ScratchDir& dir);
    ~LiveRun();
    LiveRun(const LiveRun&) = delete;
    LiveRun& operator=(const LiveRun&) = delete;

    // Writes to its standard input; closes it.
    void type(std::string_view bytes);
    void end_input();
    // Reads its standard output until `text` has appeared in it. False when the output ends, or
    // the deadline passes, first.
    bool read_until(std::string_view text, int timeout_seconds = 60);
    // Closes the reading end of its standard output, as a pager that quits does.
    void stop_reading();
    void send(int signal);
    // Waits for the end of the run; `out` holds what was read of standard output.
    RunResult wait(int timeout_seconds = 120);

  private:
    // Reads what its standard output holds next; false at its end or past the deadline.
    bool read_more(std::chrono::steady_clock::time_point deadline);

    int pid_ = -1;
    int input_ = -1;   // the writing end of its standard input
    int output_ = -1;  // the reading end of its standard output
    std::filesystem::path err_file_;
    std::string out_;
};

// The whole content of any file ("" when absent).
std::string read_file(const std::filesystem::path& file);

// The names of the entries of a folder.
std::set<std::string> names_in(const std::filesystem::path& folder);

}  // namespace testsupport
