/*
 * Tests viewer::Metafile's line reading on files written to a scratch folder. The tests cover
 * which bytes end a line, how a lone CR and byte 26 are treated, how overlong lines are cut, and
 * that rewind replays the same lines. They also cover reading thousands of CR LF lines and which
 * kinds of path open: a regular file or a symlink to one does, while a FIFO, a folder and
 * /dev/null do not.
 */
#include "viewer/metafile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

// Collects lines until next_line returns false, copying each view into a string; an unopened file
// gives an empty result.
std::vector<std::string> all_lines(viewer::Metafile& file) {
    std::vector<std::string> lines;
    std::string_view line;
    while (file.next_line(line)) lines.emplace_back(line);
    return lines;
}

struct LineCase {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
};

// Worked cases for the cut: the 1030-character line keeps its first 1024, and the 200000-character
// one also gives 1024 and then "next". So the rest of a long line is skipped up to its line end,
// not returned as further lines, while a 26 inside that skipped part still ends the data.
TEST(Metafile, LineRules) {
    const std::string long_line(1030, 'a');
    const std::string huge_line(200000, 'b');
    const std::vector<LineCase> cases = {
        {"LF and CR LF", "1 2\r\n3 4\n", {"1 2", "3 4"}},
        {"other CR is data", "abc\r\r\nabc\rdef\n", {"abc\r", "abc\rdef"}},
        {"last line without line end", "1 2\n3 4", {"1 2", "3 4"}},
        {"empty file", "", {}},
        {"empty lines stay lines", "\n\n5\n", {"", "", "5"}},
        {"26 at line start ends the data", "1\n\x1a\n2\n", {"1"}},
        {"26 inside a line ends it and the data", "1 2\x1a 3\n4\n", {"1 2"}},
        {"long line keeps 1024 characters",
         long_line + "\nnext\n",
         {std::string(1024, 'a'), "next"}},
        {"line longer than the buffer", huge_line + "\nnext\n", {std::string(1024, 'b'), "next"}},
        {"26 in the dropped part of a long line",
         huge_line + "\x1a\nnext\n",
         {std::string(1024, 'b')}},
    };
    const testsupport::ScratchDir folder;
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        viewer::Metafile file;
        // Every case writes the same file name again, and a new Metafile opens it fresh.
        ASSERT_TRUE(file.open(folder.write("lines.vkm", c.content)));
        EXPECT_EQ(all_lines(file), c.lines);
        // After rewind the same lines must come back, including in the cases where byte 26 stopped
        // the data early.
        file.rewind();
        EXPECT_EQ(all_lines(file), c.lines) << "after rewind";
    }
}

TEST(Metafile, ManyLinesAcrossBufferRefills) {
    std::string content;
    // Each line gets a distinct leading number, so the checks at indexes 0, 12345 and 19999 show
    // that no line was lost, split or shifted and that the CR LF endings were removed.
    for (int i = 0; i < 20000; ++i) content += std::to_string(i) + " 0 1 2\r\n";
    const testsupport::ScratchDir folder;
    viewer::Metafile file;
    ASSERT_TRUE(file.open(folder.write("many.vkm", content)));
    const std::vector<std::string> lines = all_lines(file);
    ASSERT_EQ(lines.size(), 20000u);
    EXPECT_EQ(lines[0], "0 0 1 2");
    EXPECT_EQ(lines[12345], "12345 0 1 2");
    EXPECT_EQ(lines[19999], "19999 0 1 2");
}

TEST(Metafile, MissingFileDoesNotOpen) {
    const testsupport::ScratchDir folder;
    viewer::Metafile file;
    // A missing file must leave the Metafile closed, and next_line must return false on it.
    EXPECT_FALSE(file.open((folder.path() / "absent.vkm").string()));
    EXPECT_FALSE(file.is_open());
    std::string_view line;
    EXPECT_FALSE(file.next_line(line));
}

TEST(Metafile, OnlyARegularFileOpens) {
    const testsupport::ScratchDir folder;
    const std::string fifo = (folder.path() / "pipe.vkm").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string regular = folder.write("plot.vkm", "0 0 1 3\n");
    const std::string sub_folder = (folder.path() / "folder.vkm").string();
    ASSERT_EQ(::mkdir(sub_folder.c_str(), 0700), 0);
    std::filesystem::create_symlink(regular, folder.path() / "link.vkm");
    // A FIFO, a folder and /dev/null all refuse to open; the symlink opens because its target is a
    // regular file.
    const struct {
        std::string path;
        bool opens;
    } cases[] = {
        // A FIFO without a writer: the open neither waits nor succeeds.
        {fifo, false},
        {sub_folder, false},
        {"/dev/null", false},
        {regular, true},
        {(folder.path() / "link.vkm").string(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        viewer::Metafile file;
        EXPECT_EQ(file.open(c.path), c.opens);
        EXPECT_EQ(file.is_open(), c.opens);
    }
    // Reading through the link gives the single line of the file it points to.
    viewer::Metafile file;
    ASSERT_TRUE(file.open((folder.path() / "link.vkm").string()));
    EXPECT_EQ(all_lines(file), std::vector<std::string>{"0 0 1 3"});
}

}  // namespace
