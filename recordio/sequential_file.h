// Console and data files as sequences of text lines, the pause, run errors and the end of a run.
//
// Every console program opens all its files at its start and never closes one itself: the files
// live until the run ends, either normally through end_run() or through report_run_error(),
// which flush and close every open file. Lines end at LF (a CR right before the LF is dropped,
// any other CR is data), character 26 ends the data, written lines end with CR LF, and the first
// line written after opening or after a rewind cuts the file behind itself.
//
// Files are read and written through a 16384-byte buffer, so a line written may reach the file
// only at a later line, a rewind, an end-file, a pause, a console read that has to wait for the
// user, or the end of the run. Console output is written
// at once on a terminal and otherwise buffered, but always emptied before console input is read,
// before a pause text, before an error line and at the end of the run. A program that returns
// from main without end_run() gets the same closing from an exit handler.
#pragma once

#include <cstdint>
#include <span>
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
// next operation on the same file). Returns false at the end of input. In a file, an over-long
// line keeps its first record-length characters and the rest is passed over; on the console it
// is taken as several lines, and a line holding character 26 anywhere is the end of input.
bool read_line(SequentialFile& file, std::string_view& line);

// Writes one line and CR LF. A failed write ends the run with IO-09.
void write_line(SequentialFile& file, std::string_view text);

// Back to the start; the next line written cuts the file behind itself.
void rewind(SequentialFile& file);

// Cuts the file at its current position.
void end_file(SequentialFile& file);

int record_length(const SequentialFile& file);

// The name the file was opened with; "console" for standard input and output.
std::string_view file_name(const SequentialFile& file);

// Room for composing one line of up to the record length before write_line; it belongs to the
// file and its content is undefined after any other operation on the file.
std::span<char> line_scratch(SequentialFile& file);

// Shows text without a line end and waits for one line of standard input, which is discarded.
// Ends at once when standard input is at its end.
void pause_prompt(std::string_view text);

// Run error numbers of the group "IO".
enum class IoError : std::int8_t {
    bad_character = 7,      // IO-07: a character that cannot belong to the value being read
    file_condition = 9,     // IO-09: end of file, failed open, write, cut or close
    wrong_field_kind = 10,  // IO-10: a layout field given a value of a kind it does not take
    wrong_value_kind = 11,  // IO-11: a free-format value of the wrong kind for its variable
    record_too_long = 27,   // IO-27: a field or literal passing the record length
    integer_overflow = 37,  // IO-37: an integer outside the 32-bit range
    real_overflow = 38,     // IO-38: a real too large for its variable
};

// Writes the error line "*ERR* IO-nn <message>" and CR LF after any pending console output and
// ends the run: every file is flushed and closed, and the process exits with status 1. When
// standard output itself has failed, the line goes to standard error instead.
//
// The error lines that recordio writes, byte for byte before the CR LF:
//   *ERR* IO-07 invalid character in a number
//   *ERR* IO-09 <condition>: <file name>      e.g. "*ERR* IO-09 end of file: input/trazen.par",
//               "*ERR* IO-09 No such file or directory: out/x.dat", "*ERR* IO-09 end of file:
//               console", "*ERR* IO-09 No space left on device: tarvek.dat"; conditions are
//               "end of file", "disk full", "bad operation" or the system's error text
//   *ERR* IO-10 field kind does not match its value
//   *ERR* IO-11 value of the wrong kind for a number
//   *ERR* IO-27 line longer than the record length
//   *ERR* IO-37 integer out of range
//   *ERR* IO-38 real number out of range
[[noreturn]] void report_run_error(IoError number, std::string_view message);

// The message recordio gives each error number (the condition for IO-09 is "end of file").
std::string_view run_error_text(IoError number);

// Ends the run with IO-09: "<condition>: <file name>".
[[noreturn]] void report_file_condition(const SequentialFile& file, std::string_view condition);

// The normal end of a run: every file flushed and closed, console output flushed, exit status 0.
// A file whose buffered lines cannot be written at the closing gets its IO-09 error line there,
// the other files are still flushed and closed, and the exit status is 1.
[[noreturn]] void end_run();

}  // namespace recordio
