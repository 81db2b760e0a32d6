// Which stations a run reduces: the latitude/longitude window on the packed position, the
// ground-height limits, and whether the output is projected at all.
#pragma once

#include "gravity/gravity_corrections.h"
#include "gravity/gravity_parameters.h"
#include "gravity/gravity_station.h"

namespace gravity {

// Inside the packed window, bounds included; a packed latitude or longitude of 0 (the equator,
// the zero meridian, an empty record) is always outside.
bool inside_window(const DegMin& LAT, const DegMin& LON, const GravityParameters& parameters);

// Ground heights from -11000 to 9000 m pass; free-air output (Ifmt1 1) takes every height.
bool within_ground_limits(float ground_height, OutputQuantity Ifmt1);

// An origin at latitude 90 or more and longitude 180 or more asks for geographic output.
bool geographic_output(const GravityParameters& parameters);

}  // namespace gravity
