// Every layout the programs read fixed columns with, on any text: the headings (A4, A8) and the
// five fixed point layouts, at the record lengths the programs open their files with. A read
// either stores values or ends with the error of a bad field; never anything else.
#include <array>
#include <cmath>
#include <span>

#include "fuzz_support.h"
#include "recordio/record_layout.h"

namespace {

using recordio::IoError;

const char* const POINT_LAYOUTS[] = {"(I7,2F10.1,F10.3)", "(I7,2F10.1,E10.4)", "(I7,2F10.5,F10.3)",
                                     "(I7,2F10.5,E10.4)", "(I7,F10.4,F11.4,F9.3)"};
const int RECORD_LENGTHS[] = {37, recordio::DEFAULT_RECORD_LENGTH};

// Reads point records to the end of the input.
void read_points(std::string_view text, const recordio::RecordLayout& layout, int length) {
    recordio::SequentialFile& file = fuzz::file_holding(text, length);
    try {
        for (;;) {
            std::int32_t number = 0;
            double first = 0.0;
            double second = 0.0;
            float z = 0.0f;
            if (recordio::read_layout(file, layout, {number, first, second, z}, true)) return;
            fuzz::check(std::isfinite(first) && std::isfinite(second) && std::isfinite(z),
                        "a real read from a field is finite");
        }
    } catch (const fuzz::RunError& error) {
        fuzz::check(fuzz::is_one_of(error, {IoError::bad_character, IoError::integer_overflow,
                                            IoError::real_overflow}),
                    "a point record fails only on a bad field");
    }
}

// Reads headings without an end branch: the end of the input is IO-09.
template <std::size_t N>
void read_headings(std::string_view text, const recordio::RecordLayout& layout) {
    recordio::SequentialFile& file = fuzz::file_holding(text, recordio::DEFAULT_RECORD_LENGTH);
    try {
        for (;;) {
            std::array<char, N> heading{};
            recordio::read_layout(file, layout, {std::span<char>(heading)});
        }
    } catch (const fuzz::RunError& error) {
        fuzz::check(fuzz::is_one_of(error, {IoError::file_condition}),
                    "a heading read ends only at the end of the input");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const recordio::RecordLayout a4("(A4)");
    static const recordio::RecordLayout a8("(A8)");
    static const std::array<recordio::RecordLayout, 5> points = {
        recordio::RecordLayout(POINT_LAYOUTS[0]), recordio::RecordLayout(POINT_LAYOUTS[1]),
        recordio::RecordLayout(POINT_LAYOUTS[2]), recordio::RecordLayout(POINT_LAYOUTS[3]),
        recordio::RecordLayout(POINT_LAYOUTS[4])};
    const std::string_view text = fuzz::as_text(data, size);
    read_headings<4>(text, a4);
    read_headings<8>(text, a8);
    for (const recordio::RecordLayout& layout : points) {
        for (const int length : RECORD_LENGTHS) read_points(text, layout, length);
    }
    return 0;
}
