// The six point converter builds, bound to their main programs by the deliverables' entry files.
#pragma once

#include "converters/converter_build.h"

namespace converters {

inline constexpr ConverterTexts PLANE_TO_GEO_TEXTS{
    .prompt = "X(meter:easting) Y(meter:northing)  Lat.(Org/ddmm) Long.(Org/ddmm) ,and <Enter>",
    .header = "Lat.(ddmm.mmmm) Long.(ddmm.mmmm) <-- X(m:easting) Y(m:northing)",
    .origin_header = "origin : Lat.(ddmm.mmm) Long.(ddmm.mmm)",
};

// The polyconic build shows longitudes with three degree digits, and its header has always
// spelled "Y(m;northing)" with a semicolon.
inline constexpr ConverterTexts POLYCONIC_PLANE_TO_GEO_TEXTS{
    .prompt = "X(meter:easting) Y(meter:northing)  Lat.(Org/ddmm) Long.(Org/dddmm) ,and <Enter>",
    .header = "Lat.(ddmm.mmmm) Long.(dddmm.mmmm) <-- X(m:easting) Y(m;northing)",
    .origin_header = "origin : Lat.(ddmm.mmm) Long.(dddmm.mmm)",
};

inline constexpr ConverterTexts GEO_TO_PLANE_TEXTS{
    .prompt = "Lat.(ddmm.m*) Long.(dddmm.m*) Lat.(Org/ddmm.m*) Long.(Org/dddmm.m*) ,and <Enter>",
    .header = "X(m:easting) Y(m:northing) <-- Lat.(ddmm.mmmm) Long.(dddmm.mmmm)",
    .origin_header = "origin : Lat.(ddmm.mmmm) Long.(dddmm.mmmm)",
};

// Every converter build links the converter revision of the geodetic routines.
constexpr ConverterBuild converter_revision(std::string_view output_file,
                                            const geodesy::ForwardProjection& projection,
                                            const ConverterTexts& texts) {
    return {output_file,
            projection,
            geodesy::DegMinParse::guarded,
            geodesy::CarryGuard::relative,
            geodesy::InverseTolerance::fixed,
            texts};
}

inline constexpr ConverterBuild PARVIX =
    converter_revision("parvix.txt", geodesy::TM_CONVERTER_WGS84, PLANE_TO_GEO_TEXTS);
inline constexpr ConverterBuild PARVIX_BESSEL =
    converter_revision("parvix.txt", geodesy::TM_CONVERTER_BESSEL, PLANE_TO_GEO_TEXTS);
inline constexpr ConverterBuild TESSOL =
    converter_revision("tessol.txt", geodesy::POLYCONIC_SIX_ARGUMENT, POLYCONIC_PLANE_TO_GEO_TEXTS);
inline constexpr ConverterBuild QUOREL =
    converter_revision("quorel.txt", geodesy::TM_CONVERTER_WGS84, GEO_TO_PLANE_TEXTS);
inline constexpr ConverterBuild QUOREL_BESSEL =
    converter_revision("quorel.txt", geodesy::TM_CONVERTER_BESSEL, GEO_TO_PLANE_TEXTS);
inline constexpr ConverterBuild MIRVANE =
    converter_revision("mirvane.txt", geodesy::POLYCONIC_SIX_ARGUMENT, GEO_TO_PLANE_TEXTS);

}  // namespace converters
