// The console dialogue both point converters share. Each pass asks for a point and its origin,
// converts the point, shows a five-line result block, writes the same block to the output file,
// and asks whether to go on.
#pragma once

#include <string_view>

#include "converters/converter_build.h"

namespace converters {

inline constexpr std::string_view CONTINUE_QUESTION =
    "=====>  press <1> (continue) or <0> (end), and <Enter>";
inline constexpr std::string_view CLOSING_PAUSE =
    "*** Finish *** // <Enter>, later < close \"Window\" >";

// The four values of one answer, as typed: the point (X and Y, or LAT and LONG) and the origin
// (LAT0 and LONG0, packed degrees and minutes). They are kept from pass to pass, since a slash
// or a null in an answer keeps the previous value, and start at zero for the first answer.
struct TypedPoint {
    double first = 0.0;
    double second = 0.0;
    double LAT0 = 0.0;
    double LONG0 = 0.0;
};

// The two computed values that open the block's value line, before the four typed ones.
struct ConvertedPoint {
    double first;
    double second;
};

// What tells the two main programs apart.
struct ConverterProgram {
    std::string_view block_lead;   // layout items before the header literal
    std::string_view value_items;  // the block's value lines, closing slash included
    ConvertedPoint (*convert)(const ConverterBuild& build, const TypedPoint& typed);
};

// Opens the build's output file, then runs passes until the continue answer is 0, shows the
// closing pause and ends the run.
[[noreturn]] void run_converter(const ConverterProgram& program, const ConverterBuild& build);

}  // namespace converters
