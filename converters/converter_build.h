// What tells the builds of one point converter apart: the revisions of the geodetic routines
// (the forward projection with its ellipsoid, the angle routines, the inverse), the output file
// and the texts.
#pragma once

#include <string_view>

#include "geodesy/revision_set.h"

namespace converters {

struct ConverterTexts {
    std::string_view prompt;
    std::string_view header;         // first line of the result block
    std::string_view origin_header;  // second line, after 25 blanks
};

struct ConverterBuild : geodesy::RevisionSet {
    std::string_view output_file;
    ConverterTexts texts;
};

}  // namespace converters
