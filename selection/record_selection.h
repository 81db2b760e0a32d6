// The tests that decide, record by record, what goes to the output point file.
#pragma once

#include <cstdint>

#include "pointfile/point_record.h"
#include "recordio/run_count.h"
#include "selection/selection_parameters.h"

namespace selection {

// A record's ordinal in the input file (1 for the first line).
using Ordinal = recordio::RunCount;

// True when the ordinal is a whole multiple of the skip step. ISKIP must not be 0; a negative
// step acts like its magnitude.
bool passes_skip_step(Ordinal ordinal, std::int32_t ISKIP);

enum class CountWindow : std::uint8_t { before, inside, beyond };

// Where the ordinal lies against the count window ITOP..IEND. ITOP is tested first, so a window
// with ITOP above IEND has no inside.
CountWindow place_in_count_window(Ordinal ordinal, std::int32_t ITOP, std::int32_t IEND);

// The rectangle XST..XEN by YST..YEN, every edge included; the single-precision bounds are
// compared exactly with the double-precision coordinates.
bool inside_area(const SelectionParameters& parameters, double x, double y);

// Area mode: 0 takes every record, 2 removes those inside, any other value keeps only those.
bool passes_area(std::int32_t IAREA, bool inside);

enum class Verdict : std::uint8_t { drop, keep, end_of_selection };

// Runs the ordinal, void and area tests on the record just read, in their order; the scaled
// record (x and y times FACXY, z times FACZ) is stored into `scaled` once the void test is
// passed, and is what the area test looks at. Every extremes step comes before this.
Verdict judge_record(const SelectionParameters& parameters, Ordinal ordinal,
                     const pointfile::PointRecord& as_read, pointfile::PointRecord& scaled);

}  // namespace selection
