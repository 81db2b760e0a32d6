// The plane-to-geographic point converter: plane X (easting) and Y (northing) about a typed
// origin to latitude and longitude, one typed point per pass.
#pragma once

#include <string_view>

#include "converters/converter_build.h"

namespace converters {

// Shown before the block of a point for which the inverse projection did not settle; the block
// then shows the latitude and longitude as the inverse returns them, which are not numbers.
inline constexpr std::string_view NOT_CONVERGED_LINE =
    " *** No convergence: this point has no latitude and longitude about this origin ***";

// The whole program of its builds; ends the run.
[[noreturn]] void plane_to_geo_main(const ConverterBuild& build);

}  // namespace converters
