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

inline constexpr ConverterBuild PARVIX{geodesy::PARVIX, "parvix.txt", PLANE_TO_GEO_TEXTS};
inline constexpr ConverterBuild PARVIX_BESSEL{geodesy::PARVIX_BESSEL, "parvix.txt",
                                              PLANE_TO_GEO_TEXTS};
inline constexpr ConverterBuild TESSOL{geodesy::TESSOL, "tessol.txt", POLYCONIC_PLANE_TO_GEO_TEXTS};
inline constexpr ConverterBuild QUOREL{geodesy::QUOREL, "quorel.txt", GEO_TO_PLANE_TEXTS};
inline constexpr ConverterBuild QUOREL_BESSEL{geodesy::QUOREL_BESSEL, "quorel.txt",
                                              GEO_TO_PLANE_TEXTS};
inline constexpr ConverterBuild MIRVANE{geodesy::MIRVANE, "mirvane.txt", GEO_TO_PLANE_TEXTS};

}  // namespace converters
