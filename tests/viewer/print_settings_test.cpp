/*
 * Tests the print settings dialog against a fake platform that logs every dialog call as a text
 * line. Each test loads a five-page metafile and scripts the dialog's answer: a button result plus
 * clicks and typed texts. It then calls print_settings and compares the logged calls and the
 * resulting ViewerState. texts and DEFAULT_CHOICES build the expected writes made before
 * run_dialog, and show keeps only the reads from run_dialog on. The last test checks
 * integer_fields and read_integer_field, which format and parse the numeric fields.
 */
#include "viewer/print_settings.h"

#include <gtest/gtest.h>

#include "fake_viewer.h"
#include "viewer/integer_field.h"

namespace {

namespace fake = platform::fake;
using platform::DIALOG_CLOSED;
using viewer_test::click;
using viewer_test::FakeViewer;
using viewer_test::join;
using viewer_test::Lines;
using viewer_test::type;

// Button results as the fake's run_dialog returns them; CANCEL equals the cancel control id
// labelled last in texts.
constexpr int OK = 1;
constexpr int CANCEL = 1053;

// Extent x -10 to 3200 and y 0 to 250 (display units), five pages.
constexpr std::string_view FIVE_PAGES =
    "-100 0 1 3\n32000 2500 1 2\n0 0 1 -3\n0 0 1 -3\n0 0 1 -3\n0 0 1 -3\n0 0 1 -3\n";

// Builds the expected opening of the log: open_dialog, then one set_control_text per label in the
// exact order print_settings writes them, since tests compare whole logs. The metafile facts come
// in already formatted, e.g. x_range "     -10    3200" as integer_fields({-10, 3200}, 8) gives
// it.
Lines texts(std::string_view base_name, std::string_view x_range, std::string_view y_range,
            std::string_view pages, std::string_view shown) {
    // The text is wrapped in double quotes unescaped, matching how the fake logs it.
    const auto set = [](int id, std::string_view text) {
        return "set_control_text 108 " + std::to_string(id) + " \"" + std::string(text) + "\"";
    };
    return {
        "open_dialog 108",
        set(1012, "印刷対象"),
        set(1010, "全ﾍﾟｰｼﾞ印刷"),
        set(1011, "表示中のﾍﾟｰｼﾞのみ"),
        set(1015, "色の扱い"),
        set(1013, "カラー印刷"),
        set(1014, "モノクロ印刷"),
        set(1047, "モノクロ時の設定"),
        set(1045, "全て実線"),
        set(1046, "ﾍﾟﾝ番号を線種に"),
        set(1048, "ﾍﾟﾝ番号を太さに"),
        set(1025, "印刷方向"),
        set(1023, "縦"),
        set(1024, "横"),
        set(1020, "スケール（％）"),
        set(1030, "オフセット（100倍）"),
        set(1051, "線の太さ"),
        set(1052, "ﾄﾞｯﾄ"),
        set(1044, "最大・最小枠の印刷"),
        set(1031, "VORA-KX ﾒﾀﾌｧｲﾙ 情報"),
        set(1032, "ﾌｧｲﾙ名"),
        set(1033, base_name),
        set(1034, "座標範囲                      最小    最大"),
        set(1037, x_range),
        set(1038, y_range),
        set(1039, "総ﾍﾟｰｼﾞ数"),
        set(1040, pages),
        set(1041, "表示中のﾍﾟｰｼﾞ"),
        set(1042, shown),
        set(1053, "ｷｬﾝｾﾙ"),
    };
}

// The choices of the defaults: the shown page only, colour, portrait, all solid, width 1, scales
// and offsets 100, Y=X on, no frame.
const Lines DEFAULT_CHOICES = {
    "set_control_state 108 1011 on",        "set_control_state 108 1013 on",
    "set_control_state 108 1023 on",        "set_control_state 108 1045 on",
    "set_control_text 108 1049 \" 1\"",     "set_control_text 108 1016 \"   100\"",
    "set_control_state 108 1021 on",        "set_control_text 108 1018 \"   100\"",
    "set_control_text 108 1026 \"   100\"", "set_control_text 108 1028 \"   100\"",
};

class PrintSettings : public ::testing::Test {
  protected:
    // Every test except the first starts from this state; with search_address 2 the first test
    // expects the shown page field "      2".
    void SetUp() override {
        viewer.load(FIVE_PAGES);
        viewer.state.base_name = "survey";
        viewer.state.search_address = 2;
    }

    // Shows the dialog with this answer; returns the log from run_dialog on.
    Lines show(fake::DialogAnswer answer) {
        // Clearing first means the log holds only this showing; the scripted answer is consumed by
        // the next run_dialog.
        fake::clear_log();
        fake::script(std::move(answer));
        viewer::print_settings(viewer.state);
        const Lines& log = fake::log();
        // If run_dialog never appears, find returns end and the result is empty.
        const auto run = std::find(log.begin(), log.end(), "run_dialog 108");
        return Lines(run, log.end());
    }

    // The text that the last showing put into a control before it ran.
    static std::string shown_text(int id) {
        const std::string prefix = "set_control_text 108 " + std::to_string(id) + " ";
        std::string found;
        for (const std::string& line : fake::log()) {
            // rfind with position 0 tests only for the prefix at the start of the line.
            if (line.rfind(prefix, 0) == 0) found = line.substr(prefix.size());
        }
        return found;
    }

    FakeViewer viewer;
};

// Calls init_viewer first, then repeats the fixture's load and names, so the whole log is checked
// from that starting state.
TEST_F(PrintSettings, DefaultsShownWithTheMetafileFactsAndTakenBackOnOk) {
    viewer::init_viewer(viewer.state);
    viewer.load(FIVE_PAGES);
    viewer.state.base_name = "survey";
    viewer.state.search_address = 2;
    fake::script(fake::DialogAnswer{OK, {}});
    viewer::print_settings(viewer.state);
    // Among the reads, 1018 is absent: with Y=X on the Y scale is not read and takes the X scale.
    // 1049 is read because colour is on.
    EXPECT_EQ(fake::log(),
              join({texts("survey", "     -10    3200", "       0     250", "      5", "      2"),
                    DEFAULT_CHOICES,
                    {
                        "run_dialog 108",
                        "  -> 1",
                        "control_state 108 1010 -> off",
                        "control_state 108 1013 -> on",
                        "control_state 108 1023 -> on",
                        "control_state 108 1045 -> on",
                        "control_text 108 1049 -> \" 1\"",
                        "control_state 108 1043 -> off",
                        "control_state 108 1021 -> on",
                        "control_text 108 1016 -> \"   100\"",
                        "control_text 108 1026 -> \"   100\"",
                        "control_text 108 1028 -> \"   100\"",
                        "close_dialog 108",
                    }}));
    const viewer::ViewerState& s = viewer.state;
    EXPECT_FALSE(s.print_all_pages);
    EXPECT_TRUE(s.print_colour);
    EXPECT_TRUE(s.portrait);
    EXPECT_EQ(s.mono_mode, 1);
    EXPECT_EQ(s.line_width, 1);
    EXPECT_FALSE(s.print_frame);
    EXPECT_TRUE(s.y_equals_x);
    EXPECT_EQ(s.x_scale_pct, 100.0f);
    EXPECT_EQ(s.y_scale_pct, 100.0f);
    EXPECT_EQ(s.x_offset, 100);
    EXPECT_EQ(s.y_offset, 100);
}

// Each showing is cancelled, so the state set here stays the same for every mode. Scales are shown
// truncated, so 150.9 gives "   150" and -80.7 gives "   -80", each in width 6. The offset 1234567
// needs 7 places and shows as six asterisks.
TEST_F(PrintSettings, OtherSettingsShowInTheirControls) {
    viewer.state.print_all_pages = true;
    viewer.state.print_colour = false;
    viewer.state.portrait = false;
    viewer.state.print_frame = true;
    viewer.state.y_equals_x = false;
    viewer.state.x_scale_pct = 150.9f;  // truncated toward zero
    viewer.state.y_scale_pct = -80.7f;
    viewer.state.x_offset = -50;
    viewer.state.y_offset = 1234567;  // too wide for (I6)
    viewer.state.line_width = 12;
    viewer.state.base_name = "a b  ";  // shown without its trailing blanks
    // Pairs of mono_mode and the radio expected on: 2 gives 1046, while both 3 and 7 give 1048.
    for (const auto& [mode, radio] : {std::pair{2, 1046}, std::pair{3, 1048}, std::pair{7, 1048}}) {
        SCOPED_TRACE(mode);
        viewer.state.mono_mode = mode;
        show(fake::DialogAnswer{CANCEL, {}});
        const Lines& log = fake::log();
        const auto at = std::find(log.begin(), log.end(), "set_control_text 108 1053 \"ｷｬﾝｾﾙ\"");
        ASSERT_NE(at, log.end());
        // The eleven lines after the cancel label are the choice writes and then run_dialog; 1018
        // appears because Y=X is off.
        EXPECT_EQ(Lines(at + 1, at + 12),
                  (Lines{
                      "set_control_state 108 1010 on",
                      "set_control_state 108 1014 on",
                      "set_control_state 108 1024 on",
                      "set_control_state 108 1043 on",
                      "set_control_state 108 " + std::to_string(radio) + " on",
                      "set_control_text 108 1049 \"12\"",
                      "set_control_text 108 1016 \"   150\"",
                      "set_control_text 108 1018 \"   -80\"",
                      "set_control_text 108 1026 \"   -50\"",
                      "set_control_text 108 1028 \"******\"",
                      "run_dialog 108",
                  }));
        EXPECT_EQ(shown_text(1033), "\"a b\"");
    }
}

// Typed 150 reads back as 150, but the next showing writes it in width 2 as "**". Reading "**"
// yields no value, so OK keeps 150 rather than losing it.
TEST_F(PrintSettings, WidthTooWideShowsAsterisksAndConfirmingKeepsIt) {
    show(fake::DialogAnswer{OK, {type(1049, "150")}});
    EXPECT_EQ(viewer.state.line_width, 150);
    const Lines read = show(fake::DialogAnswer{OK, {}});
    EXPECT_EQ(shown_text(1049), "\"**\"");
    EXPECT_NE(std::find(read.begin(), read.end(), "control_text 108 1049 -> \"**\""), read.end());
    EXPECT_EQ(viewer.state.line_width, 150);
}

// Clicking 1014 turns colour off in the answer, so the width field is not read and the typed 5 is
// dropped.
TEST_F(PrintSettings, MonochromeKeepsTheWidthUnread) {
    const Lines read = show(fake::DialogAnswer{OK, {click(1014), click(1046), type(1049, "5")}});
    EXPECT_FALSE(viewer.state.print_colour);
    EXPECT_EQ(viewer.state.mono_mode, 2);
    EXPECT_EQ(viewer.state.line_width, 1);
    for (const std::string& line : read) {
        EXPECT_EQ(line.find("control_text 108 1049"), std::string::npos);
    }
    // Back to colour, the field is read again.
    show(fake::DialogAnswer{OK, {click(1013), type(1049, "3")}});
    EXPECT_TRUE(viewer.state.print_colour);
    EXPECT_EQ(viewer.state.mono_mode, 2);
    EXPECT_EQ(viewer.state.line_width, 3);
}

// With Y=X on, the typed Y of 80 is ignored and Y copies X (150). After clicking 1021 off, Y is
// read on its own.
TEST_F(PrintSettings, YFollowsXOnlyWithYEqualsX) {
    show(fake::DialogAnswer{OK, {type(1016, "150"), type(1018, "80")}});
    EXPECT_EQ(viewer.state.x_scale_pct, 150.0f);
    EXPECT_EQ(viewer.state.y_scale_pct, 150.0f);
    const Lines read = show(fake::DialogAnswer{OK, {click(1021, false), type(1018, "80")}});
    EXPECT_FALSE(viewer.state.y_equals_x);
    EXPECT_EQ(viewer.state.x_scale_pct, 150.0f);
    EXPECT_EQ(viewer.state.y_scale_pct, 80.0f);
    EXPECT_NE(std::find(read.begin(), read.end(), "control_text 108 1018 -> \"80\""), read.end());
    // Y=X off shows the Y scale of its own.
    show(fake::DialogAnswer{CANCEL, {}});
    EXPECT_EQ(shown_text(1018), "\"    80\"");
}

// "  -7 9" gives -7: leading blanks are skipped and the blank after -7 ends the value.
TEST_F(PrintSettings, ANegativeOffsetTypedWithItsSign) {
    show(fake::DialogAnswer{OK, {type(1026, "-50"), type(1028, "  -7 9")}});
    EXPECT_EQ(viewer.state.x_offset, -50);
    EXPECT_EQ(viewer.state.y_offset, -7);
}

// An empty text, a decimal, letters and a value beyond int32 each read no value, so those settings
// stay as they were.
TEST_F(PrintSettings, UnreadableFieldsKeepTheirSettings) {
    viewer.state.x_scale_pct = 70.0f;
    viewer.state.y_scale_pct = 90.0f;
    show(fake::DialogAnswer{
        OK, {type(1049, ""), type(1016, "1.5"), type(1026, "abc"), type(1028, "99999999999")}});
    EXPECT_EQ(viewer.state.line_width, 1);
    EXPECT_EQ(viewer.state.x_scale_pct, 70.0f);
    EXPECT_EQ(viewer.state.y_scale_pct, 70.0f);  // Y=X: equal to the kept X scale
    EXPECT_EQ(viewer.state.x_offset, 100);
    EXPECT_EQ(viewer.state.y_offset, 100);
}

// For both Cancel and the close result, the log ends with the result and close_dialog, with no
// control read after it. Every setting therefore equals the fixture's starting state despite the
// edits.
TEST_F(PrintSettings, CancelOrCloseAfterEditsChangesNothing) {
    for (const int button : {CANCEL, DIALOG_CLOSED}) {
        SCOPED_TRACE(button);
        const Lines read = show(
            fake::DialogAnswer{button,
                               {click(1010), click(1014), click(1048), click(1024), click(1043),
                                click(1021, false), type(1049, "4"), type(1016, "50"),
                                type(1018, "60"), type(1026, "-5"), type(1028, "7")}});
        EXPECT_EQ(Lines(read.end() - 2, read.end()),
                  (Lines{"  -> " + std::to_string(button), "close_dialog 108"}));
        const viewer::ViewerState& s = viewer.state;
        EXPECT_FALSE(s.print_all_pages);
        EXPECT_TRUE(s.print_colour);
        EXPECT_EQ(s.mono_mode, 1);
        EXPECT_TRUE(s.portrait);
        EXPECT_FALSE(s.print_frame);
        EXPECT_TRUE(s.y_equals_x);
        EXPECT_EQ(s.line_width, 1);
        EXPECT_EQ(s.x_scale_pct, 100.0f);
        EXPECT_EQ(s.y_scale_pct, 100.0f);
        EXPECT_EQ(s.x_offset, 100);
        EXPECT_EQ(s.y_offset, 100);
    }
}

TEST_F(PrintSettings, EveryChoiceTakenOnOk) {
    // Clicking 1048 sets mono_mode 3, matching the radio that modes 3 and 7 show.
    show(fake::DialogAnswer{OK, {click(1010), click(1014), click(1048), click(1024), click(1043)}});
    const viewer::ViewerState& s = viewer.state;
    EXPECT_TRUE(s.print_all_pages);
    EXPECT_FALSE(s.print_colour);
    EXPECT_EQ(s.mono_mode, 3);
    EXPECT_FALSE(s.portrait);
    EXPECT_TRUE(s.print_frame);
}

// integer_fields right-aligns each value in the given width and fills the field with asterisks
// when the value does not fit: 150 in width 2 gives "**", while -1 fits exactly.
TEST(IntegerField, FixedFieldsAndTheFirstFreeFormatInteger) {
    EXPECT_EQ(viewer::integer_fields({-10, 3200}, 8), "     -10    3200");
    EXPECT_EQ(viewer::integer_fields({5}, 7), "      5");
    EXPECT_EQ(viewer::integer_fields({150}, 2), "**");
    EXPECT_EQ(viewer::integer_fields({-1}, 2), "-1");
    // The minimum int32 is written as -2147483647 - 1 because 2147483648 alone does not fit in
    // int. It needs 11 places, so width 10 gives asterisks.
    EXPECT_EQ(viewer::integer_fields({-2147483647 - 1}, 12), " -2147483648");
    EXPECT_EQ(viewer::integer_fields({-2147483647 - 1}, 11), "-2147483648");
    EXPECT_EQ(viewer::integer_fields({-2147483647 - 1}, 10), "**********");

    // Fields read with 77 before: what reads no value keeps it.
    struct Case {
        std::string_view text;
        std::int32_t value;
    };
    // The first integer is taken, and a blank or a comma ends it. An "r*v" form yields v ("3*8"
    // gives 8). A missing value, a zero count, "/" or a leading comma keep 77, as do decimals,
    // exponents, trailing letters and values outside int32.
    const Case cases[] = {
        {"   100", 100}, {"-50", -50},       {"+7", 7},           {"\t12 34", 12},
        {"12,34", 12},   {"3*8", 8},         {"+2*-4", -4},       {"2147483647", 2147483647},
        {"", 77},        {"    ", 77},       {"**", 77},          {",5", 77},
        {"/", 77},       {"2*", 77},         {"2* 5", 77},        {"0*4", 77},
        {"1.5", 77},     {"1e3", 77},        {"abc", 77},         {"-", 77},
        {"T", 77},       {"2147483648", 77}, {"-2147483649", 77}, {"12x", 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        // 77 stands in for the current setting, passed as the value to keep when nothing is read.
        EXPECT_EQ(viewer::read_integer_field(c.text, 77), c.value);
    }
}

}  // namespace
