/*
 * Tests parsing of a NUL-separated filter list into description and pattern pairs, appending a
 * default extension to file names, and the shared custom-colour table. Parsing stops at the first
 * empty text. The extension is added only to a name whose last path component has no dot and which
 * is neither empty nor ends in a slash. custom_colours returns the same table on each call.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/common_dialogs.h"

namespace {

using namespace platform;

TEST(FilterList, PairsUpToTheEmptyText) {
    const char raw[] = "VORA-KX ﾒﾀﾌｧｲﾙ(*.vkm)\0*.vkm\0All Files (*.*)\0*.*\0";  // + the final NUL
    // sizeof raw counts the literal's own terminating NUL, so together with the written "\0" the
    // string ends in the empty text that closes the list.
    std::string filter(raw, sizeof raw);
    // Pads to 256 bytes, and the expected size of 2 shows that anything after the empty text is
    // ignored.
    filter += std::string(256 - filter.size(), ' ');  // a blank-padded buffer
    const auto filters = parse_filter_list(filter);
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].description, "VORA-KX ﾒﾀﾌｧｲﾙ(*.vkm)");
    EXPECT_EQ(filters[0].pattern, "*.vkm");
    EXPECT_EQ(filters[1].description, "All Files (*.*)");
    EXPECT_EQ(filters[1].pattern, "*.*");
}

TEST(FilterList, EdgeCases) {
    EXPECT_TRUE(parse_filter_list("").empty());
    EXPECT_TRUE(parse_filter_list(std::string("\0\0", 2)).empty());
    // A description without its pattern is dropped; an unterminated pattern still counts.
    EXPECT_TRUE(parse_filter_list(std::string("Text\0", 5)).empty());
    // Ten bytes with no trailing NUL, so the pattern runs to the end of the string and is still
    // kept.
    const auto last = parse_filter_list(std::string("Text\0*.txt", 10));
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].pattern, "*.txt");
}

TEST(DefaultExtension, AppendedOnlyWithoutExtension) {
    const struct {
        const char* name;
        const char* extension;
        const char* result;
    } cases[] = {
        {"plot", "vkm", "plot.vkm"},
        {"plot.vkm", "vkm", "plot.vkm"},
        {"plot.txt", "vkm", "plot.txt"},
        {"data.d/plot", "vkm", "data.d/plot.vkm"},
        {"/tmp/a.b/plot", "vkm", "/tmp/a.b/plot.vkm"},
        {"plot", "", "plot"},
        {"", "vkm", ""},
        {"dir/", "vkm", "dir/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(apply_default_extension(c.name, c.extension), c.result) << c.name;
    }
}

TEST(CustomColours, OneTableForTheRun) {
    CustomColours& colours = custom_colours();
    // The table is shared for the whole run, so the entry is saved here and put back at the end,
    // leaving other tests unaffected.
    const Rgb saved = colours[15];
    colours[15] = Rgb{1, 2, 3};
    EXPECT_EQ(custom_colours()[15], (Rgb{1, 2, 3}));
    EXPECT_EQ(&custom_colours(), &colours);
    colours[15] = saved;
}

}  // namespace
