// The paged station listing of tarvek over many stations: page headers every 50 listed stations,
// a blank line after every tenth line of a page, the same station lines on the console.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using testsupport::run_program;
using testsupport::ScratchDir;

// Columns 8-249 of one station at 35 30.5', 139 45.25', h 100 m, g 979780.0 mGal.
const std::string STATION_REST =
    " 3530.5000 13945.2500  100.000A01     0.0     0.0 979780.000 979000.000    1 2 3     0  "
    "0.000  0.000   0.000  0.000  0.000  0.000  0.000  0.000  0.000  0.000  0.000  0.000  "
    "0.000  0.000   0.000   0.000   0.00XXXXXXW1  AR2 AR3 AR4 AR5 W6  W7  ";

// Three free header lines come first. The fourth line holds density, ISLCT, IGRS and LIST, echoed
// back in the listing. The fifth holds ALAS, ALOW, ALAN, ALOE, FLAT and FLON; the station lies
// inside that window. Lines end in CRLF.
const std::string PARAMETERS =
    "header one\r\nheader two\r\nheader three\r\n2.67,0,0,1\r\n"
    "3500.00 13900.00 3600.00 14000.00 3600.00 13950.00\r\n";

// width must be at least text.size(); a longer text would make the count passed to std::string
// wrap around.
std::string right(const std::string& text, std::size_t width) {
    return std::string(width - text.size(), ' ') + text;
}

// Worked out independently for the station above (density 2.67, Bouguer anomaly).
std::string station_line(int number) {
    // The number is right-aligned in columns 2–7, and the whole line is 114 characters.
    return " " + right(std::to_string(number), 6) +
           " 3530.5000 13945.2500 100.000 A01  979780.00  979777.05    0.00   34.67   23.43   "
           "AR2 AR3 AR4 AR5     1 2 3";
}

// Splits on CRLF only. A final CRLF adds no empty last element, a bare LF stays inside its line,
// and empty text gives no lines.
std::vector<std::string> crlf_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The lines that open every listing page.
const std::vector<std::string> PAGE_HEADER = {
    "1",
    "    NO.   LAT.     LONG.      HEIGHT        ABS-G      NOR-G      TC      F-A     B-A     "
    "   AREA",
    std::string(63, ' ') + "(  DENSITY =  2.67   )",
    "",
};

// The station and blank lines of 120 listed stations, with the page header where one belongs.
std::vector<std::string> listed_lines(int stations, bool with_headers) {
    // on_page runs from 1 to 50, so headers come before stations 1, 51 and 101. A " " line follows
    // stations 10, 20, 30 and 40 of a page, but not 50, where a header follows instead. With 120
    // stations the page holding 101–120 ends in a blank line after 120.
    std::vector<std::string> lines;
    for (int n = 1; n <= stations; ++n) {
        const int on_page = (n - 1) % 50 + 1;
        if (on_page == 1 && with_headers) {
            lines.insert(lines.end(), PAGE_HEADER.begin(), PAGE_HEADER.end());
        }
        lines.push_back(station_line(n));
        if (on_page % 10 == 0 && on_page < 50) lines.push_back(" ");
    }
    return lines;
}

TEST(TarvekListing, PageHeadersAndBlankLinesOver120Stations) {
    ScratchDir dir;
    dir.write("input/tarvek.par", PARAMETERS);
    std::string stations;
    // The station number takes columns 1–7 and every other column is identical.
    for (int n = 1; n <= 120; ++n) {
        stations += right(std::to_string(n), 7) + STATION_REST + "\r\n";
    }
    dir.write("origin.dat", stations);
    // The text is fed to the program's console prompts.
    const auto result = run_program("tarvek", dir, "\n0\n\n");
    ASSERT_EQ(result.status, 0);

    // The listing opens by echoing the parameters.
    std::vector<std::string> listing = {
        "  ROU =   2.67",
        "  ISLCT = 0 (0:B  1:F  2:Hob)",
        "  IGRS = 0 (0:N  1:RS)      LIST = 1",
        "  ALAS,ALOW,ALAN,ALOE,FLAT,FLON ",
        "      3500.00    13900.00     3600.00    14000.00     3600.00    13950.00",
        "",
        " ***** Bouguer Anomalies are given. *****",
    };
    const std::vector<std::string> listed = listed_lines(120, true);
    listing.insert(listing.end(), listed.begin(), listed.end());
    // Every station has the same position, so each minimum equals its maximum. The first line
    // holds packed coordinates, the second plane coordinates.
    const std::vector<std::string> report = {
        "      3530.50    13945.25     3530.50    13945.25",
        "     -7181.28   -54544.27    -7181.28   -54544.27",
        " PICKED DATA NUMBER     =      120",
        " QUANTITY OF TOTAL DATA =      120",
    };
    // The report follows a final "1" line.
    listing.push_back("1");
    listing.insert(listing.end(), report.begin(), report.end());
    EXPECT_EQ(crlf_lines(dir.read("tarvek.txt")), listing);

    // The console holds the station and blank lines without the page headers.
    const std::vector<std::string> console = crlf_lines(result.out);
    const std::vector<std::string> console_listed = listed_lines(120, false);
    // The console may print lines before the first station, so the comparison starts where station
    // 1 appears.
    const auto first = std::find(console.begin(), console.end(), station_line(1));
    ASSERT_NE(first, console.end());
    const std::vector<std::string> shown(first, first + static_cast<long>(console_listed.size()));
    EXPECT_EQ(shown, console_listed);
    // The report fills the console up to, but not including, its last line.
    EXPECT_EQ(std::vector<std::string>(first + static_cast<long>(console_listed.size()),
                                       console.end() - 1),
              report);

    // tarvek.dat holds one record per station and no header.
    const std::vector<std::string> records = crlf_lines(dir.read("tarvek.dat"));
    ASSERT_EQ(records.size(), 120u);
    EXPECT_EQ(records[0], "      1   -7181.3  -54544.3    23.428");
    EXPECT_EQ(records[119], "    120   -7181.3  -54544.3    23.428");
}

TEST(TarvekListing, StationLineColumns) {
    const std::string line = station_line(101);
    ASSERT_EQ(line.size(), 114u);
    // first and last are 1-based column numbers, both included.
    const auto columns = [&line](std::size_t first, std::size_t last) {
        return line.substr(first - 1, last - first + 1);
    };
    EXPECT_EQ(columns(2, 7), "   101");
    EXPECT_EQ(columns(8, 17), " 3530.5000");
    EXPECT_EQ(columns(18, 28), " 13945.2500");
    EXPECT_EQ(columns(29, 36), " 100.000");
    EXPECT_EQ(columns(38, 40), "A01");
    EXPECT_EQ(columns(90, 105), "AR2 AR3 AR4 AR5 ");
    EXPECT_EQ(columns(107, 114), "   1 2 3");
    const std::string& titles = PAGE_HEADER[1];
    EXPECT_EQ(titles.substr(4, 3), "NO.");
    EXPECT_EQ(titles.substr(10, 4), "LAT.");
    EXPECT_EQ(titles.substr(19, 5), "LONG.");
    EXPECT_EQ(titles.substr(30, 6), "HEIGHT");
    EXPECT_EQ(titles.substr(44, 5), "ABS-G");
    EXPECT_EQ(titles.substr(55, 5), "NOR-G");
    EXPECT_EQ(titles.substr(66, 2), "TC");
    EXPECT_EQ(titles.substr(74, 3), "F-A");
    EXPECT_EQ(titles.substr(82, 3), "B-A");
    EXPECT_EQ(titles.substr(93, 4), "AREA");
    EXPECT_EQ(PAGE_HEADER[2].substr(63, 13), "(  DENSITY = ");
}

// A missing input folder must fail with status 1 and a single error line, and must create none of
// the three files.
TEST(TarvekFiles, NothingIsCreatedWithoutTheInputFolder) {
    ScratchDir dir;
    const auto result = run_program("tarvek", dir, "\n0\n\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "*ERR* IO-09 No such file or directory: input/tarvek.par\r\n");
    for (const char* name : {"tarvek.txt", "origin.dat", "tarvek.dat"}) {
        EXPECT_FALSE(dir.exists(name)) << name;
    }
}

}  // namespace
