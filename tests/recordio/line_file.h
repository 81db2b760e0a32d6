// One scratch file through which in-process tests write lines and read them back. Writing a
// line cuts the file behind it after a rewind, and end_file cuts it where writing stopped, so
// the file holds exactly what one case wrote.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "program_run.h"
#include "recordio/record_layout.h"
#include "recordio/sequential_file.h"

namespace recordio_test {

class LineFile {
  public:
    explicit LineFile(int record_length = recordio::DEFAULT_RECORD_LENGTH)
        : path_((dir().path() / ("lines" + std::to_string(++count()))).string()),
          file_(recordio::open_file(path_, record_length)) {}

    recordio::SequentialFile& file() { return file_; }

    // Everything `write` put into the file, CR LF included.
    std::string written(const std::function<void(recordio::SequentialFile&)>& write) {
        recordio::rewind(file_);
        write(file_);
        recordio::end_file(file_);
        return testsupport::read_file(path_);
    }

    // Replaces the file's content with `bytes` and starts reading it from the top.
    recordio::SequentialFile& holding(std::string_view bytes) {
        recordio::rewind(file_);
        recordio::end_file(file_);
        dir().write(std::filesystem::path(path_).filename().string(), bytes);
        recordio::rewind(file_);
        return file_;
    }

  private:
    static testsupport::ScratchDir& dir() {
        static testsupport::ScratchDir scratch;
        return scratch;
    }
    static int& count() {
        static int files = 0;
        return files;
    }
    std::string path_;
    recordio::SequentialFile& file_;
};

// A variable of the kind that a table names by a letter: i integer, d double, s single.
class KindVariable {
  public:
    explicit KindVariable(char kind) : kind_(kind) {}
    recordio::FieldVariable variable() {
        if (kind_ == 'i') return recordio::FieldVariable(integer_);
        if (kind_ == 'd') return recordio::FieldVariable(real_);
        return recordio::FieldVariable(single_);
    }

  private:
    char kind_;
    std::int32_t integer_ = 0;
    double real_ = 0;
    float single_ = 0;
};

// Error lines as death-test patterns.
inline constexpr const char* IO07 = "^\\*ERR\\* IO-07 invalid character in a number\r\n";
inline constexpr const char* IO09_LINES1 = "^\\*ERR\\* IO-09 end of file: .*/lines1\r\n";
inline constexpr const char* IO10 = "^\\*ERR\\* IO-10 field kind does not match its value\r\n";
inline constexpr const char* IO11 = "^\\*ERR\\* IO-11 value of the wrong kind for a number\r\n";
inline constexpr const char* IO27 = "^\\*ERR\\* IO-27 line longer than the record length\r\n";
inline constexpr const char* IO37 = "^\\*ERR\\* IO-37 integer out of range\r\n";
inline constexpr const char* IO38 = "^\\*ERR\\* IO-38 real number out of range\r\n";

// Expects `action` to end the run with exit status 1 and an error line matching `pattern`
// (standard output is joined to standard error in the dying process, where gtest looks).
template <typename Action>
void expect_run_error(Action action, const char* pattern) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            dup2(2, 1);
            action();
        },
        testing::ExitedWithCode(1), pattern);
}

}  // namespace recordio_test
