// Console and data files as sequences of text lines, the pause, run errors and the end of a run.
//
// Every console program opens all its files at its start and never closes one itself: the files
// live until the run ends, either normally through end_run() or through report_run_error(),
// which flush and close every open file. Lines end at LF (a CR right before the LF is dropped,
// any other CR is data), character 26 ends the data, written lines end with CR LF, and the first
// line written after opening or after a rewind cuts the file behind itself.
#pragma once

#include <cstdint>
#include <string_view>

namespace recordio {

// The record length of the console and of every file opened without one.
inline constexpr int DEFAULT_RECORD_LENGTH = 1024;

class SequentialFile;

// Standard input and standard output, each with DEFAULT_RECORD_LENGTH; never cut, rewound or
// ended.
SequentialFile& console_input();
SequentialFile& console_output();

// Opens a data file by name relative to the working directory, for reading and writing, creating
// it empty when absent. The file stays open until the run ends. A failed opening ends the run
// with IO-09 and the system's error text.
SequentialFile& open_file(std::string_view name, int record_length = DEFAULT_RECORD_LENGTH);

// Reads the next line into `line` (at most the record length; the view stays valid until the
// next operation on the same file). Returns false at the end of input.
bool read_line(SequentialFile& file, std::string_view& line);

// Writes one line and CR LF. A failed write ends the run with IO-09.
void write_line(SequentialFile& file, std::string_view text);

// Back to the start; the next line written cuts the file behind itself.
void rewind(SequentialFile& file);

// Cuts the file at its current position.
void end_file(SequentialFile& file);

int record_length(const SequentialFile& file);

// Shows text without a line end and waits for one line of standard input, which is discarded.
// Ends at once when standard input is at its end.
void pause_prompt(std::string_view text);

// Run error numbers of the group "IO".
enum class IoError : std::int8_t {
    bad_character = 7,        // IO-07: a character that cannot belong to the value being read
    file_condition = 9,       // IO-09: end of file, failed open, write, cut or close
    wrong_field_kind = 10,    // IO-10: a layout field given a value of a kind it does not take
    wrong_value_kind = 11,    // IO-11: a free-format value of the wrong kind for its variable
    record_too_long = 27,     // IO-27: a field or literal passing the record length
    integer_overflow = 37,    // IO-37: an integer outside the 32-bit range
    real_overflow = 38,       // IO-38: a real too large for its variable
};

// Writes the error line "*ERR* IO-nn <message>" after any pending console output and ends the
// run: every file is flushed and closed, and the process exits with status 1. For IO-09 the
// message is the file condition ("end of file", "disk full", or the system's error text).
[[noreturn]] void report_run_error(IoError number, std::string_view message);

// The normal end of a run: every file flushed and closed, console output flushed, exit status 0.
[[noreturn]] void end_run();

}  // namespace recordio
