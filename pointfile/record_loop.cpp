/*
 * Converts records one at a time. Each record read with the input code is made geographic (by the
 * inverse projection for plane input), shifted in datum when an offset is chosen, projected again
 * for plane output and written with the output code. Both projections are built once before the
 * loop; a geographic side gets none. The counts drive a progress line every PROGRESS_STEP written
 * records and the final report, which ends the work file.
 */
#include "pointfile/record_loop.h"

#include <optional>

#include "geodesy/offset_datum.h"
#include "geodesy/plane_to_geo.h"
#include "recordio/console.h"
#include "recordio/show_and_log.h"

namespace pointfile {

namespace {

using recordio::RecordLayout;

constexpr std::int32_t PROGRESS_STEP = 100000;

const RecordLayout& progress_line() {
    static const RecordLayout layout("(' ','READ DATA =',I7,2X,'/  WRITTEN DATA =',I7)");
    return layout;
}

const RecordLayout& count_lines() {
    static const RecordLayout layout(
        "(' ',' READ   DATA NUMBER =',I8,/' ','WRITTEN DATA NUMBER =',I8)");
    return layout;
}

// A code fits the side its origin marked: code 3 fits a geographic side but not a plane one.
bool fits_side(LayoutCode code, bool geographic) {
    return geographic ? is_geographic_code(code) : is_plane_code(code);
}

// A geographic side needs no projection, so it gets nullopt, and the loop projects only when one
// is present.
std::optional<geodesy::OriginProjection> projection_about(const geodesy::RevisionSet& build,
                                                          bool plane_side,
                                                          const geodesy::ProjectionOrigin& origin,
                                                          geodesy::GeodeticSystem code) {
    if (!plane_side) return std::nullopt;
    return geodesy::OriginProjection(build.projection, origin, code);
}

}  // namespace

ConversionCounts convert_records(const ConversionFiles& files, const ConversionSettings& s,
                                 const geodesy::RevisionSet& build) {
    ConversionCounts counts;
    // A code of the other side reads nothing: the loop ends at once, as on an empty file.
    if (!fits_side(s.Ifmt1, s.input_geographic)) return counts;
    // An output code of the wrong side does not stop the loop: records are still read, counted and
    // shifted, only the write is skipped, and written_count stays 0.
    const bool writes = fits_side(s.Ifmt2, s.output_geographic);
    const bool counting = s.SELECT == 1;
    const auto inverse =
        projection_about(build, !s.input_geographic, s.input_origin, s.geodetic_system);
    const auto forward =
        projection_about(build, !s.output_geographic, s.output_origin, s.output_datum);

    const PackedAngleRevisions angles{build.parse, build.carry};
    PointRecord record;
    while (read_point_record(files.input, s.Ifmt1, record, angles)) {
        ++counts.read_count;
        // In counting mode read_count is the record's place from 1: with START 3 and END 5,
        // records 1-2 are skipped, 3-5 converted, and reading record 6 breaks the loop with
        // read_count 6.
        if (counting && counts.read_count < s.START) continue;
        if (counting && counts.read_count > s.END) break;

        // Geographic input already holds latitude and longitude in degrees, and these pass on
        // unchanged.
        double lat = record.first;
        double lon = record.second;
        if (inverse) {
            const geodesy::PlanePoint typed =
                geodesy::to_plane_point({record.first, record.second});
            const auto report = geodesy::plane_to_geo(*inverse, build.inverse_tolerance,
                                                      typed.north, typed.east, lat, lon);
            // The point is still written, with the coordinates the inverse leaves (not numbers),
            // so that the output keeps one record per input record.
            if (!report.converged()) {
                geodesy::write_inverse_report(recordio::console_output(), report);
                geodesy::write_inverse_report(files.work, report);
            }
        }
        // With no offset the output angles equal the input angles; offset_datum writes into
        // separate outputs, so lat and lon stay as they were computed.
        double out_lat = lat;
        double out_lon = lon;
        if (s.offset_setting != geodesy::OFFSET_NONE) {
            geodesy::offset_datum(lat, lon, out_lat, out_lon, s.offset_setting, files.work);
        }
        if (!writes) continue;

        PointRecord out{record.number, out_lat, out_lon, record.z};
        if (forward) {
            geodesy::PlanePoint projected{};
            (*forward)(out_lat, out_lon, projected.north, projected.east);
            // The projection yields north and east; to_xy_point turns them into the x, y order
            // that the record keeps in first and second.
            const geodesy::XYPoint xy = geodesy::to_xy_point(projected);
            out.first = xy.x;
            out.second = xy.y;
        }
        write_point_record(files.output, s.Ifmt2, out, angles);
        ++counts.written_count;
        // A progress line appears after each multiple of PROGRESS_STEP written records; skipped or
        // unwritten records never trigger one.
        if (counts.written_count % PROGRESS_STEP == 0) {
            recordio::show_and_log(files.work, progress_line(),
                                   {recordio::shown_count(counts.read_count),
                                    recordio::shown_count(counts.written_count)});
        }
    }
    return counts;
}

void report_counts(recordio::SequentialFile& work, const ConversionCounts& counts) {
    recordio::show_and_log(
        work, count_lines(),
        {recordio::shown_count(counts.read_count), recordio::shown_count(counts.written_count)});
    // end_file cuts the work file behind the count lines, so text left from a longer earlier log
    // is dropped, and the rewind leaves the file at its start.
    recordio::end_file(work);
    recordio::rewind(work);
}

}  // namespace pointfile
