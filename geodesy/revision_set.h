// The revisions of the geodetic routines that one deliverable links, named once by its entry
// file: the forward projection (which the inverse iterates too), how packed angles are read and
// written, and the inverse projection's tolerance. A routine that a program never calls leaves
// its revision unused (the gravity programs neither pack angles nor invert; the converters from
// latitude and longitude do not invert).
#pragma once

#include "geodesy/deg_min.h"
#include "geodesy/forward_projection.h"
#include "geodesy/plane_to_geo.h"

namespace geodesy {

struct RevisionSet {
    ForwardProjection projection;
    DegMinParse parse;  // degmin_to_deg
    CarryGuard carry;   // deg_to_degmin
    InverseTolerance inverse_tolerance;
};

// The point-file programs: plain reading, additive carry, the growing tolerance.
constexpr RevisionSet point_file_revisions(const ForwardProjection& projection) {
    return {projection, DegMinParse::plain, CarryGuard::additive, InverseTolerance::growing};
}

// The point converters and the gravity programs: guarded reading, relative carry, the fixed
// tolerance.
constexpr RevisionSet converter_revisions(const ForwardProjection& projection) {
    return {projection, DegMinParse::guarded, CarryGuard::relative, InverseTolerance::fixed};
}

inline constexpr RevisionSet TRAZEN = point_file_revisions(TM_POINT_FILE);
inline constexpr RevisionSet TRAZEN_POLY = point_file_revisions(POLYCONIC_POINT_FILE);
inline constexpr RevisionSet TARVEK = converter_revisions(TM_GRAVITY);
inline constexpr RevisionSet TARVEK_POLY = converter_revisions(POLYCONIC_SIX_ARGUMENT);
inline constexpr RevisionSet PARVIX = converter_revisions(TM_CONVERTER_WGS84);
inline constexpr RevisionSet PARVIX_BESSEL = converter_revisions(TM_CONVERTER_BESSEL);
inline constexpr RevisionSet TESSOL = converter_revisions(POLYCONIC_SIX_ARGUMENT);
inline constexpr RevisionSet QUOREL = PARVIX;
inline constexpr RevisionSet QUOREL_BESSEL = PARVIX_BESSEL;
inline constexpr RevisionSet MIRVANE = TESSOL;

}  // namespace geodesy
