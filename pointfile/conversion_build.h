// What distinguishes the builds of the point-file conversion: the forward projection they link
// (which the inverse projection iterates too), how packed angles are read and written, and the
// inverse projection's tolerance rule.
#pragma once

#include "geodesy/forward_projection.h"
#include "geodesy/plane_to_geo.h"
#include "pointfile/point_record.h"

namespace pointfile {

struct ConversionBuild {
    geodesy::ForwardProjection projection;
    PackedAngleRevisions angles;
    geodesy::InverseTolerance inverse_tolerance;
};

}  // namespace pointfile
