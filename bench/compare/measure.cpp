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
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

#include "command_run.h"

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
    std::vector<double> seconds;
    long peak = 0;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        testsupport::CommandRun run;
        try {
            run = testsupport::run_command(argv + 5, argv[1], argv[2], argv[3]);
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "%s\n", failure.what());
            return 1;
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (run.status != 0) {
            std::fprintf(stderr, "%s ended with status %d\n", argv[5], run.status);
            return 1;
        }
        seconds.push_back(elapsed.count());
        peak = std::max(peak, run.peak_kib);
    }
    std::sort(seconds.begin(), seconds.end());
    const std::size_t n = seconds.size();
    const double median = n % 2 == 1 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
    std::printf("%.6f %ld\n", median, peak);
    return 0;
}
