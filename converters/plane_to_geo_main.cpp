#include "converters/plane_to_geo_main.h"

#include "converters/converter_dialogue.h"
#include "recordio/console.h"
#include "recordio/sequential_file.h"

namespace converters {
namespace {

// X (easting) is typed and shown first; the inverse takes the northing first.
ConvertedPoint plane_to_geo_pass(const ConverterBuild& build, const TypedPoint& typed) {
    const geodesy::PlanePoint point = geodesy::to_plane_point({typed.first, typed.second});
    const double lat0 = geodesy::degmin_to_deg(typed.LAT0, build.parse);
    const double lon0 = geodesy::degmin_to_deg(typed.LONG0, build.parse);
    double lat = 0.0;
    double lon = 0.0;
    const geodesy::InverseReport report = geodesy::plane_to_geo(
        build.projection, build.inverse_tolerance, point.north, point.east, lat, lon, lat0, lon0);
    if (!report.converged()) {
        recordio::write_line(recordio::console_output(), NOT_CONVERGED_LINE);
    }
    // The result lines print the packed angles with four decimals of minutes.
    const double LATO = geodesy::deg_to_degmin(lat, build.carry, geodesy::FIXED_FIELD_DECIMALS);
    const double LONGO = geodesy::deg_to_degmin(lon, build.carry, geodesy::FIXED_FIELD_DECIMALS);
    return {LATO, LONGO};
}

// The origin shows with three decimals of minutes, one fewer than the result.
constexpr ConverterProgram PLANE_TO_GEO{
    .block_lead = "' ',",
    .value_items = "F11.4,1X,F11.4,1X,F12.3,1X,F12.3,1X,/,35X,F10.3,1X,F10.3,/",
    .convert = plane_to_geo_pass,
};

}  // namespace

void plane_to_geo_main(const ConverterBuild& build) {
    run_converter(PLANE_TO_GEO, build);
}

}  // namespace converters
