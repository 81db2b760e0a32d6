// selmora on a point file of 10,000,000 records, run as a user runs it: records per second,
// wall-clock time of the whole program on one core.
#include <benchmark/benchmark.h>

#include <charconv>
#include <fstream>
#include <string>

#include "program_run.h"

namespace {

constexpr long record_count = 10000000;

void put_right(std::string& line, long value, int width) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    line.append(static_cast<std::size_t>(width - (end - digits)), ' ');
    line.append(digits, end);
}

// A fixed-point field with one, three or five decimals from a whole number of those units.
void put_fixed(std::string& line, long units, int decimals, int width) {
    long scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    std::string text = units < 0 ? "-" : "";
    const long magnitude = units < 0 ? -units : units;
    text += std::to_string(magnitude / scale) + ".";
    const std::string fraction = std::to_string(magnitude % scale);
    text += std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
    line.append(static_cast<std::size_t>(width) - text.size(), ' ');
    line += text;
}

// A working directory with the parameter file and a 10,000,000-record input, made once.
class Workspace {
  public:
    Workspace() {
        dir_.write("input/selmora.par",
                   "BENCH\r\n1.0 1.0 -999.0\r\n0 0 0 1\r\nAREA\r\n1 -100000.0 -100000.0 100000.0 "
                   "100000.0\r\n");
        std::ofstream points(dir_.path() / "selmora1.dat", std::ios::binary);
        std::string chunk;
        for (long i = 1; i <= record_count; ++i) {
            put_right(chunk, i % 10000000, 7);
            put_fixed(chunk, (i * 7919) % 1999999 - 999999, 1, 10);
            put_fixed(chunk, (i * 104729) % 1999999 - 999999, 1, 10);
            put_fixed(chunk, (i * 31) % 9999999 - 4999999, 3, 10);
            chunk += "\r\n";
            if (chunk.size() > (1u << 20)) {
                points << chunk;
                chunk.clear();
            }
        }
        points << chunk;
    }
    const testsupport::ScratchDir& dir() const { return dir_; }

  private:
    testsupport::ScratchDir dir_;
};

Workspace& workspace() {
    static Workspace w;
    return w;
}

// Ifmt 0 reads and writes every record inside the window; Ifmt 3 reads and tests only.
void BM_selmora(benchmark::State& state) {
    const std::string answer = std::to_string(state.range(0)) + "\n";
    for (auto _ : state) {
        if (testsupport::run_program("selmora", workspace().dir(), answer).status != 0) {
            state.SkipWithError("selmora failed");
            return;
        }
    }
    state.counters["records_per_second"] = benchmark::Counter(
        static_cast<double>(record_count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_selmora)
    ->Arg(0)
    ->Arg(3)
    ->ArgName("Ifmt")
    ->UseRealTime()
    ->Iterations(3)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
