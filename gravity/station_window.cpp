/*
 * Holds the filters that decide which stations are reduced, plus the test for whether the output
 * stays geographic.
 */
#include "gravity/station_window.h"

#include <cmath>

namespace gravity {

namespace {

// Held in single precision: 9.99999993922529e-09, compared in double.
constexpr double ZERO_TOLERANCE = 1e-8f;
constexpr float LOWEST_GROUND = -11000.0f;
constexpr float HIGHEST_GROUND = 9000.0f;

}  // namespace

bool inside_window(const DegMin& LAT, const DegMin& LON, const GravityParameters& p) {
    // With ALAS 3400 and ALAN 3600, a LAT of 3530.0 passes, while 3630.0 and 0.0 fail.
    if (LAT < p.ALAS || LAT > p.ALAN || std::fabs(LAT) < ZERO_TOLERANCE) return false;
    if (LON < p.ALOW || LON > p.ALOE || std::fabs(LON) < ZERO_TOLERANCE) return false;
    return true;
}

bool within_ground_limits(float ground_height, OutputQuantity Ifmt1) {
    // For free-air output the ground height is not checked at all, so any value passes.
    if (Ifmt1 == FREE_AIR_ANOMALY) return true;
    return !(ground_height < LOWEST_GROUND || ground_height > HIGHEST_GROUND);
}

bool geographic_output(const GravityParameters& p) {
    // Both conditions are needed: an origin of 90 and 135 still gives projected output.
    return p.origin_lat >= 90.0 && p.origin_lon >= 180.0;
}

}  // namespace gravity
