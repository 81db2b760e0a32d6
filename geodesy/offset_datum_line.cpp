// The datum shift as the point-file conversion calls it, with its line in the work file: the
// only place besides the inverse's report where the geodetic routines write.
#include "geodesy/offset_datum.h"
#include "recordio/record_layout.h"

namespace geodesy {

void offset_datum(const double& lat, const double& lon, double& shifted_lat, double& shifted_lon,
                  const OffsetSetting& mode, recordio::SequentialFile& work_file) {
    shift_datum(lat, lon, shifted_lat, shifted_lon, mode);
    static const recordio::RecordLayout line("(4F15.5,I5)");
    recordio::write_layout(work_file, line, {lat, lon, shifted_lat, shifted_lon, mode});
}

}  // namespace geodesy
