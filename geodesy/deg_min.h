// Packed angles: whole degrees times 100 plus minutes with decimals in one double ("ddmm.mmmm",
// "dddmm.mmmm"), the sign applying to the whole value, and their conversion to and from decimal
// degrees.
#pragma once

#include <cstdint>

namespace geodesy {

// 3530.5 is 35 degrees 30.5 minutes; -30.0 is -0.5 degree.
using DegMin = double;

// How degmin_to_deg finds the whole degrees.
enum class DegMinParse : std::uint8_t {
    plain,    // truncates v/100: a minutes field of 99.99 and more reads as that many minutes
    guarded,  // truncates |v|/100 + 0.0001: a minutes field of 99.99 and more reads as an
              // amount below the next whole degree (3599.9976 is 35.99996 degrees)
};

// How deg_to_degmin carries an angle just below a whole degree.
enum class CarryGuard : std::uint8_t {
    additive,  // whole degrees of |x| + 0.0001
    relative,  // whole degrees of |x| * 1.00001
};

// Unpacks v into decimal degrees. The whole degrees are truncated toward zero in double
// precision, which equals a 32-bit truncation wherever that exists; beyond it the result is
// the exact unpacking, and a NaN stays NaN.
double degmin_to_deg(const DegMin& v, DegMinParse revision);

// Packs decimal degrees x into a DegMin whose minutes always lie from 0 up to below 60. An angle
// inside the revision's carry margin below a whole degree n packs as n when its minutes would
// show as 60.0000 at four decimals (within 0.00005 minute of n), otherwise as its exact packing
// below n (35.99996 degrees gives 3559.9976). A NaN stays NaN.
DegMin deg_to_degmin(const double& x, CarryGuard revision);

}  // namespace geodesy
