// Runs a deliverable as a user does: in a scratch working directory, answers on standard input,
// standard output captured, exit status returned.
#pragma once

#include <filesystem>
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
    int status = -1;  // exit status, or 128 + signal number
    bool timed_out = false;
};

// The built deliverable of that name.
std::filesystem::path program_path(const std::string& deliverable);

// Runs the deliverable in dir with stdin_bytes as its whole standard input. A run that lasts
// longer than timeout_seconds is killed and reported as timed out.
RunResult run_program(const std::string& deliverable, const ScratchDir& dir,
                      std::string_view stdin_bytes, int timeout_seconds = 120);

// The whole content of any file ("" when absent).
std::string read_file(const std::filesystem::path& file);

}  // namespace testsupport
