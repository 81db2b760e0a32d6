/*
 * Runs a built deliverable in a ScratchDir: work_ is the program's working directory, and its
 * captured standard streams are files one level up in root_, out of the program's sight. run_with
 * starts it through start_command with descriptor actions. run_program_prepared forks so that a
 * callback can act in the child before execv. LiveRun joins the program through pipes for tests
 * that act while it runs. All three wait through wait_within, so a run past its deadline is killed
 * and marked timed out; RunAccess is the friend that lets this file reach root_.
 */
#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "command_run.h"

extern char** environ;

namespace testsupport {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    // mkdtemp replaces the XXXXXX in place, so pattern becomes the path of the new, uniquely named
    // folder.
    std::string pattern = (fs::temp_directory_path() / "survey-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    work_ = root_ / "work";
    fs::create_directory(work_);
}

ScratchDir::~ScratchDir() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::string ScratchDir::write(const std::string& relative, std::string_view bytes) const {
    fs::path file = work_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream failed and throws; trunc replaces any earlier
    // content.
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file.string();
}

std::string ScratchDir::read(const std::string& relative) const {
    return read_file(work_ / relative);
}

bool ScratchDir::exists(const std::string& relative) const {
    return fs::exists(work_ / relative);
}

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

fs::path program_path(const std::string& deliverable) {
    return fs::path(PROGRAM_DIR) / deliverable;
}

struct RunAccess {
    static const fs::path& root(const ScratchDir& dir) { return dir.root_; }
};

namespace {

// Starts the built deliverable, without arguments, in dir.
pid_t spawn(const std::string& deliverable, const ScratchDir& dir,
            posix_spawn_file_actions_t& actions) {
    const std::string program = program_path(deliverable).string();
    // A path holding a slash is used as given, without a search of PATH.
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    return start_command(argv, dir.path().c_str(), actions);
}

// Waits for the process; one that outlasts the deadline is killed and reported as timed out.
void wait_for(pid_t pid, int timeout_seconds, RunResult& result) {
    const ChildEnd end = wait_within(pid, timeout_seconds);
    result.status = end.status;
    result.timed_out = end.timed_out;
}

RunResult run_with(const std::string& deliverable, const ScratchDir& dir,
                   std::string_view stdin_bytes, const ClosedStreams* closed, int timeout_seconds) {
    const fs::path root = RunAccess::root(dir);
    const fs::path in_file = root / "stdin";
    const fs::path out_file = root / "stdout";
    const fs::path err_file = root / "stderr";
    {
        // The block closes the stream, so the input is complete on disk before the child opens it.
        std::ofstream in(in_file, std::ios::binary | std::ios::trunc);
        in.write(stdin_bytes.data(), static_cast<std::streamsize>(stdin_bytes.size()));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (closed != nullptr && closed->input) {
        posix_spawn_file_actions_addclose(&actions, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, in_file.c_str(), O_RDONLY, 0);
    }
    if (closed != nullptr && closed->output) {
        posix_spawn_file_actions_addclose(&actions, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    if (closed != nullptr) {
        posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    const pid_t pid = spawn(deliverable, dir, actions);
    RunResult result;
    wait_for(pid, timeout_seconds, result);
    // The files are read after the wait, so they hold everything the program wrote.
    result.out = read_file(out_file);
    result.err = read_file(err_file);
    return result;
}

// In the child of run_program_prepared: every signal at its default action and none blocked, the
// standard streams and working directory the deliverable's; then `prepare`, then the deliverable.
[[noreturn]] void start_prepared(const std::string& program, const fs::path& work,
                                 const fs::path& root, bool (*prepare)()) {
    // fork keeps the parent's signal dispositions and mask, so they are reset here as
    // start_command does for spawned runs; SIGKILL and SIGSTOP refuse the change without harm.
    for (int signal = 1; signal < NSIG; ++signal) std::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const int in = open((root / "stdin").c_str(), O_RDONLY);
    const int out = open((root / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open((root / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Any failure to set up the streams or the folder ends the child with 127 before prepare runs;
    // _exit keeps the child from running the parent's exit handlers or flushing its copied
    // buffers.
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
        chdir(work.c_str()) != 0) {
        _exit(127);
    }
    // An opened descriptor already numbered 0 to 2 is the stream itself, as when the parent
    // started with one closed, so it must stay open.
    for (const int fd : {in, out, err}) {
        if (fd > 2) close(fd);
    }
    if (!prepare()) {
        // errno is read right after prepare fails, before write can change it; the text goes to
        // the captured standard error.
        const char* const reason = std::strerror(errno);
        if (write(2, reason, std::strlen(reason)) < 0) _exit(127);
        _exit(CHILD_NOT_PREPARED);
    }
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    // execv passes the current environment and does not search PATH; if it returns, the child ends
    // with 127.
    execv(argv[0], argv);
    _exit(127);
}

}  // namespace

RunResult run_program_prepared(const std::string& deliverable, const ScratchDir& dir,
                               std::string_view stdin_bytes, bool (*prepare)(),
                               int timeout_seconds) {
    const fs::path root = RunAccess::root(dir);
    {
        std::ofstream in(root / "stdin", std::ios::binary | std::ios::trunc);
        in.write(stdin_bytes.data(), static_cast<std::streamsize>(stdin_bytes.size()));
    }
    const std::string program = program_path(deliverable).string();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot start " + program);
    // The child never returns from start_prepared, so only the parent goes on to wait.
    if (pid == 0) start_prepared(program, dir.path(), root, prepare);
    RunResult result;
    wait_for(pid, timeout_seconds, result);
    result.out = read_file(root / "stdout");
    result.err = read_file(root / "stderr");
    return result;
}

RunResult run_program(const std::string& deliverable, const ScratchDir& dir,
                      std::string_view stdin_bytes, int timeout_seconds) {
    return run_with(deliverable, dir, stdin_bytes, nullptr, timeout_seconds);
}

RunResult run_program(const std::string& deliverable, const ScratchDir& dir,
                      std::string_view stdin_bytes, ClosedStreams closed, int timeout_seconds) {
    return run_with(deliverable, dir, stdin_bytes, &closed, timeout_seconds);
}

LiveRun::LiveRun(const std::string& deliverable, const ScratchDir& dir)
    : err_file_(RunAccess::root(dir) / "stderr") {
    // Writing to a run that has ended must fail here, not kill the test.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    // With O_CLOEXEC, only the dup2 copies on 0 and 1 survive exec, not the original ends, so the
    // program sees the end of its input once end_input closes the writing end.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make pipes");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, err_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_ = spawn(deliverable, dir, actions);
    // The parent drops the child's ends, so reading sees the end of output once the program closes
    // its own, and writing fails once it no longer reads.
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
}

LiveRun::~LiveRun() {
    // Both pipe ends are closed before the kill; after wait, pid_ is -1 and nothing is killed.
    end_input();
    stop_reading();
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void LiveRun::type(std::string_view bytes) {
    // write may take only part of the bytes, so the rest is written again; after end_input nothing
    // is written, and with SIGPIPE ignored, a program that has ended makes write fail, which
    // throws.
    while (!bytes.empty() && input_ >= 0) {
        const ssize_t n = write(input_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("the run no longer reads its input");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void LiveRun::end_input() {
    if (input_ >= 0) close(input_);
    input_ = -1;
}

bool LiveRun::read_until(std::string_view text, int timeout_seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    // out_ keeps everything read so far, so text that arrived earlier, or split across two reads,
    // is still found.
    while (out_.find(text) == std::string::npos) {
        if (!read_more(deadline)) return false;
    }
    return true;
}

bool LiveRun::read_more(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        if (output_ < 0) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Each round recomputes the time left; a poll that times out or is interrupted loops back
        // here and returns false once the deadline has passed.
        if (left.count() <= 0) return false;
        pollfd ready{output_, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(output_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // 0 means every writing end of the output pipe is closed.
        if (n <= 0) return false;
        // Each call makes one read of up to 4096 bytes, and read_until calls again until its text
        // appears.
        out_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
}

void LiveRun::stop_reading() {
    if (output_ >= 0) close(output_);
    output_ = -1;
}

void LiveRun::send(int signal) {
    if (pid_ > 0) kill(pid_, signal);
}

RunResult LiveRun::wait(int timeout_seconds) {
    // Whatever it writes up to its end is read, so that a full pipe cannot hold it up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    // The output is drained to its end or the deadline before the wait, which gets the same
    // timeout again, so the whole can take up to twice timeout_seconds.
    while (read_more(deadline)) {
    }
    RunResult result;
    wait_for(pid_, timeout_seconds, result);
    // pid_ -1 keeps send and the destructor from signalling a reaped process whose number may be
    // reused.
    pid_ = -1;
    result.out = out_;
    result.err = read_file(err_file_);
    return result;
}

}  // namespace testsupport
