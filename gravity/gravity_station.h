// Gravity station records of "origin.dat": one line of 249 fixed columns per station.
#pragma once

#include <array>
#include <cstdint>

#include "geodesy/deg_min.h"
#include "gravity/gravity_corrections.h"
#include "recordio/sequential_file.h"

namespace gravity {

using geodesy::DegMin;

struct GravityStation {
    std::int32_t number = 0;
    DegMin LAT = 0.0;
    DegMin LON = 0.0;
    float h = 0.0f;  // measured height Hob
    std::array<char, 3> code{};
    float ground_height = 0.0f;
    double g = 0.0;                        // observed gravity
    std::array<std::int32_t, 3> listed{};  // the three integers shown at the end of a listing line
    CorrectionFields T{};
    std::array<std::array<char, 4>, 7> AREA{};
};

// The packed angle of a record's signed degrees and minutes: the minutes take the sign of
// negative degrees, so degrees 0 keep the minutes' own sign (-1, 30 is -130; 0, -30 is -30).
inline DegMin packed_angle(std::int32_t degrees, double minutes) {
    return 100.0 * degrees + (degrees < 0 ? -minutes : minutes);
}

// Reads the next station record. Returns false at the end of the file; a field that cannot be
// read ends the run with its error line.
bool read_station(recordio::SequentialFile& file, GravityStation& station);

}  // namespace gravity
