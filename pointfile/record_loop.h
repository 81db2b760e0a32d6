// The record loop of the point-file conversion and the report that ends it.
#pragma once

#include <cstdint>

#include "geodesy/revision_set.h"
#include "pointfile/conversion_settings.h"
#include "recordio/run_count.h"

namespace pointfile {

struct ConversionCounts {
    recordio::RunCount read_count = 0;     // records read, skipped ones included
    recordio::RunCount written_count = 0;  // records written to the output point file
};

// Converts the input point file record by record into the output point file: inverse projection
// about the input origin for plane input, the datum shift when chosen, forward projection about
// the output origin for plane output. Runs in constant memory.
ConversionCounts convert_records(const ConversionFiles& files, const ConversionSettings& settings,
                                 const geodesy::RevisionSet& build);

// The two count lines on the console and the work file; then the work file is cut behind them
// and rewound.
void report_counts(recordio::SequentialFile& work, const ConversionCounts& counts);

}  // namespace pointfile
