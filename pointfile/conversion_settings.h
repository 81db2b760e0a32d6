// The set-up of the point-file conversion: the parameter file, the echoes and the four menus,
// each shown on the console and copied to the work file.
#pragma once

#include <cstdint>

#include "geodesy/coordinates.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/offset_datum.h"
#include "geodesy/revision_set.h"
#include "pointfile/point_record.h"
#include "recordio/record_layout.h"
#include "recordio/sequential_file.h"

namespace pointfile {

// The four files of a run, opened in this order before anything else.
struct ConversionFiles {
    recordio::SequentialFile& parameters;  // "input/trazen.par"
    recordio::SequentialFile& work;        // "trazen.wrk"
    recordio::SequentialFile& input;       // "trazen1.dat"
    recordio::SequentialFile& output;      // "trazen2.dat"
};

ConversionFiles open_conversion_files();

// Values that a typed line or the parameter file leaves unset (a slash, an empty place) start
// at zero.
struct ConversionSettings {
    std::int32_t SELECT = 0;  // 1: counting mode, records START..END by place; otherwise all
    std::int32_t START = 0;
    std::int32_t END = 0;
    geodesy::ProjectionOrigin input_origin{0.0, 0.0};
    geodesy::ProjectionOrigin output_origin{0.0, 0.0};
    bool input_geographic = false;
    bool output_geographic = false;
    LayoutCode Ifmt1 = 0;
    geodesy::GeodeticSystem geodetic_system = 0;  // datum of the input data: 1 WGS84, 2 Tokyo
    LayoutCode Ifmt2 = 0;
    geodesy::OffsetSetting offset_setting = 0;  // 0 none, 1 Tokyo ---> WGS84, 2 WGS84 ---> Tokyo
    geodesy::GeodeticSystem output_datum = 0;   // datum code of the output projection
};

// Reads the parameter file, asks the four menu questions and echoes everything. The work file
// must be at its start.
ConversionSettings set_up_conversion(const ConversionFiles& files,
                                     const geodesy::RevisionSet& build);

}  // namespace pointfile
