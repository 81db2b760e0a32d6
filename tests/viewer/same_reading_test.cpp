// The viewer reads its plot records by the rules by which the console programs read their answers
// and parameter lines. Both take their lines by the same rules (LF, CR LF, a lone CR as data,
// character 26, over-long lines cut), and a value that a console program reads as a real number
// the viewer reads as that number truncated toward zero, or as a read error where the truncated
// value passes 32 bits. The texts are random, and both readers run on every one.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "program_run.h"
#include "recordio/free_format.h"
#include "recordio/number_text.h"
#include "recordio/sequential_file.h"
#include "viewer/metafile.h"
#include "viewer/plot_record.h"

namespace {

std::string random_text(std::mt19937& random, const std::vector<std::string>& pieces, int count) {
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::string text;
    for (int i = 0; i < count; ++i) text += pieces[pick(random)];
    return text;
}

TEST(SameReading, ViewerAndConsoleProgramsTakeTheSameLines) {
    const std::vector<std::string> pieces = {"1 2 3 4",
                                             "abc",
                                             " ",
                                             "\t",
                                             ",",
                                             "\n",
                                             "\n",
                                             "\r\n",
                                             "\r\n",
                                             "\r",
                                             "\r\r\n",
                                             "\x1a",
                                             "x",
                                             "/",
                                             "\n\n",
                                             std::string(300, 'w'),
                                             std::string(1030, 'v')};
    const testsupport::ScratchDir folder;
    std::mt19937 random(15);
    for (int round = 0; round < 30; ++round) {
        const std::string text = random_text(random, pieces, round < 10 ? 12 : 60);
        SCOPED_TRACE(round);
        const std::string path = folder.write("lines" + std::to_string(round) + ".vkm", text);
        viewer::Metafile metafile;
        ASSERT_TRUE(metafile.open(path));
        recordio::SequentialFile& file = recordio::open_file(path);
        for (int line_number = 1;; ++line_number) {
            std::string_view viewer_line;
            std::string_view console_line;
            const bool viewer_has = metafile.next_line(viewer_line);
            const bool console_has = recordio::read_line(file, console_line);
            ASSERT_EQ(viewer_has, console_has) << "line " << line_number;
            if (!viewer_has) break;
            ASSERT_EQ(viewer_line, console_line) << "line " << line_number;
        }
    }
}

TEST(SameReading, ViewerTruncatesWhatConsoleProgramsReadAsReals) {
    const std::vector<std::string> pieces = {"0",
                                             "1",
                                             "7",
                                             "12",
                                             "999",
                                             "2147483647",
                                             "2147483648",
                                             "00",
                                             "-",
                                             "+",
                                             ".",
                                             "e",
                                             "E",
                                             "D",
                                             "q",
                                             "5",
                                             "3",
                                             "1e3",
                                             "*",
                                             "x",
                                             "T",
                                             "'",
                                             "(",
                                             ")",
                                             "1.5",
                                             "9e9",
                                             "1e-5",
                                             "2.5D+001",
                                             "1.5-3",
                                             "99999999999999999999",
                                             "0.99999999999999999999"};
    std::mt19937 random(15);
    std::uniform_int_distribution<int> length(1, 6);
    long read = 0;
    for (int i = 0; i < 200000; ++i) {
        const std::string text = random_text(random, pieces, length(random));
        SCOPED_TRACE(text);
        std::int32_t viewer_value = 0;
        const bool viewer_ok = viewer::read_plot_value(text, viewer_value);

        // A console program's integer variable takes a sign and digits only, its real variable
        // every number.
        std::int32_t whole = 0;
        const auto whole_status = recordio::parse_integer(text, false, whole);
        const bool whole_form = text.find_first_not_of("+-0123456789") == std::string::npos;
        if (whole_form && whole_status != recordio::NumberStatus::bad_character) {
            ASSERT_EQ(viewer_ok, whole_status == recordio::NumberStatus::ok);
            if (viewer_ok) {
                ASSERT_EQ(viewer_value, whole);
            }
            continue;
        }
        double real = 0.0;
        const bool real_ok =
            recordio::parse_real(text, false, 0, real) == recordio::NumberStatus::ok;
        const double truncated = std::trunc(real);
        const bool fits = real_ok && truncated >= -2147483648.0 && truncated <= 2147483647.0;
        ASSERT_EQ(viewer_ok, fits);
        if (fits) {
            ASSERT_EQ(viewer_value, static_cast<std::int32_t>(truncated));
            ++read;
        }
    }
    EXPECT_GT(read, 1000);  // the texts are not all failures
}

}  // namespace
