/*
 * Runs the conversion from start to end: it opens the four files, waits for Enter, rewinds the
 * work file, reads the settings, converts every record, reports the counts and ends the run.
 */
#include "pointfile/point_file_conversion_main.h"

#include "pointfile/conversion_settings.h"
#include "pointfile/record_loop.h"
#include "recordio/console.h"
#include "recordio/end_run.h"
#include "recordio/sequential_file.h"

namespace pointfile {

void point_file_conversion_main(const geodesy::RevisionSet& build) {
    const ConversionFiles files = open_conversion_files();
    recordio::pause_prompt("*** Processing is started. *** // press <Enter>");
    // set_up_conversion needs the work file at its start, so this run's log is written from its
    // first line.
    recordio::rewind(files.work);
    const ConversionSettings settings = set_up_conversion(files, build);
    const ConversionCounts counts = convert_records(files, settings, build);
    report_counts(files.work, counts);
    recordio::pause_prompt("*** Finish *** // < ENTER >, later < close \"Window\" >");
    recordio::end_run();
}

}  // namespace pointfile
