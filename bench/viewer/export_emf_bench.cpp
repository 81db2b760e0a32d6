// Exports every page of a generated plot metafile of 10,000,000 records to an enhanced-metafile
// file, on the Qt layer's recorder (no windows needed); prints records per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "generated_metafile.h"
#include "platform/drawing.h"
#include "viewer/export_emf.h"
#include "viewer/scan_metafile.h"

namespace {

using viewer_bench::RECORD_COUNT;

// The path is static, so the metafile is written once per process, with the pen changing every 50
// records. It is opened and scanned before the loop so that only the export is timed, and a
// failure in any of the three skips the benchmark.
void BM_ExportEmfFile(benchmark::State& bench) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    static const std::string path = viewer_bench::generate_metafile("bench_export_emf.vkm", 50);
    viewer::ViewerState state;
    if (path.empty() || !state.metafile.open(path) || !scan_metafile(state)) {
        bench.SkipWithError("cannot write or scan the generated metafile");
        return;
    }
    for (std::size_t i = 0; i < viewer::PAPER_COLOURS.size(); ++i) {
        state.paper_pens[i] =
            platform::create_pen(platform::PenStyle::solid, 1, viewer::PAPER_COLOURS[i]);
    }
    state.white_pen = platform::create_pen(platform::PenStyle::solid, 1, platform::WHITE);
    state.use_search_address = false;
    state.base_name = "bench_export_emf";
    // The size is read after the loop from this folder under base_name with ".emf", so the export
    // runs with the temporary folder current.
    std::filesystem::current_path(folder);
    for (auto _ : bench) viewer::write_emf(state, true);
    const auto size = std::filesystem::file_size(folder / "bench_export_emf.emf");
    bench.counters["emf_bytes"] = static_cast<double>(size);
    // RECORD_COUNT per iteration over the timed seconds, so the rate covers all 10,000,000 records
    // on every page.
    bench.counters["records_per_second"] = benchmark::Counter(
        static_cast<double>(RECORD_COUNT), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_ExportEmfFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
