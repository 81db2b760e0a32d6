/*
 * Reads point records with layout code 0, counts each one and widens the extremes, then lets
 * judge_record drop it, end the loop, or keep its scaled copy. Kept records are written with the
 * chosen layout code, if there is one, and counted as selected.
 */
#include "selection/record_loop.h"

#include <limits>

#include "recordio/console.h"
#include "recordio/record_layout.h"

namespace selection {

namespace {

constexpr pointfile::LayoutCode input_layout_code = 0;
constexpr Ordinal progress_step = 100000;

void write_progress(const SelectionRun& run, const pointfile::PointRecord& record) {
    static const recordio::RecordLayout progress_counts("(' ','  IRead =',I8,5X,' ISelect =',I8)");
    static const recordio::RecordLayout progress_record("(' ',5X,I7,2F10.1,F10.3,/)");
    auto& console = recordio::console_output();
    recordio::write_layout(console, progress_counts,
                           {recordio::shown_count(run.IRead), recordio::shown_count(run.ISelect)});
    recordio::write_layout(console, progress_record,
                           {record.number, record.first, record.second, record.z});
}

}  // namespace

// Answer 2 maps to layout code 3, so answers and codes differ. With no code, the loop still counts
// records but writes none.
std::optional<pointfile::LayoutCode> output_layout_code(std::int32_t Ifmt) {
    switch (Ifmt) {
        case 0:
            return 0;
        case 1:
            return 1;
        case 2:
            return 3;
        default:
            return std::nullopt;
    }
}

void run_record_loop(recordio::SequentialFile& input, recordio::SequentialFile& output,
                     const SelectionParameters& parameters,
                     std::optional<pointfile::LayoutCode> output_code, SelectionRun& run) {
    pointfile::PointRecord record;
    pointfile::PointRecord scaled;
    while (pointfile::read_point_record(input, input_layout_code, record)) {
        ++run.IRead;
        // The extremes cover every record read, also those the tests drop.
        take_into_extremes(run.extremes, record.first, record.second);
        const Verdict verdict = judge_record(parameters, run.IRead, record, scaled);
        if (verdict == Verdict::end_of_selection) break;
        if (verdict == Verdict::drop) continue;
        if (output_code) pointfile::write_point_record(output, *output_code, scaled);
        ++run.ISelect;
        // Shows progress only when the record whose ordinal is a multiple of 100000 is itself
        // kept, for example ordinal 200000. A dropped record there shows nothing.
        if (run.IRead % progress_step == 0) write_progress(run, scaled);
    }
}

}  // namespace selection
