// Runs the trazen program on a generated file of a million point records, the way a user runs
// it (its own process, a working directory, answers on standard input), and reports records
// per second for three conversions: latitude and longitude to plane, plane to plane about
// another origin, and decimal degrees to degrees and minutes.
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>

#include "program_run.h"

namespace {

constexpr long RECORDS = 1000000;

// Appends value in a right-aligned field of `width` columns with `decimals` decimals.
void append_fixed(std::string& text, double value, int width, int decimals) {
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals)
            .ptr;
    const auto length = static_cast<int>(end - buffer);
    text.append(static_cast<std::size_t>(width > length ? width - length : 0), ' ');
    text.append(buffer, end);
}

void append_integer(std::string& text, long value, int width) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    const auto length = static_cast<int>(end - buffer);
    text.append(static_cast<std::size_t>(width > length ? width - length : 0), ' ');
    text.append(buffer, end);
}

// Points spread over about two degrees around 36 N, 139 50 E.
std::string geographic_records() {
    std::string text;
    text.reserve(RECORDS * 39);
    for (long i = 0; i < RECORDS; ++i) {
        append_integer(text, i + 1, 7);
        append_fixed(text, 35.0 + static_cast<double>(i % 2003) * 0.001, 10, 5);
        append_fixed(text, 139.0 + static_cast<double>(i % 1999) * 0.001, 10, 5);
        append_fixed(text, static_cast<double>(i % 1000), 10, 3);
        text += "\r\n";
    }
    return text;
}

// Plane points within about 100 km of the origin.
std::string plane_records() {
    std::string text;
    text.reserve(RECORDS * 39);
    for (long i = 0; i < RECORDS; ++i) {
        append_integer(text, i + 1, 7);
        append_fixed(text, -100000.0 + static_cast<double>(i % 2003) * 100.0, 10, 1);
        append_fixed(text, -100000.0 + static_cast<double>(i % 1999) * 100.0, 10, 1);
        append_fixed(text, static_cast<double>(i % 1000), 10, 3);
        text += "\r\n";
    }
    return text;
}

void run_case(benchmark::State& state, const std::string& parameters, const std::string& input,
              const std::string& answers) {
    const testsupport::ScratchDir dir;
    dir.write("input/trazen.par", parameters);
    dir.write("trazen1.dat", input);
    for (auto _ : state) {
        if (testsupport::run_program("trazen", dir, answers).status != 0) {
            state.SkipWithError("trazen failed");
        }
    }
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(RECORDS) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

const std::string GEOGRAPHIC_TO_PLANE = "bench\r\nbench\r\n0 0 0\r\n9000 18000 3600 13950\r\n";
const std::string PLANE_TO_PLANE = "bench\r\nbench\r\n0 0 0\r\n3600 13950 3530 14000\r\n";
const std::string GEOGRAPHIC_ONLY = "bench\r\nbench\r\n0 0 0\r\n9000 18000 9000 18000\r\n";

void geographic_code3_to_plane_code0(benchmark::State& state) {
    run_case(state, GEOGRAPHIC_TO_PLANE, geographic_records(), "\n3\n1\n0\n0\n\n");
}

void plane_code0_to_plane_code0_other_origin(benchmark::State& state) {
    run_case(state, PLANE_TO_PLANE, plane_records(), "\n0\n1\n0\n0\n\n");
}

void geographic_code3_to_degmin_code6(benchmark::State& state) {
    run_case(state, GEOGRAPHIC_ONLY, geographic_records(), "\n3\n1\n6\n0\n\n");
}

BENCHMARK(geographic_code3_to_plane_code0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(plane_code0_to_plane_code0_other_origin)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(geographic_code3_to_degmin_code6)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
