// Runs one command as a user does and measures it; bench/compare.sh calls it for every run.
//
//   bench_measure DIR STDIN STDOUT REPEATS COMMAND [ARG...]
//
// Runs COMMAND REPEATS times in the working directory DIR, standard input from the file STDIN,
// standard output into the file STDOUT (both relative to the current directory, not to DIR).
// Prints the median wall-clock seconds of the runs and the largest peak resident size of any run
// in KiB. A run that does not end with status 0 ends the measurement with status 1.
//
// A small program of its own rather than a script: the peak resident size the kernel reports
// for a child includes the image of the process that started it, so the starter must be small.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

struct Run {
    bool ok = false;
    double seconds = 0.0;
    long peak_kib = 0;
};

Run run_once(const char* dir, const char* stdin_path, const char* stdout_path, char** command) {
    Run run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, stdin_path, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, stdout_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, dir);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawnp(&pid, command[0], &actions, nullptr, command, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", command[0], std::strerror(spawned));
        return run;
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) return run;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    run.seconds = elapsed.count();
    run.peak_kib = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!run.ok) std::fprintf(stderr, "%s ended with status %d\n", command[0], status);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    int repeats = 0;
    if (argc >= 6) {
        const std::string_view text(argv[4]);
        std::from_chars(text.data(), text.data() + text.size(), repeats);
    }
    if (argc < 6 || repeats < 1) {
        std::fprintf(stderr, "usage: %s DIR STDIN STDOUT REPEATS COMMAND [ARG...]\n", argv[0]);
        return 2;
    }
    // The files are opened by the child after its change of folder: make them absolute first.
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) return 1;
    std::string in = argv[2][0] == '/' ? argv[2] : std::string(cwd) + "/" + argv[2];
    std::string out = argv[3][0] == '/' ? argv[3] : std::string(cwd) + "/" + argv[3];
    std::vector<double> seconds;
    long peak = 0;
    for (int i = 0; i < repeats; ++i) {
        const Run run = run_once(argv[1], in.c_str(), out.c_str(), argv + 5);
        if (!run.ok) return 1;
        seconds.push_back(run.seconds);
        peak = std::max(peak, run.peak_kib);
    }
    std::sort(seconds.begin(), seconds.end());
    const std::size_t n = seconds.size();
    const double median = n % 2 == 1 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
    std::printf("%.6f %ld\n", median, peak);
    return 0;
}
