// Scans a generated plot metafile of 10,000,000 records; prints records per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "viewer/scan_metafile.h"

namespace {

constexpr long RECORD_COUNT = 10'000'000;
constexpr long RECORDS_PER_PAGE = 100'000;

// Moves and draws with coordinates up to six digits, some negative, pens 1 to 16, a page end
// every RECORDS_PER_PAGE records and 999 at the end.
std::string generate_metafile() {
    const std::string path =
        (std::filesystem::temp_directory_path() / "bench_scan_metafile.vkm").string();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return {};
    unsigned state = 12345;
    for (long i = 0; i < RECORD_COUNT; ++i) {
        state = state * 1103515245u + 12345u;
        const int x = static_cast<int>((state >> 8) % 400000) - 20000;
        state = state * 1103515245u + 12345u;
        const int y = static_cast<int>((state >> 8) % 280000) - 20000;
        const int pen = static_cast<int>(i % 16) + 1;
        int code = (i % 7 == 0) ? 3 : 2;
        if (i % RECORDS_PER_PAGE == RECORDS_PER_PAGE - 1) code = -3;
        if (i == RECORD_COUNT - 1) code = 999;
        std::fprintf(out, "%8d%8d%4d%5d\r\n", x, y, pen, code);
    }
    std::fclose(out);
    return path;
}

void BM_ScanMetafile(benchmark::State& bench) {
    static const std::string path = generate_metafile();
    viewer::ViewerState state;
    if (path.empty() || !state.metafile.open(path)) {
        bench.SkipWithError("cannot write the generated metafile");
        return;
    }
    for (auto _ : bench) {
        const bool ok = scan_metafile(state);
        benchmark::DoNotOptimize(ok);
        if (!ok || state.page_count != RECORD_COUNT / RECORDS_PER_PAGE) {
            bench.SkipWithError("unexpected scan result");
            return;
        }
    }
    bench.counters["records_per_second"] = benchmark::Counter(
        static_cast<double>(RECORD_COUNT), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_ScanMetafile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
