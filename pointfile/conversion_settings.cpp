/*
 * Reads the run's settings in a fixed order: two heading lines, the counting selection and the two
 * origins from the parameter file, then four answers typed on the console. Each menu is shown
 * before its answer, and each value is echoed after it is taken. Every menu and echo goes through
 * show_and_log, so the console and the work file get the same lines. The packed origins decide
 * which input and output menus appear. The datum answer chooses which offset menu appears, and the
 * offset answer can then change the output datum.
 */
#include "pointfile/conversion_settings.h"

#include <array>
#include <span>

#include "geodesy/deg_min.h"
#include "recordio/console.h"
#include "recordio/free_format.h"
#include "recordio/show_and_log.h"

namespace pointfile {

namespace {

using recordio::RecordLayout;

// Echoes and menus, as the console and the work file show them.
const RecordLayout& echo_counting() {
    // The echo takes its values as START, END, SELECT, not in the read order SELECT, START, END,
    // so callers pass them in layout order.
    static const RecordLayout layout(
        "(' ','START NO. =',I7,/' ','END   NO. =',I7,/"
        "' ','SELECT =',I2,'  / 0:ALL / 1:COUNTING/')");
    return layout;
}

const RecordLayout& echo_origins() {
    static const RecordLayout layout("(' ','ORIGIN POINT ;',F10.2,F10.2,5X,F10.2,F10.2)");
    return layout;
}

// The plane menus offer codes 0 to 2 and the geographic menus 3 to 7, the layout codes of
// point_record.h; a typed code of the other side makes convert_records read nothing.
const RecordLayout& menu_plane_input() {
    static const RecordLayout layout(
        "(' ','Input( 0, 1, 2 )=???   ,Format:',/"
        "' ',10X,'0 : I7,2F10.1,F10.3 (no.,x(east),y(north),z)',/"
        "' ',10X,'1 : I7,2f10.1,E10.4 (no.,x(east),y(north),z)',/"
        "' ',10X,'2 : Free format(no.,x(east),y(north),z)',/)");
    return layout;
}

const RecordLayout& menu_geographic_input() {
    static const RecordLayout layout(
        "(' ','Input( 3, 4, 5, 6 or 7 )=???   ,Format:',/"
        "' ',10X,'3 : i7,2f10.5,f10.3 (no.,lat.,long.,z:deg)',/"
        "' ',10X,'4 : i7,2f10.5,e10.4 (no.,lat.,long.,z:deg)',/"
        "' ',10X,'5 : Free format(no.,lat.,long.,z:deg)',/"
        "' ',10X,'6 : I7,F10.4,F11.4,F9.3 (no.,lat.,long.,z:deg_min)',/"
        "' ',10X,'7 : Free format(no.,lat.,long.,z:deg_min)',/)");
    return layout;
}

const RecordLayout& echo_input_code() {
    static const RecordLayout layout("(' ','Ifmt1 =',I2,/)");
    return layout;
}

const RecordLayout& menu_geodetic_system() {
    static const RecordLayout layout(
        "(' ',3X,'**** Input Data/Geodetic System =??? ***',/"
        "' ',6X,' 1 : WGS84',/"
        "' ',6X,' 2 : Tokyo',/"
        "' ',3X,'****************************')");
    return layout;
}

const RecordLayout& echo_geodetic_system() {
    static const RecordLayout layout("(' ',3X,' Geodetic System :',I2,/)");
    return layout;
}

const RecordLayout& menu_plane_output() {
    static const RecordLayout layout(
        "(' ','Output( 0, 1, 2 )=???   ,Format:',/"
        "' ',10X,'0 : I7,2F10.1,F10.3 (no.,x(east),y(north),z)',/"
        "' ',10X,'1 : I7,2f10.1,E10.4 (no.,x(east),y(north),z)',/"
        "' ',10X,'2 : Free format (no.,x(east),y(north),z)',/)");
    return layout;
}

const RecordLayout& menu_geographic_output() {
    static const RecordLayout layout(
        "(' ','Output( 3, 4, 5, 6 or 7 )=???   ,Format:',/"
        "' ',10X,'3 : I7,2f10.5,f10.3 (no.,lat.,long.,z:deg)',/"
        "' ',10X,'4 : I7,2f10.5,e10.4 (no.,lat.,long.,z:deg)',/"
        "' ',10X,'5 : Free format(no.,lat.,long.,z:deg)',/"
        "' ',10X,'6 : I7,F10.4,F11.4,F10.3 (no.,lat.,long.,z:deg_min)',/"
        "' ',10X,'7 : Free format(no.,lat.,long.,z:deg_min)',/)");
    return layout;
}

const RecordLayout& echo_output_code() {
    static const RecordLayout layout("(' ','Ifmt2 =',I2,/)");
    return layout;
}

// Shown when the input data are on the Tokyo datum.
const RecordLayout& menu_offset_from_tokyo() {
    static const RecordLayout layout(
        "(' ',3X,/'***** Offset setup (Japan) *****',/"
        "' ',3X,' 0 : no offset (Tokyo)',/"
        "' ',3X,' 1 : Tokyo ---> WGS84',/"
        "' ',3X,' 2 : WGS84 ---> Tokyo (invalid)',/"
        "' ',3X,'***********************')");
    return layout;
}

// Shown when the input data are on WGS84.
const RecordLayout& menu_offset_from_wgs84() {
    static const RecordLayout layout(
        "(' ',3X,/'***** Offset setup (Japan) *****',/"
        "' ',3X,' 0 : no offset (WGS84)',/"
        "' ',3X,' 1 : Tokyo ---> WGS84 (invalid)',/"
        "' ',3X,' 2 : WGS84 ---> Tokyo',/"
        "' ',3X,'***********************')");
    return layout;
}

const RecordLayout& echo_offset_setting() {
    static const RecordLayout layout("(' ',3X,' Offset setting :',I2,/)");
    return layout;
}

// The parameter file's two heading lines carry free text that nothing uses.
void skip_heading_line(recordio::SequentialFile& parameters) {
    // The four characters land in a scratch buffer that is dropped; only the move past the line
    // matters.
    static const RecordLayout heading("(A4)");
    std::array<char, 4> text{};
    recordio::read_layout(parameters, heading, {std::span<char>(text)});
}

std::int32_t read_answer(std::int32_t start) {
    // The answer starts at `start`, so a line left empty or ended by a slash keeps that value;
    // every caller passes 0, matching the zero start of ConversionSettings.
    std::int32_t answer = start;
    recordio::read_free_format(recordio::console_input(), {answer});
    return answer;
}

// 90 degrees 00 minutes and 180 degrees 00 minutes or more, as packed in the parameter file, mark
// a side as latitude and longitude rather than plane coordinates.
bool marks_geographic(double packed_lat, double packed_lon) {
    // Both values must reach their mark: 9000.0 with 18000.0 is geographic, while 3540.0 with
    // 13945.0 (35°40', 139°45') is a plane origin, and so is 9000.0 with 0.0.
    return packed_lat >= 9000.0 && packed_lon >= 18000.0;
}

}  // namespace

ConversionFiles open_conversion_files() {
    // Files open in the order ConversionFiles lists them, with paths relative to the working
    // directory.
    auto& parameters = recordio::open_file("input/trazen.par");
    auto& work = recordio::open_file("trazen.wrk");
    auto& input = recordio::open_file("trazen1.dat");
    auto& output = recordio::open_file("trazen2.dat");
    return {parameters, work, input, output};
}

ConversionSettings set_up_conversion(const ConversionFiles& files,
                                     const geodesy::RevisionSet& build) {
    ConversionSettings s;
    // The two heading lines come first in the parameter file, and both must be passed before the
    // free-format reads below reach the selection line.
    skip_heading_line(files.parameters);
    skip_heading_line(files.parameters);
    // One free-format record gives SELECT, START and END; unset places stay 0, so unless SELECT is
    // 1 every record is converted and START and END go unused.
    recordio::read_free_format(files.parameters, {s.SELECT, s.START, s.END});
    recordio::show_and_log(files.work, echo_counting(), {s.START, s.END, s.SELECT});

    // The origins stay packed as degrees and minutes here, because the geographic test needs the
    // packed values; only after it are they unpacked.
    double in_lat = 0.0, in_lon = 0.0, out_lat = 0.0, out_lon = 0.0;
    recordio::read_free_format(files.parameters, {in_lat, in_lon, out_lat, out_lon});
    recordio::show_and_log(files.work, echo_origins(), {in_lat, in_lon, out_lat, out_lon});
    s.input_geographic = marks_geographic(in_lat, in_lon);
    s.output_geographic = marks_geographic(out_lat, out_lon);
    // Both sides are unpacked with the build's parse rule, even a geographic side; convert_records
    // uses an origin only for a plane side.
    const auto parse = build.parse;
    s.input_origin = {geodesy::degmin_to_deg(in_lat, parse), geodesy::degmin_to_deg(in_lon, parse)};
    s.output_origin = {geodesy::degmin_to_deg(out_lat, parse),
                       geodesy::degmin_to_deg(out_lon, parse)};

    // The side of the input origin chooses the menu: codes 0-2 for plane, 3-7 for geographic.
    recordio::show_and_log(files.work,
                           s.input_geographic ? menu_geographic_input() : menu_plane_input());
    // Each answer is read after its menu is on the console and echoed at once, so the work file
    // holds each menu followed by the code taken.
    s.Ifmt1 = read_answer(0);
    recordio::show_and_log(files.work, echo_input_code(), {s.Ifmt1});

    // The datum question is asked whatever the sides are; its answer is also the datum code of the
    // inverse projection in convert_records and picks the offset menu below.
    recordio::show_and_log(files.work, menu_geodetic_system());
    s.geodetic_system = read_answer(0);
    recordio::show_and_log(files.work, echo_geodetic_system(), {s.geodetic_system});

    recordio::show_and_log(files.work,
                           s.output_geographic ? menu_geographic_output() : menu_plane_output());
    s.Ifmt2 = read_answer(0);
    recordio::show_and_log(files.work, echo_output_code(), {s.Ifmt2});

    // The output datum starts as the input datum and changes only when an offset is chosen, so
    // with offset 0 both projections use the same datum code.
    s.output_datum = s.geodetic_system;
    // Any other datum answer shows no offset menu, yet the offset answer is still read.
    if (s.geodetic_system == geodesy::GEODETIC_SYSTEM_TOKYO) {
        recordio::show_and_log(files.work, menu_offset_from_tokyo());
    } else if (s.geodetic_system == geodesy::GEODETIC_SYSTEM_WGS84) {
        recordio::show_and_log(files.work, menu_offset_from_wgs84());
    }
    s.offset_setting = read_answer(0);
    recordio::show_and_log(files.work, echo_offset_setting(), {s.offset_setting});
    // Example: Tokyo input (2) with offset 1 sets output_datum to WGS84 (1), so the forward
    // projection works on WGS84; WGS84 input with offset 2 sets Tokyo.
    if (s.offset_setting == geodesy::OFFSET_TOKYO_TO_WGS84) {
        s.output_datum = geodesy::GEODETIC_SYSTEM_WGS84;
    } else if (s.offset_setting == geodesy::OFFSET_WGS84_TO_TOKYO) {
        s.output_datum = geodesy::GEODETIC_SYSTEM_TOKYO;
    }
    return s;
}

}  // namespace pointfile
