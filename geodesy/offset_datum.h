// Datum shift between the Tokyo datum (Bessel1841) and WGS84 through earth-centred coordinates:
// the position at height 0 on the source ellipsoid, a fixed translation between the datums'
// centres, and Bowring's iteration back to latitude and longitude on the target ellipsoid. The
// height on the target ellipsoid is dropped.
#pragma once

#include <cstdint>

namespace recordio {
class SequentialFile;
}

namespace geodesy {

// The "Offset setting" answer: 0 no shift, 1 Tokyo ---> WGS84, 2 WGS84 ---> Tokyo. The shift
// itself distinguishes only 2 (WGS84 to Tokyo) from every other value (Tokyo to WGS84).
using OffsetSetting = std::int32_t;
inline constexpr OffsetSetting OFFSET_NONE = 0;
inline constexpr OffsetSetting OFFSET_TOKYO_TO_WGS84 = 1;
inline constexpr OffsetSetting OFFSET_WGS84_TO_TOKYO = 2;

// The shift alone: lat, lon in degrees on the source datum; writes the shifted latitude and
// longitude, the longitude in (-180, 180].
void shift_datum(const double& lat, const double& lon, double& shifted_lat, double& shifted_lon,
                 const OffsetSetting& mode);

// The shift as the point-file conversion calls it: shift_datum, then one line to the work file
// in the layout (4F15.5,I5): lat, lon, shifted lat, shifted lon, mode. A failed write ends the
// run as every write does.
void offset_datum(const double& lat, const double& lon, double& shifted_lat, double& shifted_lon,
                  const OffsetSetting& mode, recordio::SequentialFile& work_file);

}  // namespace geodesy
