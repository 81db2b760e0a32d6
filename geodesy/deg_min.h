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

// The digits after the point with which a caller prints packed values: four in the fixed
// "ddmm.mmmm" fields and the converters' result lines, sixteen in free format (where the digit
// rule's sixteen significant digits may show fewer).
inline constexpr int FIXED_FIELD_DECIMALS = 4;
inline constexpr int FREE_FORMAT_DECIMALS = 16;

// Packs decimal degrees x into a DegMin whose minutes always lie from 0 up to below 60 as printed
// with `shown_decimals` digits after the point. Outside the revision's carry margin below a whole
// degree n the packing is exact; inside it the angle packs exactly below n too, unless its
// minutes would print as 60 (35.9999992 degrees at four decimals), then it packs as n. So free
// format keeps every digit a double can show, and four decimals round to the whole degree as
// their readers expect. A NaN stays NaN.
DegMin deg_to_degmin(const double& x, CarryGuard revision, int shown_decimals);

}  // namespace geodesy
