// What tells the builds of one point converter apart: the forward projection with its ellipsoid,
// the revisions of the angle routines and of the inverse, the output file and the texts.
#pragma once

#include <string_view>

#include "geodesy/deg_min.h"
#include "geodesy/forward_projection.h"
#include "geodesy/plane_to_geo.h"

namespace converters {

struct ConverterTexts {
    std::string_view prompt;
    std::string_view header;         // first line of the result block
    std::string_view origin_header;  // second line, after 25 blanks
};

struct ConverterBuild {
    std::string_view output_file;
    geodesy::ForwardProjection projection;
    geodesy::DegMinParse parse;
    geodesy::CarryGuard carry;            // packing results (plane to geographic only)
    geodesy::InverseTolerance tolerance;  // plane to geographic only
    ConverterTexts texts;
};

}  // namespace converters
