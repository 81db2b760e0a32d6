// The record loop of a point selection run: read, test, scale, write, count, show progress.
#pragma once

#include <cstdint>
#include <optional>

#include "pointfile/point_record.h"
#include "recordio/sequential_file.h"
#include "selection/coordinate_extremes.h"
#include "selection/record_selection.h"
#include "selection/selection_parameters.h"

namespace selection {

// What a run keeps between records: the two counts and the extremes of the records read.
struct SelectionRun {
    Ordinal IRead = 0;    // records read; after a read, the ordinal of that record
    Ordinal ISelect = 0;  // records that passed every test
    CoordinateExtremes extremes;
};

// The layout code of the output records for the console answer Ifmt; none (nothing is written)
// for an answer outside 0 to 2.
std::optional<pointfile::LayoutCode> output_layout_code(std::int32_t Ifmt);

// Reads the input point file to its end, or to the end of the count window, writing each
// selected record with output_code and adding to `run`.
void run_record_loop(recordio::SequentialFile& input, recordio::SequentialFile& output,
                     const SelectionParameters& parameters,
                     std::optional<pointfile::LayoutCode> output_code, SelectionRun& run);

}  // namespace selection
