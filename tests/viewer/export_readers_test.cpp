// An exported file read by readers independent of the recorder: emf2svg-conv (Debian emf2svg)
// for the lines' end points and colours, libUEMF for the header's frame, bounds and reference
// device. The expected values are worked out by hand from the export's rules.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "fake_viewer.h"
#include "platform/drawing.h"
#include "uemf.h"
#include "viewer/export_emf.h"

namespace {

namespace fake = platform::fake;
using viewer_test::FakeViewer;

// A line as a reader draws it: from, to, and the stroke colour as "#RRGGBB".
struct Line {
    int x0, y0, x1, y1;
    std::string colour;
    friend bool operator==(const Line&, const Line&) = default;
};

std::ostream& operator<<(std::ostream& out, const Line& l) {
    return out << "(" << l.x0 << "," << l.y0 << ")-(" << l.x1 << "," << l.y1 << ") " << l.colour;
}

// The lines of emf2svg's SVG: each path is "M x,y L x,y [L x,y ...]" with its stroke colour.
std::vector<Line> svg_lines(const std::string& svg) {
    std::vector<Line> lines;
    static const std::regex path(R"re(<path d="([^"]*)" stroke="(#[0-9A-Fa-f]{6})")re");
    static const std::regex step(R"re(([ML]) (-?[0-9.]+),(-?[0-9.]+))re");
    for (auto p = std::sregex_iterator(svg.begin(), svg.end(), path); p != std::sregex_iterator();
         ++p) {
        const std::string d = (*p)[1];
        const std::string colour = (*p)[2];
        int x = 0;
        int y = 0;
        for (auto s = std::sregex_iterator(d.begin(), d.end(), step); s != std::sregex_iterator();
             ++s) {
            const int nx = static_cast<int>(std::stod((*s)[2]));
            const int ny = static_cast<int>(std::stod((*s)[3]));
            if ((*s)[1] == "L") lines.push_back({x, y, nx, ny, colour});
            x = nx;
            y = ny;
        }
    }
    return lines;
}

std::string read_all(const std::filesystem::path& file) {
    return testsupport::read_file(file);
}

class ExportReaders : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::current_path(viewer.folder.path());
        viewer.state.base_name = "survey";
        for (std::size_t i = 0; i < viewer::PAPER_COLOURS.size(); ++i) {
            viewer.state.paper_pens[i] =
                platform::create_pen(platform::PenStyle::solid, 1, viewer::PAPER_COLOURS[i]);
        }
        viewer.state.white_pen =
            platform::create_pen(platform::PenStyle::solid, 1, platform::WHITE);
        viewer.load(read_all(std::filesystem::path(VIEWER_TEST_DATA_DIR) / "pens_pages.vkm"));
    }
    void TearDown() override { std::filesystem::current_path(folder_before_); }

    std::vector<Line> lines_read_by_emf2svg() {
        const std::string command = std::string(EMF2SVG_CONV) + " -i survey.emf -o survey.svg";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return svg_lines(viewer.folder.read("survey.svg"));
    }

    const std::filesystem::path folder_before_ = std::filesystem::current_path();
    FakeViewer viewer;
};

// The sample's extent is 0 to 100 in x and y (display units), so a point (x, y) lands at
// (x + 10, 110 - y), and the frame is (100 x 25400 + 508000) / 500 = 6096 on both sides.
const std::vector<Line> PAGE_1 = {
    {10, 110, 110, 110, "#FF0000"},  // pen 2, red
    {110, 110, 110, 60, "#FF0000"},  // the page end draws, then ends the page
};
const std::vector<Line> PAGE_2 = {
    {10, 60, 60, 10, "#00FFFF"},   // pen 5, cyan
    {60, 10, 110, 10, "#007F00"},  // pen 12, dark green
};
const std::vector<Line> PAGE_3 = {
    {30, 90, 40, 80, "#1F1F1F"},   // pen 16 takes paper pen 16; from page 2's end point
    {40, 80, 40, 110, "#000000"},  // pen -3 draws as pen 1: black
};

TEST_F(ExportReaders, Emf2svgReadsEveryPagesLinesInPaperColours) {
    viewer.state.use_search_address = false;
    viewer::write_emf(viewer.state, true);
    std::vector<Line> all = PAGE_1;
    all.insert(all.end(), PAGE_2.begin(), PAGE_2.end());
    all.insert(all.end(), PAGE_3.begin(), PAGE_3.end());
    EXPECT_EQ(lines_read_by_emf2svg(), all);
}

TEST_F(ExportReaders, Emf2svgReadsOnlyTheChosenPage) {
    for (const auto& [page, lines] : {std::pair{1, PAGE_1}, {2, PAGE_2}, {3, PAGE_3}}) {
        viewer.state.search_address = page;
        viewer::write_emf(viewer.state, true);
        EXPECT_EQ(lines_read_by_emf2svg(), lines) << "page " << page;
    }
}

TEST_F(ExportReaders, LibuemfReadsTheFrameBoundsAndReferenceDevice) {
    viewer.state.use_search_address = false;
    viewer::write_emf(viewer.state, true);
    const std::string bytes = viewer.folder.read("survey.emf");
    ASSERT_GE(bytes.size(), sizeof(U_EMRHEADER));
    U_EMRHEADER header;
    std::memcpy(&header, bytes.data(), sizeof header);
    EXPECT_EQ(header.emr.iType, static_cast<std::uint32_t>(U_EMR_HEADER));
    EXPECT_EQ(header.dSignature, U_ENHMETA_SIGNATURE);
    EXPECT_EQ(header.nBytes, bytes.size());
    EXPECT_EQ(header.rclFrame.left, 0);
    EXPECT_EQ(header.rclFrame.top, 0);
    EXPECT_EQ(header.rclFrame.right, 6096);
    EXPECT_EQ(header.rclFrame.bottom, 6096);
    // Every line lies within x 10 to 110 and y 10 to 110.
    EXPECT_EQ(header.rclBounds.left, 10);
    EXPECT_EQ(header.rclBounds.top, 10);
    EXPECT_EQ(header.rclBounds.right, 110);
    EXPECT_EQ(header.rclBounds.bottom, 110);
    // The reference device agrees with the frame: 0.508 mm to a pixel, 50 to the inch. So the
    // frame's 60.96 mm are 120 pixels: the drawing's 100 units and the 10-unit margins.
    ASSERT_GT(header.szlDevice.cx, 0);
    ASSERT_GT(header.szlDevice.cy, 0);
    EXPECT_EQ(header.szlMicrometers.cx, header.szlDevice.cx * 508);
    EXPECT_EQ(header.szlMicrometers.cy, header.szlDevice.cy * 508);
    EXPECT_EQ(header.szlMillimeters.cx * 1000, header.szlMicrometers.cx);
    EXPECT_EQ(header.szlMillimeters.cy * 1000, header.szlMicrometers.cy);
    EXPECT_EQ(6096 * 10 * header.szlDevice.cx / header.szlMicrometers.cx, 120);
    // The description: "VORA-KX", an empty title.
    ASSERT_EQ(header.nDescription, 10u);
    std::u16string description(10, u'\0');
    std::memcpy(description.data(), bytes.data() + header.offDescription, 20);
    EXPECT_EQ(description, std::u16string(u"VORA-KX\0\0\0", 10));
}

}  // namespace
