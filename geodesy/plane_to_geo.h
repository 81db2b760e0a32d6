// Inverse projection: plane northing and easting about an origin back to latitude and longitude,
// by iterating the deliverable's own forward projection. Two chord slopes, measured once from
// the origin to the origin plus one degree, correct the latitude from the northing residual and
// the longitude from the easting residual until both residuals are below the tolerance. A point
// converted forward and back therefore returns to itself within the tolerance.
#pragma once

#include <cstdint>

#include "geodesy/coordinates.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/forward_projection.h"

namespace recordio {
class SequentialFile;
}

namespace geodesy {

enum class InverseTolerance : std::uint8_t {
    growing,  // 0.001 m, times 1.2 at every tenth evaluation, at most 60 m (point-file programs)
    fixed,    // 0.1 m in single precision, 0.10000000149011612 m (converters)
};

// Forward evaluations of the loop after which a point counts as not settling. Points within ten
// degrees of the origin need about a dozen; the growing tolerance reaches its 60 m ceiling at
// the 610th.
inline constexpr std::int32_t INVERSE_EVALUATION_LIMIT = 1000;

enum class InverseOutcome : std::uint8_t {
    converged,         // both residuals below the tolerance: latitude and longitude are good
    evaluation_limit,  // INVERSE_EVALUATION_LIMIT evaluations without settling
    not_a_number,      // the estimate ran away until the forward values were no longer numbers
};

// What one inverse call did. On any outcome but converged the latitude and longitude written to
// the caller are NaN, so they cannot pass for a position; the last estimate stays here.
struct InverseReport {
    InverseOutcome outcome;
    std::int32_t evaluations;  // forward evaluations of the loop
    double last_north;         // the last forward image
    double last_east;
    double lat;  // the last estimate
    double lon;
    double residual_north;  // |rN| and |rE| of the last evaluation
    double residual_east;
    double tolerance;  // the tolerance the last evaluation was tested against

    bool converged() const { return outcome == InverseOutcome::converged; }
};

// north, east in metres; writes lat, lon in degrees (NaN unless converged), about the origin and
// datum code the forward projection was built with.
InverseReport plane_to_geo(const OriginProjection& forward, InverseTolerance tolerance,
                           const double& north, const double& east, double& lat, double& lon);

// The same with the arguments in the order of the forward routines: north, east, lat (out),
// lon (out), lat0, lon0 and, for the point-file revisions, the datum code, which is passed
// unchanged to every forward call.
InverseReport plane_to_geo(const ForwardProjection& projection, InverseTolerance tolerance,
                           const double& north, const double& east, double& lat, double& lon,
                           const double& lat0, const double& lon0,
                           const GeodeticSystem& code = GEODETIC_SYSTEM_WGS84);

// Writes the console line for a point that did not converge, in the layout (1X,7E15.5,I4): a
// blank, the last forward northing and easting, the last latitude and longitude estimate, |rN|,
// |rE| and the tolerance, then the evaluation count. Call it with the report of a call whose
// outcome is not converged; the caller decides what becomes of the point.
void write_inverse_report(recordio::SequentialFile& console, const InverseReport& report);

}  // namespace geodesy
