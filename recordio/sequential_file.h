// Data files and the console as sequences of text lines.
//
// Every console program opens all its files at its start and never closes one itself: the files
// live until the run ends, either normally through end_run() (recordio/end_run.h) or through a
// run error (recordio/run_error.h), which flush and close every open file. Lines end at LF (a CR
// right before the LF is dropped, any other CR is data), character 26 ends the data, written
// lines end with CR LF, and the first line written after opening or after a rewind cuts the file
// behind itself.
//
// Files are read and written through a 16384-byte buffer, so a line written may reach the file
// only at a later line, a rewind, an end-file, a pause, a console read that has to wait for the
// user, or the end of the run.
#pragma once

#include <span>
#include <string_view>

namespace recordio {

// The record length of the console and of every file opened without one.
inline constexpr int DEFAULT_RECORD_LENGTH = 1024;

class SequentialFile;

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

}  // namespace recordio
