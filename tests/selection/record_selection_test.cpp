/*
 * Tests each record selection step alone, each from a table of cases checked in a loop: the skip
 * step on an ordinal, its place against the ITOP..IEND window, the IAREA mode and the area bounds.
 * The last tests run the steps together through judge_record, starting from a baseline that keeps
 * everything and changing one or two parameters.
 */
#include "selection/record_selection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace selection {
namespace {

constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();
// 2^31 is one past the largest int32, so ordinals built from it need more than 32 bits.
constexpr Ordinal two_to_31 = Ordinal{1} << 31;

struct SkipCase {
    Ordinal ordinal;
    std::int32_t ISKIP;
    bool passes;
};

TEST(SkipStep, KeepsWholeMultiplesOfTheStepMagnitude) {
    // An ordinal passes when it is a whole multiple of the step's magnitude, so 6 passes with 3
    // and -3 and 7 with neither; int_min has magnitude 2^31, which int_max = 2^31 - 1 is not a
    // multiple of and 2^31 is.
    const SkipCase cases[] = {
        {1, 1, true},
        {7, 1, true},
        {6, 3, true},
        {7, 3, false},
        {6, -3, true},
        {7, -3, false},
        {5, -1, true},
        {int_max, int_min, false},
        {two_to_31, int_min, true},  // ordinals beyond 32 bits still divide exactly
        {two_to_31 + 2, 2, true},
        {3 * Ordinal{1000000000}, 1000000000, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(passes_skip_step(c.ordinal, c.ISKIP), c.passes) << c.ordinal << " % " << c.ISKIP;
    }
}

// Small steps, the shortcut of 1 and -1 among them, against the remainder of every ordinal.
TEST(SkipStep, SmallStepsAgreeWithTheRemainder) {
    for (std::int32_t step = -6; step <= 6; ++step) {
        // Step 0 is left out, as no remainder is defined for it.
        if (step == 0) continue;
        for (Ordinal ordinal = 1; ordinal <= 5000; ++ordinal) {
            ASSERT_EQ(passes_skip_step(ordinal, step), ordinal % step == 0)
                << ordinal << " " << step;
        }
    }
}

struct WindowCase {
    Ordinal ordinal;
    std::int32_t ITOP;
    std::int32_t IEND;
    CountWindow place;
};

TEST(CountWindow, PlacesOrdinalsAgainstTopAndEnd) {
    // Inside means ITOP <= ordinal <= IEND with both ends included, below ITOP is before and above
    // IEND is beyond; 2^31 + 5 lies past the largest possible IEND.
    const WindowCase cases[] = {
        {10, 11, 20, CountWindow::before},
        {11, 11, 20, CountWindow::inside},
        {20, 11, 20, CountWindow::inside},
        {21, 11, 20, CountWindow::beyond},
        // ITOP above IEND: nothing is inside; ordinals from ITOP on are beyond
        {5, 8, 3, CountWindow::before},
        {9, 8, 3, CountWindow::beyond},
        {two_to_31 + 5, 1, int_max, CountWindow::beyond},
        {1, int_min, int_max, CountWindow::inside},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(place_in_count_window(c.ordinal, c.ITOP, c.IEND), c.place)
            << c.ordinal << " in " << c.ITOP << ".." << c.IEND;
    }
}

TEST(AreaMode, ZeroTakesAllTwoRemovesInsideOthersPick) {
    // IAREA 0 keeps every record, 2 keeps only records outside the area, and each other value
    // tried (1, 5, -1) keeps only records inside it.
    const struct {
        std::int32_t IAREA;
        bool inside;
        bool passes;
    } cases[] = {
        {0, true, true},  {0, false, true},   {2, true, false}, {2, false, true},
        {1, true, true},  {1, false, false},  {5, true, true},  {5, false, false},
        {-1, true, true}, {-1, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(passes_area(c.IAREA, c.inside), c.passes) << c.IAREA << " " << c.inside;
    }
}

TEST(InsideArea, EdgesIncludedAndBoundsTakenInSinglePrecision) {
    SelectionParameters p;
    p.XST = 0.1f;
    p.XEN = 10.0f;
    p.YST = -5.0f;
    p.YEN = 5.0f;
    // Points exactly on XEN and YEN count as inside; 5.000001 lies above YEN 5.
    EXPECT_TRUE(inside_area(p, 10.0, 5.0));
    EXPECT_TRUE(inside_area(p, double{0.1f}, -5.0));
    // 0.1f lies just above one tenth, so the double 0.1 is outside
    EXPECT_FALSE(inside_area(p, 0.1, 0.0));
    EXPECT_FALSE(inside_area(p, 1.0, 5.000001));
}

SelectionParameters copy_all() {
    // Unit factors, a ZNULL that no test z equals and skip step 1, which every ordinal passes.
    SelectionParameters p;
    p.FACXY = 1.0f;
    p.FACZ = 1.0f;
    p.ZNULL = -999.0f;
    p.ISKIP = 1;
    return p;
}

TEST(JudgeRecord, VoidValueIsTestedOnZAsRead) {
    SelectionParameters p = copy_all();
    p.FACZ = 2.0f;
    p.ZNULL = 10.0f;
    pointfile::PointRecord scaled;
    // z 10 equals ZNULL and is dropped although FACZ would make it 20; z 5 is kept and scaled to
    // 10, equal to ZNULL, because only the unscaled z is compared.
    EXPECT_EQ(judge_record(p, 1, {1, 0.0, 0.0, 10.0f}, scaled), Verdict::drop);
    EXPECT_EQ(judge_record(p, 2, {2, 0.0, 0.0, 5.0f}, scaled), Verdict::keep);
    EXPECT_EQ(scaled.z, 10.0f);
}

TEST(JudgeRecord, ScalesWithTheSingleFactorWidenedExactly) {
    SelectionParameters p = copy_all();
    p.FACXY = 0.001f;
    p.FACZ = 0.1f;
    pointfile::PointRecord scaled;
    ASSERT_EQ(judge_record(p, 1, {42, 1000000.0, -2000000.0, 3.0f}, scaled), Verdict::keep);
    EXPECT_EQ(scaled.number, 42);
    // 0.001f is 0.001000000047497451305389404296875
    EXPECT_EQ(scaled.first, 1000.000047497451305389404296875);
    EXPECT_EQ(scaled.second, -2000.00009499490261077880859375);
    EXPECT_EQ(scaled.z, 0.1f * 3.0f);
}

TEST(JudgeRecord, AreaLooksAtScaledCoordinates) {
    SelectionParameters p = copy_all();
    p.FACXY = 2.0f;
    p.IAREA = 1;
    p.XEN = 100.0f;
    p.YEN = 100.0f;
    pointfile::PointRecord scaled;
    // FACXY 2 turns (50, 50) into (100, 100), on the area's edge, so it is kept; 50.1 becomes
    // 100.2, past XEN, so it is dropped.
    EXPECT_EQ(judge_record(p, 1, {1, 50.0, 50.0, 0.0f}, scaled), Verdict::keep);
    EXPECT_EQ(judge_record(p, 2, {2, 50.1, 10.0, 0.0f}, scaled), Verdict::drop);
}

TEST(JudgeRecord, CountWindowIsLookedAtOnlyWhenIcountIsSet) {
    SelectionParameters p = copy_all();
    p.ITOP = 11;
    p.IEND = 20;
    pointfile::PointRecord scaled;
    // Without Icount, ordinal 21 is past IEND 20 and still kept; with Icount 7, ordinal 10 before
    // the window is dropped and 21 after it ends the selection.
    EXPECT_EQ(judge_record(p, 21, {}, scaled), Verdict::keep);
    p.Icount = 7;
    EXPECT_EQ(judge_record(p, 10, {}, scaled), Verdict::drop);
    EXPECT_EQ(judge_record(p, 21, {}, scaled), Verdict::end_of_selection);
    // the skip step comes first: an ordinal it drops never ends the loop
    p.ISKIP = 2;
    EXPECT_EQ(judge_record(p, 21, {}, scaled), Verdict::drop);
}

}  // namespace
}  // namespace selection
