// Survey points and the eight layout codes in which point files hold them.
//
// Codes 0-2 are the plane side (x easting, y northing in metres), codes 3-7 the geographic side
// (latitude, longitude in decimal degrees in memory). Codes 2, 5 and 7 are free format; codes 6
// and 7 hold the angles in the file packed as degrees and minutes.
#pragma once

#include <cstdint>

#include "geodesy/deg_min.h"
#include "recordio/sequential_file.h"

namespace pointfile {

struct PointRecord {
    std::int32_t number = 0;
    double first = 0.0;   // x (easting) or latitude
    double second = 0.0;  // y (northing) or longitude
    float z = 0.0f;
};

using LayoutCode = std::int32_t;

inline bool is_plane_code(LayoutCode code) {
    return code >= 0 && code <= 2;
}
inline bool is_geographic_code(LayoutCode code) {
    return code >= 3 && code <= 7;
}

// How codes 6 and 7 unpack and pack their angles. Point files use the plain reading and the
// additive carry unless a program is built otherwise.
struct PackedAngleRevisions {
    geodesy::DegMinParse parse = geodesy::DegMinParse::plain;
    geodesy::CarryGuard carry = geodesy::CarryGuard::additive;
};

// Reads the next record with the code's layout into `record`. Returns false at the end of the
// file (a free-format record cut short by the end counts as the end); fields that a free-format
// record leaves unset keep what `record` held. A code outside 0-7 reads nothing and returns false.
bool read_point_record(recordio::SequentialFile& file, LayoutCode code, PointRecord& record);
bool read_point_record(recordio::SequentialFile& file, LayoutCode code, PointRecord& record,
                       const PackedAngleRevisions& angles);

// Writes one record with the code's layout: 37 columns for the fixed codes, 78 for free format.
// A code outside 0-7 writes nothing.
void write_point_record(recordio::SequentialFile& file, LayoutCode code, const PointRecord& record);
void write_point_record(recordio::SequentialFile& file, LayoutCode code, const PointRecord& record,
                        const PackedAngleRevisions& angles);

}  // namespace pointfile
