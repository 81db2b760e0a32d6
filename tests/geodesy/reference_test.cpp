// The forward projections and the datum shift against values from an independent geodetic
// library, held as CSV files beside the repository.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "geodesy/forward_projection.h"
#include "geodesy/offset_datum.h"

namespace geodesy {
namespace {

// Holds the header row and each data row as raw strings. column() finds a field's index by header
// name; if the name is absent it records a non-fatal failure and returns 0, so the test goes on
// reading the first column rather than stopping.
struct CsvTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    std::size_t column(std::string_view name) const {
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (header[i] == name) return i;
        }
        ADD_FAILURE() << "no column " << name;
        return 0;
    }
};

// Splits on every comma, with no quoting, so "a,,b" gives "a", "", "b" and a trailing comma gives
// an empty last field. When find returns npos, substr(start, npos - start) takes the rest of the
// line, and the loop ends after pushing it.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return fields;
}

// REFERENCE_DIR comes from the build. The first non-empty line becomes the header, and each later
// row must have the header's width. A trailing CR is stripped so CRLF files split the same as LF
// files. A missing file leaves an empty table and fails both the open check and the row check.
CsvTable read_reference(const std::string& name) {
    CsvTable table;
    std::ifstream in(std::string(REFERENCE_DIR) + "/" + name);
    EXPECT_TRUE(in.is_open()) << "reference file missing: " << REFERENCE_DIR << "/" << name;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (table.header.empty()) {
            table.header = split(line);
        } else {
            table.rows.push_back(split(line));
            EXPECT_EQ(table.rows.back().size(), table.header.size()) << line;
        }
    }
    EXPECT_FALSE(table.rows.empty()) << name;
    return table;
}

// from_chars must consume the whole field, so an empty field or trailing spaces fail the
// expectation. In that case the returned value is still 0. The parse does not depend on the
// locale.
double number(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
    return value;
}

// A tolerance of 0.1 mm in metres, about twice the half-tenth allowed for the hand-tabled known
// points.
constexpr double TENTH_MM = 0.0001;

struct Revision {
    const char* name;
    ForwardProjection projection;
    GeodeticSystem code;
};

// Every row is run through every revision listed for its ellipsoid, so one reference value checks
// several revisions at once. An unknown ellipsoid name makes ASSERT_TRUE return from this function
// and skip the remaining rows.
void check_projection(const std::string& file, const std::vector<Revision>& wgs84,
                      const std::vector<Revision>& bessel) {
    const CsvTable table = read_reference(file);
    const std::size_t ellipsoid = table.column("ellipsoid");
    const std::size_t lat0 = table.column("lat0");
    const std::size_t lon0 = table.column("lon0");
    const std::size_t lat = table.column("lat");
    const std::size_t lon = table.column("lon");
    const std::size_t northing = table.column("northing");
    const std::size_t easting = table.column("easting");
    for (const auto& row : table.rows) {
        ASSERT_TRUE(row[ellipsoid] == "WGS84" || row[ellipsoid] == "Bessel1841") << row[ellipsoid];
        for (const Revision& r : row[ellipsoid] == "WGS84" ? wgs84 : bessel) {
            double north = 0, east = 0;
            // Argument order is point latitude and longitude, the two outputs, then the origin,
            // then the code carried by the revision.
            project(r.projection, number(row[lat]), number(row[lon]), north, east,
                    number(row[lat0]), number(row[lon0]), r.code);
            const std::string where = std::string(r.name) + " row " + row[lat0] + "," + row[lon0] +
                                      "," + row[lat] + "," + row[lon];
            EXPECT_NEAR(north, number(row[northing]), TENTH_MM) << where;
            EXPECT_NEAR(east, number(row[easting]), TENTH_MM) << where;
        }
    }
}

// The point-file revision reaches the Bessel rows through code 2. The Bessel converter is listed
// there with code 1, so its ellipsoid does not come from the code.
TEST(Reference, TransverseMercator) {
    check_projection(
        "transverse_mercator.csv",
        {{"point-file code 1", TM_POINT_FILE, 1},
         {"gravity", TM_GRAVITY, 1},
         {"converter WGS84", TM_CONVERTER_WGS84, 1}},
        {{"point-file code 2", TM_POINT_FILE, 2}, {"converter Bessel", TM_CONVERTER_BESSEL, 1}});
}

// Only the point-file revision is listed for Bessel rows, through code 2.
TEST(Reference, Polyconic) {
    check_projection("polyconic.csv",
                     {{"point-file code 1", POLYCONIC_POINT_FILE, 1},
                      {"six-argument", POLYCONIC_SIX_ARGUMENT, 1}},
                     {{"point-file code 2", POLYCONIC_POINT_FILE, 2}});
}

// The reference inverts exactly; the shift's iteration agrees to about 1e-10 degree.
TEST(Reference, DatumShift) {
    // Each row gives a mode, an input point and the expected shifted point, in degrees.
    const CsvTable table = read_reference("datum_shift.csv");
    const std::size_t mode = table.column("mode");
    const std::size_t lat = table.column("lat");
    const std::size_t lon = table.column("lon");
    const std::size_t shifted_lat = table.column("shifted_lat");
    const std::size_t shifted_lon = table.column("shifted_lon");
    for (const auto& row : table.rows) {
        double out_lat = 0, out_lon = 0;
        // The mode is parsed as a double and converted to OffsetSetting, so the file must hold
        // whole numbers there.
        shift_datum(number(row[lat]), number(row[lon]), out_lat, out_lon,
                    static_cast<OffsetSetting>(number(row[mode])));
        const std::string where = row[mode] + "," + row[lat] + "," + row[lon];
        // 2e-10 degree allows twice the agreement of the shift's iteration.
        EXPECT_NEAR(out_lat, number(row[shifted_lat]), 2e-10) << where;
        EXPECT_NEAR(out_lon, number(row[shifted_lon]), 2e-10) << where;
    }
}

}  // namespace
}  // namespace geodesy
