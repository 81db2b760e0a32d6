// The point record of every layout code 0 to 7, at the record lengths the programs open point
// files with, on any text: records, the end, or the error of a bad field; never anything else.
#include <cmath>

#include "fuzz_support.h"
#include "pointfile/point_record.h"

namespace {

using recordio::IoError;

void read_all(std::string_view text, pointfile::LayoutCode code, int length) {
    recordio::SequentialFile& file = fuzz::file_holding(text, length);
    pointfile::PointRecord record;
    try {
        while (pointfile::read_point_record(file, code, record)) {
            fuzz::check(
                !std::isnan(record.first) && !std::isnan(record.second) && std::isfinite(record.z),
                "a point record read holds numbers");
        }
    } catch (const fuzz::RunError& error) {
        fuzz::check(fuzz::is_one_of(error, {IoError::bad_character, IoError::wrong_value_kind,
                                            IoError::integer_overflow, IoError::real_overflow}),
                    "a point record fails only on a bad field");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::as_text(data, size);
    for (pointfile::LayoutCode code = 0; code <= 7; ++code) {
        read_all(text, code, 37);
        read_all(text, code, recordio::DEFAULT_RECORD_LENGTH);
    }
    return 0;
}
