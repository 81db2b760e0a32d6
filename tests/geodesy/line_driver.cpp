// Drives the two routines that write lines, as a program does: every input line is one call.
//   shift LAT LON MODE                      offset_datum, its line to "geodesy.wrk"
//   report N E LAT LON RN RE TOL COUNT      write_inverse_report of that report to the console
//   inverse N E LAT0 LON0                   point-file inverse (transverse Mercator, code 1);
//                                           its report when it does not converge
#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

#include "geodesy/offset_datum.h"
#include "geodesy/plane_to_geo.h"
#include "recordio/console.h"
#include "recordio/end_run.h"
#include "recordio/sequential_file.h"

namespace {

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    while (!line.empty()) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        line.remove_prefix(start);
        const std::size_t end = std::min(line.find(' '), line.size());
        out.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return out;
}

template <typename T>
T number(std::string_view text) {
    T value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

int main() {
    using namespace geodesy;
    recordio::SequentialFile& work = recordio::open_file("geodesy.wrk");
    std::string_view line;
    while (recordio::read_line(recordio::console_input(), line)) {
        const std::vector<std::string_view> w = words(line);
        if (w.empty()) continue;
        if (w[0] == "shift" && w.size() == 4) {
            double shifted_lat = 0, shifted_lon = 0;
            offset_datum(number<double>(w[1]), number<double>(w[2]), shifted_lat, shifted_lon,
                         number<OffsetSetting>(w[3]), work);
        } else if (w[0] == "report" && w.size() == 9) {
            InverseReport report{};
            report.outcome = InverseOutcome::evaluation_limit;
            report.last_north = number<double>(w[1]);
            report.last_east = number<double>(w[2]);
            report.lat = number<double>(w[3]);
            report.lon = number<double>(w[4]);
            report.residual_north = number<double>(w[5]);
            report.residual_east = number<double>(w[6]);
            report.tolerance = number<double>(w[7]);
            report.evaluations = number<std::int32_t>(w[8]);
            write_inverse_report(recordio::console_output(), report);
        } else if (w[0] == "inverse" && w.size() == 5) {
            double lat = 0, lon = 0;
            const InverseReport report =
                plane_to_geo(TM_POINT_FILE, InverseTolerance::growing, number<double>(w[1]),
                             number<double>(w[2]), lat, lon, number<double>(w[3]),
                             number<double>(w[4]), GEODETIC_SYSTEM_WGS84);
            if (!report.converged()) write_inverse_report(recordio::console_output(), report);
        } else {
            recordio::write_line(recordio::console_output(), "bad driver line");
        }
    }
    recordio::end_run();
}
