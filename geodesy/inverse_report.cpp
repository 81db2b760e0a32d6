// The console line for an inverse projection that did not settle.
#include "geodesy/plane_to_geo.h"
#include "recordio/record_layout.h"

namespace geodesy {

void write_inverse_report(recordio::SequentialFile& console, const InverseReport& report) {
    static const recordio::RecordLayout line("(1X,7E15.5,I4)");
    recordio::write_layout(
        console, line,
        {report.last_north, report.last_east, report.lat, report.lon, report.residual_north,
         report.residual_east, report.tolerance, report.evaluations});
}

}  // namespace geodesy
