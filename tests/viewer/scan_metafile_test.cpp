/*
 * Tests scan_metafile, which reads the metafile opened in a ViewerState and, on success, leaves
 * the page count and the x and y extent in that state, or returns false on a read error. A table
 * of cases pairs file content with the expected outcome, and each case is written to a file,
 * opened in a fresh state and scanned. Two further tests cover a file whose reading itself fails
 * and a second scan of a file that is already open, which must start again from the first record.
 */
#include "viewer/scan_metafile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

// One table row: content is the whole file, and when read_ok is false the five expected numbers
// are not checked, so they are left at zero.
struct ScanCase {
    const char* name;
    std::string content;
    bool read_ok;
    std::int32_t page_count, x_min, x_max, y_min, y_max;
};

// Builds a first record plus a second one ending in the given code; for example, with_code("10 20
// 1 3\n", "500 -500 1", 100) gives "10 20 1 3\n500 -500 1 100\n".
std::string with_code(const char* first, const char* x_y_pen, int code) {
    return std::string(first) + x_y_pen + " " + std::to_string(code) + "\n";
}

std::vector<ScanCase> scan_cases() {
    // Expected extents are in display units, the record values divided by 10 and truncated toward
    // zero: for "-15 15 1 3" and "9 9 1 2", x gives -1 and 0 and y gives 0 and 1, hence -1, 0, 0,
    // 1. An empty file, or 999 alone, still counts one page with a zero extent.
    std::vector<ScanCase> cases = {
        {"empty file", "", true, 1, 0, 0, 0, 0},
        {"999 only", "0 0 0 999\n", true, 1, 0, 0, 0, 0},
        {"page end just before 999 adds no page", "0 0 1 3\n100 100 1 2\n0 0 1 -1\n0 0 0 999\n",
         true, 1, 0, 10, 0, 10},
        {"page end, code 500, end of file: second page empty",
         "0 0 1 3\n100 100 1 -2\n50 50 1 500\n", true, 2, 0, 10, 0, 10},
        {"page end last before end of file", "0 0 1 3\n10 10 1 -2\n20 20 1 3\n30 30 1 -3\n", true,
         2, 0, 3, 0, 3},
        {"records after 999 are not read", "10 10 1 3\n0 0 0 999\n500 500 1 2\nabc\n", true, 1, 1,
         1, 1, 1},
        {"display units truncate toward zero", "-15 15 1 3\n9 9 1 2\n", true, 1, -1, 0, 0, 1},
        {"x all 100000 or more keeps x_min at 9999", "100000 0 1 3\n200000 10 1 2\n", true, 1, 9999,
         20000, 0, 1},
        {"x all -99990 or less: whole extent 0", "-99990 50 1 3\n-200000 60 1 2\n", true, 1, 0, 0,
         0, 0},
        {"record over two lines", "10 20\n1 2\n", true, 1, 1, 1, 2, 2},
        {"fifth value ignored", "10 20 1 2 99\n", true, 1, 1, 1, 2, 2},
        {"real truncated before display units", "19.7, 20, 1, 2\n", true, 1, 1, 1, 2, 2},
        {"abc is a read error", "10 20 1 3\nabc 0 0 2\n", false, 0, 0, 0, 0, 0},
        {"value beyond 32 bits is a read error", "3e9 0 0 2\n", false, 0, 0, 0, 0, 0},
        {"1E20 is a read error", "0 1E20 0 2\n", false, 0, 0, 0, 0, 0},
        {"partial last record not used", "10 20 1 3\n500 500\n", true, 1, 1, 1, 2, 2},
    };
    // The expected extent is that of the first record alone (10 / 10 = 1 and 20 / 10 = 2), so with
    // these codes the point 500, -500 must not count.
    for (int code : {100, 998, 1000, 5000}) {
        cases.push_back({"ignored code leaves the extent",
                         with_code("10 20 1 3\n", "500 -500 1", code), true, 1, 1, 1, 2, 2});
    }
    // Here the point 500, -500 widens the extent to x_max 50 and y_min -50, including for the
    // negative code -14.
    for (int code : {0, 1, 4, 99, -14}) {
        cases.push_back({"code below 100 widens the extent",
                         with_code("10 20 1 3\n", "500 -500 1", code), true, 1, 1, 50, -50, 2});
    }
    return cases;
}

TEST(ScanMetafile, ExtentAndPages) {
    const testsupport::ScratchDir folder;
    // Every case writes the same file name, so each case's content replaces the previous one
    // before it is opened.
    for (const ScanCase& c : scan_cases()) {
        SCOPED_TRACE(c.name + (": " + c.content));
        viewer::ViewerState state;
        ASSERT_TRUE(state.metafile.open(folder.write("scan.vkm", c.content)));
        // The fields are compared only after a successful scan; after a read error their values
        // are not part of the test.
        ASSERT_EQ(scan_metafile(state), c.read_ok);
        if (!c.read_ok) continue;
        EXPECT_EQ(state.page_count, c.page_count);
        EXPECT_EQ(state.x_min, c.x_min);
        EXPECT_EQ(state.x_max, c.x_max);
        EXPECT_EQ(state.y_min, c.y_min);
        EXPECT_EQ(state.y_max, c.y_max);
    }
}

TEST(ScanMetafile, FileThatCannotBeReadIsAReadError) {
    viewer::ViewerState state;
    // A regular file whose reading fails: the process's own memory read from address 0, which
    // no process maps, fails with EIO. (A folder no longer opens as metafile at all.)
    ASSERT_TRUE(state.metafile.open("/proc/self/mem"));
    EXPECT_FALSE(scan_metafile(state));
}

// Scanning twice must give the result of one pass over "0 0 1 3" and "100 100 1 -2": one page and
// x_max 100 / 10 = 10, not extra pages or an empty result from a scan that continues where the
// first one stopped.
TEST(ScanMetafile, ScanAgainReadsFromTheFirstRecord) {
    const testsupport::ScratchDir folder;
    viewer::ViewerState state;
    ASSERT_TRUE(state.metafile.open(folder.write("twice.vkm", "0 0 1 3\n100 100 1 -2\n")));
    ASSERT_TRUE(scan_metafile(state));
    ASSERT_TRUE(scan_metafile(state));
    EXPECT_EQ(state.page_count, 1);
    EXPECT_EQ(state.x_max, 10);
}

}  // namespace
