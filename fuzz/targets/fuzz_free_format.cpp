// Free-format reading of the variable lists the programs read (answers, parameter lines, point
// records), with and without an end branch, on any text. A read either stores values, reports
// the end (with an end branch) or ends with the error of a bad value; never anything else.
#include <cmath>
#include <vector>

#include "fuzz_support.h"
#include "recordio/free_format.h"

namespace {

using recordio::IoError;

// The kinds of a variable list by letters: i integer, s single, d double.
const char* const LISTS[] = {"i", "iii", "iiii", "dddd", "sss", "isssss", "idds", "dddddd"};

struct Variables {
    std::vector<std::int32_t> integers;
    std::vector<float> singles;
    std::vector<double> reals;
    std::vector<recordio::FieldVariable> list;

    explicit Variables(std::string_view kinds)
        : integers(kinds.size()), singles(kinds.size()), reals(kinds.size()) {
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            if (kinds[i] == 'i') list.emplace_back(integers[i]);
            if (kinds[i] == 's') list.emplace_back(singles[i]);
            if (kinds[i] == 'd') list.emplace_back(reals[i]);
        }
    }
    bool all_finite() const {
        for (const float s : singles) {
            if (!std::isfinite(s)) return false;
        }
        for (const double d : reals) {
            if (!std::isfinite(d)) return false;
        }
        return true;
    }
};

void read_all(std::string_view text, std::string_view kinds, bool end_branch) {
    recordio::SequentialFile& file = fuzz::file_holding(text, recordio::DEFAULT_RECORD_LENGTH);
    Variables variables(kinds);
    try {
        for (;;) {
            if (recordio::read_free_format(file, variables.list, end_branch)) {
                fuzz::check(end_branch, "only a read with an end branch reports the end");
                return;
            }
            fuzz::check(variables.all_finite(), "a real read in free format is finite");
        }
    } catch (const fuzz::RunError& error) {
        const bool allowed =
            end_branch ? fuzz::is_one_of(error, {IoError::bad_character, IoError::wrong_value_kind,
                                                 IoError::integer_overflow, IoError::real_overflow})
                       : fuzz::is_one_of(error, {IoError::bad_character, IoError::wrong_value_kind,
                                                 IoError::integer_overflow, IoError::real_overflow,
                                                 IoError::file_condition});
        fuzz::check(allowed, "a free-format read fails only on a bad value or the end");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::as_text(data, size);
    for (const char* kinds : LISTS) {
        read_all(text, kinds, true);
        read_all(text, kinds, false);
    }
    return 0;
}
