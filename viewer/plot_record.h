// One record of a plot metafile and the free-format rule by which every pass reads it.
#pragma once

#include <cstdint>
#include <string_view>

namespace viewer {

class Metafile;

// x and y in metafile units (y grows upward), the pen number and the plot code.
struct PlotRecord {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t pen = 0;
    std::int32_t code = 0;
    friend bool operator==(const PlotRecord&, const PlotRecord&) = default;
};

// Plot codes.
constexpr std::int32_t DRAW = 2;
constexpr std::int32_t MOVE = 3;
constexpr std::int32_t END_OF_DATA = 999;
constexpr std::int32_t FIRST_IGNORED_CODE = 100;  // 100 and above, except END_OF_DATA

// -1 to -13 act as the drawing code |code|, then end the page.
constexpr bool is_page_end(std::int32_t code) {
    return code >= -13 && code <= -1;
}

constexpr std::int32_t drawing_code(std::int32_t code) {
    return is_page_end(code) ? -code : code;
}

// The page after `page`; the count stops at the largest 32-bit value.
constexpr std::int32_t next_page(std::int32_t page) {
    return page < 2147483647 ? page + 1 : page;
}

// Metafile units to display units, truncating toward zero.
constexpr std::int32_t to_display_units(std::int32_t value) {
    return value / 10;
}

enum class ReadOutcome { record, end_of_file, read_error };

// Reads the next record in free format: four values separated by blanks, tabs or a comma,
// starting on a new line and running on over further lines; nulls, "r*v", "r*" and a slash
// leave fields as they were in `record`. A value with a decimal point or an exponent is read as
// a real number and truncated toward zero. A value that is no number, or lies outside the
// 32-bit range, is a read error, and so is a failure to read the file. At end_of_file or
// read_error, `record` is unchanged.
ReadOutcome read_plot_record(Metafile& file, PlotRecord& record);

// One value's text to its integer field by the rule above; false on a read error.
bool read_plot_value(std::string_view text, std::int32_t& value);

}  // namespace viewer
