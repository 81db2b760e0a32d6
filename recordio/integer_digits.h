// Decimal digits of unsigned integers, written two at a time from a table.
#pragma once

#include <cstdint>

namespace recordio {

// Number of decimal digits of the value; 1 for 0.
int decimal_digit_count(std::uint64_t value);

// Writes the decimal digits of the value (at most 20) to out; returns how many.
int write_decimal_digits(std::uint64_t value, char* out);

// 10 to the power k for k from 0 to 19.
std::uint64_t power_of_ten(int k);

}  // namespace recordio
