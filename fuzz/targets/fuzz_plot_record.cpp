// The plot record on any text, read two ways that must agree: by the viewer's reader, and by the
// console programs' free-format reader into reals truncated toward zero (the rule the viewer
// adds). The lines under both are compared too: the viewer's metafile stream and recordio's
// line reading must cut one text into the same lines.
#include <cmath>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "recordio/free_format.h"
#include "viewer/metafile.h"
#include "viewer/plot_record.h"

namespace {

using viewer::ReadOutcome;

// The text as a data file of the console programs and, the same file, as the viewer's metafile.
recordio::SequentialFile& open_both(std::string_view text, viewer::Metafile& metafile) {
    recordio::SequentialFile& file =
        fuzz::file_holding(text, static_cast<int>(viewer::Metafile::RECORD_LENGTH));
    fuzz::check(metafile.open(fuzz::scratch_path()), "the metafile opens");
    return file;
}

void same_lines(std::string_view text) {
    viewer::Metafile metafile;
    recordio::SequentialFile& file = open_both(text, metafile);
    for (;;) {
        std::string_view viewer_line;
        std::string_view record_line;
        const bool viewer_more = metafile.next_line(viewer_line);
        const std::string viewer_copy(viewer_line);
        const bool record_more = recordio::read_line(file, record_line);
        fuzz::check(viewer_more == record_more, "both readers end the data at the same line");
        if (!viewer_more) break;
        fuzz::check(viewer_copy == record_line, "both readers read the same line");
    }
    fuzz::check(!metafile.failed(), "a regular file reads without failure");
}

// The free-format reading of one record into the fields, with the viewer's truncation; false at
// a read error.
bool truncated_field(double value, std::int32_t& field) {
    const double whole = std::trunc(value);
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) return false;
    field = static_cast<std::int32_t>(whole);
    return true;
}

ReadOutcome read_as_free_format(recordio::SequentialFile& file, viewer::PlotRecord& record) {
    double values[4] = {static_cast<double>(record.x), static_cast<double>(record.y),
                        static_cast<double>(record.pen), static_cast<double>(record.code)};
    bool ended = false;
    try {
        ended =
            recordio::read_free_format(file, {values[0], values[1], values[2], values[3]}, true);
    } catch (const fuzz::RunError&) {
        return ReadOutcome::read_error;
    }
    // A value that does not fit its field is an error where it is read, also in a record that
    // the end of the file cuts short; fields not read keep the last record's values, which fit.
    viewer::PlotRecord read;
    if (!truncated_field(values[0], read.x) || !truncated_field(values[1], read.y) ||
        !truncated_field(values[2], read.pen) || !truncated_field(values[3], read.code))
        return ReadOutcome::read_error;
    if (ended) return ReadOutcome::end_of_file;
    record = read;
    return ReadOutcome::record;
}

void same_records(std::string_view text) {
    viewer::Metafile metafile;
    recordio::SequentialFile& file = open_both(text, metafile);
    viewer::PlotRecord viewer_record;
    viewer::PlotRecord free_record;
    for (;;) {
        const ReadOutcome viewer_outcome = viewer::read_plot_record(metafile, viewer_record);
        const ReadOutcome free_outcome = read_as_free_format(file, free_record);
        fuzz::check(viewer_outcome == free_outcome, "both readers give the same outcome");
        if (viewer_outcome != ReadOutcome::record) return;
        fuzz::check(viewer_record == free_record, "both readers give the same record");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::as_text(data, size);
    same_lines(text);
    same_records(text);
    return 0;
}
