#include "pointfile/point_record.h"

#include <cmath>
#include <limits>

#include "recordio/free_format.h"
#include "recordio/record_layout.h"

namespace pointfile {

namespace {

bool is_known_code(LayoutCode code) {
    return code >= 0 && code <= 7;
}
bool is_free_format_code(LayoutCode code) {
    return code == 2 || code == 5 || code == 7;
}
bool holds_packed_angles(LayoutCode code) {
    return code == 6 || code == 7;
}

// The fixed-column layout of a code; free-format codes never ask for one. Each layout is built
// on its first use, so a call checks only the one it returns.
const recordio::RecordLayout& fixed_layout(LayoutCode code) {
    switch (code) {
        case 0: {
            static const recordio::RecordLayout plane_fixed("(I7,2F10.1,F10.3)");
            return plane_fixed;
        }
        case 1: {
            static const recordio::RecordLayout plane_exponent("(I7,2F10.1,E10.4)");
            return plane_exponent;
        }
        case 3: {
            static const recordio::RecordLayout degrees_fixed("(I7,2F10.5,F10.3)");
            return degrees_fixed;
        }
        case 4: {
            static const recordio::RecordLayout degrees_exponent("(I7,2F10.5,E10.4)");
            return degrees_exponent;
        }
        default: {
            static const recordio::RecordLayout degrees_minutes("(I7,F10.4,F11.4,F9.3)");
            return degrees_minutes;
        }
    }
}

// A free-format read cannot produce a NaN, so a quiet NaN marks an angle the record left unset.
constexpr double unset_angle = std::numeric_limits<double>::quiet_NaN();

// Unpacks an angle read as degrees and minutes; an angle the record left unset keeps the value
// the record held, which is already in degrees.
double unpack_read_angle(double packed, double held, geodesy::DegMinParse parse) {
    return std::isnan(packed) ? held : geodesy::degmin_to_deg(packed, parse);
}

}  // namespace

bool read_point_record(recordio::SequentialFile& file, LayoutCode code, PointRecord& record) {
    return read_point_record(file, code, record, PackedAngleRevisions{});
}

bool read_point_record(recordio::SequentialFile& file, LayoutCode code, PointRecord& record,
                       const PackedAngleRevisions& angles) {
    if (!is_known_code(code)) return false;
    PointRecord read = record;
    const bool packed = holds_packed_angles(code);
    if (packed) {
        read.first = unset_angle;
        read.second = unset_angle;
    }
    const bool ended =
        is_free_format_code(code)
            ? recordio::read_free_format(file, {read.number, read.first, read.second, read.z}, true)
            : recordio::read_layout(file, fixed_layout(code),
                                    {read.number, read.first, read.second, read.z}, true);
    if (ended) return false;
    if (packed) {
        read.first = unpack_read_angle(read.first, record.first, angles.parse);
        read.second = unpack_read_angle(read.second, record.second, angles.parse);
    }
    record = read;
    return true;
}

void write_point_record(recordio::SequentialFile& file, LayoutCode code,
                        const PointRecord& record) {
    write_point_record(file, code, record, PackedAngleRevisions{});
}

void write_point_record(recordio::SequentialFile& file, LayoutCode code, const PointRecord& record,
                        const PackedAngleRevisions& angles) {
    if (!is_known_code(code)) return;
    double first = record.first;
    double second = record.second;
    if (holds_packed_angles(code)) {
        const int decimals = is_free_format_code(code) ? geodesy::FREE_FORMAT_DECIMALS
                                                       : geodesy::FIXED_FIELD_DECIMALS;
        first = geodesy::deg_to_degmin(record.first, angles.carry, decimals);
        second = geodesy::deg_to_degmin(record.second, angles.carry, decimals);
    }
    if (is_free_format_code(code)) {
        recordio::write_free_format(file, {record.number, first, second, record.z});
    } else {
        recordio::write_layout(file, fixed_layout(code), {record.number, first, second, record.z});
    }
}

}  // namespace pointfile
