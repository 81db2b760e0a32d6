// Scans a generated plot metafile of 10,000,000 records; prints records per second.
#include <benchmark/benchmark.h>

#include <string>

#include "generated_metafile.h"
#include "viewer/scan_metafile.h"

namespace {

using viewer_bench::RECORD_COUNT;
using viewer_bench::RECORDS_PER_PAGE;

// The path is static, so the file is written once per process, with a new pen on every record.
// Each iteration scans it again with the same already opened state.
void BM_ScanMetafile(benchmark::State& bench) {
    static const std::string path = viewer_bench::generate_metafile("bench_scan_metafile.vkm", 1);
    viewer::ViewerState state;
    if (path.empty() || !state.metafile.open(path)) {
        bench.SkipWithError("cannot write the generated metafile");
        return;
    }
    for (auto _ : bench) {
        const bool ok = scan_metafile(state);
        benchmark::DoNotOptimize(ok);
        // 10,000,000 / 100,000 gives 100 pages: the generator ends 99 of them with -3 and replaces
        // the hundredth page end with 999.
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
