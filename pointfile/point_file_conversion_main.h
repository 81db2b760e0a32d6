// The point-file conversion: converts every point of "trazen1.dat" into "trazen2.dat" between
// plane coordinates about one origin and another, or latitude and longitude, with an optional
// Tokyo/WGS84 shift, driven by "input/trazen.par" and four menu answers, and logs every console
// line to "trazen.wrk".
#pragma once

#include "geodesy/revision_set.h"

namespace pointfile {

[[noreturn]] void point_file_conversion_main(const geodesy::RevisionSet& build);

}  // namespace pointfile
