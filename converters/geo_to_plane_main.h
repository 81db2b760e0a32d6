// The geographic-to-plane point converter: latitude and longitude about a typed origin to plane
// X (easting) and Y (northing), one typed point per pass.
#pragma once

#include "converters/converter_build.h"

namespace converters {

// The whole program of its builds; ends the run.
[[noreturn]] void geo_to_plane_main(const ConverterBuild& build);

}  // namespace converters
