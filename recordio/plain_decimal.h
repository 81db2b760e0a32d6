// The quick way of reading the common number texts: an optional sign and digits with at most one
// point, no exponent. Of the digits the first 20 significant ones count, as in the full reading
// rule; the value is their integer D times 10^p, converted exactly:
// - D below 2^53 and |p| at most 22: both are exact doubles and one multiplication or division
//   rounds correctly;
// - otherwise, for p from -27 to 27, in 128-bit integers: D * 5^p * 2^p or D / (5^-p * 2^-p),
//   rounded to the nearest double (ties to even) from the exact quotient and remainder.
#pragma once

#include <string_view>

namespace recordio {

// Reads such a text into the nearest double, blanks skipped when `skip_blanks` is set and the
// last `implied_decimals` digits taken as decimals when there is no point. False, with `value`
// untouched, for any text outside that form or beyond those ranges: the full reading rule
// decides those.
bool read_plain_decimal(std::string_view text, bool skip_blanks, int implied_decimals,
                        double& value);

}  // namespace recordio
