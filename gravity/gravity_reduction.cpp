/*
 * Runs the whole gravity reduction. It opens the parameter, listing, station and result files,
 * reads and echoes the parameters, and asks for the output quantity. It then streams each station
 * record through the window filter, the ground-height filter and the correction step. Each picked
 * station becomes one point record: projected to easting and northing from the run's origin unless
 * that origin asks for geographic output, with an optional listing line. ReductionTotals gathers
 * counts and extremes over the loop for the closing report. The origin in decimal degrees must be
 * set before reduce_stations, since both geographic_output and the projection read it.
 */
#include "gravity/gravity_reduction.h"

#include <cstdint>
#include <optional>

#include "geodesy/deg_min.h"
#include "geodesy/revision_set.h"
#include "gravity/gravity_corrections.h"
#include "gravity/gravity_listing.h"
#include "gravity/gravity_parameters.h"
#include "gravity/gravity_station.h"
#include "gravity/station_extremes.h"
#include "gravity/station_window.h"
#include "pointfile/point_record.h"
#include "recordio/console.h"
#include "recordio/end_run.h"
#include "recordio/sequential_file.h"

namespace gravity {

namespace {

using recordio::SequentialFile;

// These are the layout codes passed to write_point_record, chosen per record by whether a
// projection was built.
constexpr pointfile::LayoutCode PROJECTED_RECORD = 0;   // (I7,2F10.1,F10.3)
constexpr pointfile::LayoutCode GEOGRAPHIC_RECORD = 3;  // (I7,2F10.5,F10.3)

struct ReductionFiles {
    SequentialFile& listing;
    SequentialFile& stations;
    SequentialFile& results;
};

// total counts every record read; picked counts only those that pass both filters and are not
// dropped by the correction step.
struct ReductionTotals {
    std::int64_t total = 0;
    std::int64_t picked = 0;
    Extremes packed;
    Extremes projected;
};

void reduce_stations(const ReductionFiles& files, const GravityParameters& p,
                     const geodesy::RevisionSet& revisions, ReductionTotals& totals) {
    // Built once for the run's origin, in projected mode only; every call gives the bits of a
    // call with the origin.
    std::optional<geodesy::OriginProjection> project;
    // The projection is built only when the origin does not ask for geographic output, and an
    // empty optional later selects the geographic record layout.
    if (!geographic_output(p))
        project.emplace(revisions.projection,
                        geodesy::ProjectionOrigin{p.origin_lat, p.origin_lon});
    ListingPage page;
    GravityStation station;
    while (read_station(files.stations, station)) {
        ++totals.total;
        // The window test uses the packed latitude and longitude before any conversion, matching
        // the packed window bounds.
        if (!inside_window(station.LAT, station.LON, p)) continue;
        if (!within_ground_limits(station.ground_height, p.Ifmt1)) continue;
        const double lat = geodesy::degmin_to_deg(station.LAT, revisions.parse);
        const double lon = geodesy::degmin_to_deg(station.LON, revisions.parse);
        const StationCorrections c = reduce_station(station.h, station.ground_height, station.g,
                                                    lat, station.T, p.ROU, p.IGRS, p.Ifmt1);
        // A dropped station still counts in total but adds nothing to picked, the extremes, the
        // result file or the listing.
        if (c.dropped) continue;
        ++totals.picked;
        // The packed extremes are taken from the packed values, for example 3530.5, not from
        // decimal degrees.
        update_extremes(totals.packed, station.LAT, station.LON);
        // The record starts with decimal latitude and longitude. In projected mode those two
        // places are overwritten with easting and northing.
        pointfile::PointRecord record{station.number, lat, lon, c.value};
        if (project) {
            double north = 0.0;
            double east = 0.0;
            (*project)(lat, lon, north, east);
            // The easting is passed first, so the projected extremes' first pair is east and the
            // second is north.
            update_extremes(totals.projected, east, north);
            record.first = east;
            record.second = north;
        }
        pointfile::write_point_record(files.results, project ? PROJECTED_RECORD : GEOGRAPHIC_RECORD,
                                      record);
        // Only a LIST of exactly 1 lists stations; the page counter lives for this one loop.
        if (p.LIST == 1) list_station(files.listing, page, station, c, p.ROU);
    }
}

}  // namespace

void gravity_reduction_main(const geodesy::RevisionSet& revisions) {
    SequentialFile& parameter_file = recordio::open_file("input/tarvek.par");
    const ReductionFiles files{recordio::open_file("tarvek.txt"), recordio::open_file("origin.dat"),
                               recordio::open_file("tarvek.dat")};
    // The prompt comes after the four files are opened and before the parameters are read.
    recordio::pause_prompt("*** Processing is started. *** // press <Enter>");

    GravityParameters p;
    read_gravity_parameters(parameter_file, p);
    echo_gravity_parameters(files.listing, p);
    ask_output_quantity(files.listing, p);
    // The origin can be converted only after read_gravity_parameters has filled FLAT and FLON.
    p.origin_lat = geodesy::degmin_to_deg(p.FLAT, revisions.parse);
    p.origin_lon = geodesy::degmin_to_deg(p.FLON, revisions.parse);

    // Both files are rewound so that reading and writing start at their first record.
    recordio::rewind(files.stations);
    recordio::rewind(files.results);
    ReductionTotals totals;
    reduce_stations(files, p, revisions, totals);

    // The result file is ended before it is rewound, so the records written in the loop form the
    // whole file.
    recordio::end_file(files.results);
    recordio::rewind(files.results);
    recordio::rewind(files.stations);
    write_report(files.listing, totals.packed, totals.projected, totals.picked, totals.total);
    recordio::pause_prompt("*** Finish *** // < ENTER >, later < close \"Window\" >");
    recordio::end_run();
}

}  // namespace gravity
