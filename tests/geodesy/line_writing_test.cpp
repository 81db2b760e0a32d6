// The lines the geodetic routines write, read back from a run of the line driver in a scratch
// working directory.
#include <gtest/gtest.h>

#include <string>

#include "program_run.h"

namespace {

using testsupport::run_program;
using testsupport::ScratchDir;

TEST(OffsetDatum, WritesOneWorkFileLinePerCall) {
    const ScratchDir dir;
    const auto result = run_program("geodesy_line_driver", dir,
                                    "shift 35.6 139.7 1\n"
                                    "shift 35.6 139.7 2\n"
                                    "shift 0 0 1\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    // Four F15.5 fields and the mode in I5: 65 columns and CR LF.
    EXPECT_EQ(dir.read("geodesy.wrk"),
              "       35.60000      139.70000       35.60324      139.69679    1\r\n"
              "       35.60000      139.70000       35.59676      139.70321    2\r\n"
              "        0.00000        0.00000        0.00616        0.00456    1\r\n");
}

TEST(WriteInverseReport, WritesABlankSevenExponentFieldsAndTheCount) {
    const ScratchDir dir;
    const auto result =
        run_program("geodesy_line_driver", dir,
                    "report -9999294.5 -5501476.25 -35.5623 81.0273 705.894 1476.42 60 1000\n"
                    "report 1e8 2e8 nan inf 0 0.001 0.001 4\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              "    -0.99993E+07   -0.55015E+07   -0.35562E+02    0.81027E+02    0.70589E+03"
              "    0.14764E+04    0.60000E+021000\r\n"
              "     0.10000E+09    0.20000E+09            nan            inf    0.00000E+00"
              "    0.10000E-02    0.10000E-02   4\r\n");
}

TEST(WriteInverseReport, ReportsAPointThatDoesNotSettle) {
    const ScratchDir dir;
    const auto result = run_program("geodesy_line_driver", dir,
                                    "inverse 20000 10000 36 139.8333333333333\n"
                                    "inverse -1e7 -5.5e6 36 139.8333333333333\n");
    EXPECT_EQ(result.status, 0);
    // Only the second point is reported: a blank, seven fields of 15 columns, the count 1000.
    ASSERT_EQ(result.out.size(), 1u + 7 * 15 + 4 + 2) << result.out;
    EXPECT_EQ(result.out.substr(0, 1), " ");
    EXPECT_EQ(result.out.substr(91, 15), "    0.60000E+02");
    EXPECT_EQ(result.out.substr(106), "1000\r\n");
}

}  // namespace
