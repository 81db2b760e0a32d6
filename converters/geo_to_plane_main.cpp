/*
 * Binds the geographic-to-plane pass to the shared dialogue. All four typed values are read as
 * packed degrees and minutes with the build's parse revision. The point is projected about the
 * origin into north and east, and the result is reordered as X and Y.
 */
#include "converters/geo_to_plane_main.h"

#include "converters/converter_dialogue.h"

namespace converters {
namespace {

ConvertedPoint geo_to_plane_pass(const ConverterBuild& build, const TypedPoint& typed) {
    const double lat = geodesy::degmin_to_deg(typed.first, build.parse);
    const double lon = geodesy::degmin_to_deg(typed.second, build.parse);
    const double lat0 = geodesy::degmin_to_deg(typed.LAT0, build.parse);
    const double lon0 = geodesy::degmin_to_deg(typed.LONG0, build.parse);
    geodesy::PlanePoint projected{};
    geodesy::project(build.projection, lat, lon, projected.north, projected.east, lat0, lon0);
    const geodesy::XYPoint xy = geodesy::to_xy_point(projected);
    return {xy.x, xy.y};
}

// The value line holds X and Y in F12.1, then the typed latitude and longitude. The origin follows
// on its own line after 35 blanks.
constexpr ConverterProgram GEO_TO_PLANE{
    .block_lead = "",
    .value_items = "F12.1,1X,F12.1,1X,F11.4,1X,F12.4,1X,/,35X,F11.4,1X,F12.4,/",
    .convert = geo_to_plane_pass,
};

}  // namespace

void geo_to_plane_main(const ConverterBuild& build) {
    run_converter(GEO_TO_PLANE, build);
}

}  // namespace converters
