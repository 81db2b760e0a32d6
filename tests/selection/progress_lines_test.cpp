// Progress lines of selmora on generated point files of 300000 records.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using testsupport::run_program;
using testsupport::ScratchDir;

constexpr int record_count = 300000;

std::string right(const std::string& text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// Record i: number i, x 100000 + i % 50000, y 200000 - i % 70000, z i % 7; whole numbers, so
// their fixed-point texts need no rounding.
long x_of(int i) {
    return 100000 + i % 50000;
}
long y_of(int i) {
    return 200000 - i % 70000;
}
int z_of(int i) {
    return i % 7;
}

std::string record_line(int i) {
    return right(std::to_string(i), 7) + right(std::to_string(x_of(i)) + ".0", 10) +
           right(std::to_string(y_of(i)) + ".0", 10) + right(std::to_string(z_of(i)) + ".000", 10);
}

std::string input_file() {
    std::string text;
    text.reserve(39u * record_count);
    for (int i = 1; i <= record_count; ++i) text += record_line(i) + "\r\n";
    return text;
}

std::string parameters(int ISKIP, int ZNULL) {
    return "HEAD\r\n1.0 1.0 " + std::to_string(ZNULL) + "\r\n0 0 0 " + std::to_string(ISKIP) +
           "\r\nAREA\r\n0 0.0 0.0 0.0 0.0\r\n";
}

std::string progress_lines(int IRead, int ISelect) {
    return "   IRead =" + right(std::to_string(IRead), 8) + "     " +
           " ISelect =" + right(std::to_string(ISelect), 8) + "\r\n" + "      " +
           record_line(IRead) + "\r\n\r\n";
}

// The console output between the answer echo and the totals.
std::string loop_output(const std::string& out) {
    const std::string after = "2f10.5,f10.3)\r\n\r\n";
    const auto from = out.find(after);
    const auto to = out.find("   TOTAL   DATA");
    if (from == std::string::npos || to == std::string::npos || to < from) return "(no loop)";
    return out.substr(from + after.size(), to - from - after.size());
}

struct ProgressCase {
    const char* name;
    int ISKIP;
    int ZNULL;  // a z value of the input (0..6) drops every seventh record
    const char* Ifmt;
    std::vector<std::pair<int, int>> expected;  // IRead, ISelect of each progress pair
    int selected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgressLines : public testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressLines, FollowSelectedRecordsAtMultiplesOf100000) {
    const ProgressCase& c = GetParam();
    ScratchDir dir;
    dir.write("input/selmora.par", parameters(c.ISKIP, c.ZNULL));
    dir.write("selmora1.dat", input_file());
    const auto result = run_program("selmora", dir, std::string(c.Ifmt) + "\n");
    ASSERT_EQ(result.status, 0);
    std::string expected;
    for (const auto& [read, selected] : c.expected) expected += progress_lines(read, selected);
    EXPECT_EQ(loop_output(result.out), expected);
    const std::string totals =
        "   TOTAL   DATA =   300000\r\n  SELECTED DATA =" + right(std::to_string(c.selected), 9) +
        "\r\n";
    EXPECT_NE(result.out.find(totals), std::string::npos) << totals;
    const std::size_t written = std::string(c.Ifmt) == "0" ? 39u * c.selected : 0u;
    EXPECT_EQ(dir.read("selmora2.dat").size(), written);
}

// Records 100000, 200000 and 300000 have z 5, 3 and 1 (i % 7); ZNULL -1 drops none, ZNULL 5
// drops every seventh record, record 100000 among them.
INSTANTIATE_TEST_SUITE_P(
    Selmora, ProgressLines,
    testing::Values(ProgressCase{"every_record",
                                 1,
                                 -1,
                                 "0",
                                 {{100000, 100000}, {200000, 200000}, {300000, 300000}},
                                 300000},
                    ProgressCase{"skip_3_only_at_300000", 3, -1, "0", {{300000, 100000}}, 100000},
                    ProgressCase{"dropped_record_shows_nothing",
                                 1,
                                 5,
                                 "0",
                                 {{200000, 171429}, {300000, 257143}},
                                 257143},
                    ProgressCase{"format_3_still_counts",
                                 1,
                                 -1,
                                 "3",
                                 {{100000, 100000}, {200000, 200000}, {300000, 300000}},
                                 300000}),
    [](const testing::TestParamInfo<ProgressCase>& info) { return info.param.name; });

}  // namespace
