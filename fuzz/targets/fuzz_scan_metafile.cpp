// The scan pass on any metafile text: it ends, reports a read error exactly when a record before
// the end of the data cannot be read, and otherwise leaves at least one page and an extent of
// display units.
#include "fuzz_support.h"
#include "viewer/plot_record.h"
#include "viewer/scan_metafile.h"

namespace {

// Whether the records up to the end of the data (code 999 or the end of the file) all read.
bool reads_through(viewer::Metafile& metafile) {
    metafile.rewind();
    viewer::PlotRecord record;
    for (;;) {
        const viewer::ReadOutcome outcome = viewer::read_plot_record(metafile, record);
        if (outcome == viewer::ReadOutcome::read_error) return false;
        if (outcome == viewer::ReadOutcome::end_of_file) return true;
        if (record.code == viewer::END_OF_DATA) return true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::file_holding(fuzz::as_text(data, size), recordio::DEFAULT_RECORD_LENGTH);
    static viewer::ViewerState state;
    fuzz::check(state.metafile.open(fuzz::scratch_path()), "the metafile opens");
    const bool scanned = viewer::scan_metafile(state);
    fuzz::check(scanned == reads_through(state.metafile),
                "the scan fails exactly at an unreadable record");
    if (!scanned) return 0;
    constexpr std::int32_t LIMIT = 2147483647 / 10 + 1;
    fuzz::check(state.page_count >= 1, "a scan finds at least one page");
    fuzz::check(
        state.x_min <= 9999 && state.y_min <= 9999 && state.x_max >= -9999 && state.y_max >= -9999,
        "the extent starts from its sentinels");
    fuzz::check(
        state.x_min > -LIMIT && state.x_max < LIMIT && state.y_min > -LIMIT && state.y_max < LIMIT,
        "the extent is in display units");
    return 0;
}
