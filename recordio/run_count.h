// Counts of records over a run, and how the reports show them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace recordio {

// Held in 64 bits, so that no count of a run wraps, however long its files are.
using RunCount = std::int64_t;

// A count as the 32-bit integer that the reports' integer fields take. Every field the programs
// show a count in is at most eight columns wide, so a count past the 32-bit range prints as
// asterisks either way; holding it at the largest value changes nothing that is shown.
constexpr std::int32_t shown_count(RunCount count) {
    return static_cast<std::int32_t>(std::clamp<RunCount>(
        count, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace recordio
