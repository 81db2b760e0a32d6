// The gravity reduction program: station records of "origin.dat" inside a latitude/longitude
// window become anomaly point records in "tarvek.dat", with a paged listing in "tarvek.txt".
#pragma once

#include "geodesy/revision_set.h"

namespace gravity {

// The whole run, from opening the files to the closing pause, with the forward projection the
// deliverable links; ends the process.
[[noreturn]] void gravity_reduction_main(const geodesy::RevisionSet& revisions);

}  // namespace gravity
