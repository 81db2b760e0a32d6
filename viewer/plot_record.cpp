/*
 * Reads plot records from the metafile through the shared free-format reader, with reals truncated
 * into integers. A small adapter passes the metafile's lines to the reader.
 */
#include "viewer/plot_record.h"

#include "recordio/free_format.h"
#include "viewer/metafile.h"

namespace viewer {

namespace {

// The metafile's lines as the free-format reader takes them.
class MetafileLines final : public recordio::LineSource {
  public:
    explicit MetafileLines(Metafile& file) : file_(file) {}
    bool next_line(std::string_view& line) override { return file_.next_line(line); }

  private:
    Metafile& file_;
};

}  // namespace

bool read_plot_value(std::string_view text, std::int32_t& value) {
    return recordio::parse_integer_value(text, recordio::IntegerValues::reals_truncated, value) ==
           recordio::NumberStatus::ok;
}

ReadOutcome read_plot_record(Metafile& file, PlotRecord& record) {
    // The fields are copied out first, so nulls keep the previous values and an ended or failed
    // read leaves record untouched.
    std::int32_t x = record.x;
    std::int32_t y = record.y;
    std::int32_t pen = record.pen;
    std::int32_t code = record.code;
    const recordio::FieldVariable fields[] = {x, y, pen, code};
    MetafileLines lines(file);
    const recordio::FreeRead read =
        recordio::read_free_values(lines, fields, recordio::IntegerValues::reals_truncated);
    switch (read.outcome) {
        case recordio::FreeRead::Outcome::read:
            break;
        case recordio::FreeRead::Outcome::ended:
            // An ended read counts as a read error when the file itself failed, rather than
            // reaching its true end.
            return file.failed() ? ReadOutcome::read_error : ReadOutcome::end_of_file;
        case recordio::FreeRead::Outcome::failed:
            return ReadOutcome::read_error;
    }
    record = PlotRecord{x, y, pen, code};
    return ReadOutcome::record;
}

}  // namespace viewer
