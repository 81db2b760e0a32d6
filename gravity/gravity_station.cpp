/*
 * Reads one station record of 249 fixed columns into a GravityStation. The 40 layout items pair in
 * order with the 40 targets passed to read_layout, and their widths add to 249 columns. Latitude
 * and longitude arrive as signed degrees and minutes and are packed into DegMin only after a read
 * that did not end the file. Several fields go into locals that are dropped when the call returns,
 * so they take part only in the read's checks.
 */
#include "gravity/gravity_station.h"

#include <span>

#include "recordio/record_layout.h"

namespace gravity {

namespace {

const recordio::RecordLayout& station_layout() {
    // The items map onto the targets as follows: I5 and 2I2 fill listed, I6 and 2F7.3 are
    // discarded, and F8.3, 11F7.3, 2F8.3 and F7.2 fill T[0] to T[14].
    static const recordio::RecordLayout layout(
        "(I7,I3,F7.4,I4,F7.4,F9.3,A3,2F8.1,2F11.3,I5,2I2,I6,2F7.3,F8.3,11F7.3,2F8.3,F7.2,A6,"
        "7A4)");
    return layout;
}

}  // namespace

bool read_station(recordio::SequentialFile& file, GravityStation& station) {
    std::int32_t lat_degrees = 0;
    double lat_minutes = 0.0;
    std::int32_t lon_degrees = 0;
    double lon_minutes = 0.0;
    // Fields read for their check only: a bad character in them ends the run as anywhere else.
    float unused_height = 0.0f;
    // The record's own normal gravity is not kept. The listing shows the normal gravity from the
    // correction step instead.
    double record_normal_gravity = 0.0;
    std::int32_t unused_integer = 0;
    float unused_single[2] = {};
    std::array<char, 6> unused_text{};
    GravityStation& s = station;
    auto& T = s.T;
    const auto text = [](auto& chars) { return std::span<char>(chars); };
    const bool ended = recordio::read_layout(file, station_layout(),
                                             {s.number,
                                              lat_degrees,
                                              lat_minutes,
                                              lon_degrees,
                                              lon_minutes,
                                              s.h,
                                              text(s.code),
                                              s.ground_height,
                                              unused_height,
                                              s.g,
                                              record_normal_gravity,
                                              s.listed[0],
                                              s.listed[1],
                                              s.listed[2],
                                              unused_integer,
                                              unused_single[0],
                                              unused_single[1],
                                              T[0],
                                              T[1],
                                              T[2],
                                              T[3],
                                              T[4],
                                              T[5],
                                              T[6],
                                              T[7],
                                              T[8],
                                              T[9],
                                              T[10],
                                              T[11],
                                              T[12],
                                              T[13],
                                              T[14],
                                              text(unused_text),
                                              text(s.AREA[0]),
                                              text(s.AREA[1]),
                                              text(s.AREA[2]),
                                              text(s.AREA[3]),
                                              text(s.AREA[4]),
                                              text(s.AREA[5]),
                                              text(s.AREA[6])},
                                             true);
    // At the end of the file LAT and LON are left as they were, and the caller's loop stops.
    if (ended) return false;
    // For example, degrees 35 with minutes 12.5 gives 3512.5, and degrees -1 with minutes 30 gives
    // -130.
    s.LAT = packed_angle(lat_degrees, lat_minutes);
    s.LON = packed_angle(lon_degrees, lon_minutes);
    return true;
}

}  // namespace gravity
