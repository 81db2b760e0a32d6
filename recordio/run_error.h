// Run errors: the error line on the console and the end of the run that follows it.
#pragma once

#include <cstdint>
#include <string_view>

namespace recordio {

class SequentialFile;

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
// standard output itself has failed, or would wait once an ending signal has come, the line goes
// to standard error instead; after such a signal the process ends by it.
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

// A harness that drives the readers on many inputs in one process (the fuzz targets) takes each
// run error here instead of ending the run: the handler is called before anything is written and
// must not return (it throws). Programs never set one.
using RunErrorHandler = void (*)(IoError number, std::string_view message);
void set_run_error_handler(RunErrorHandler handler);

// The message recordio gives each error number (the condition for IO-09 is "end of file").
std::string_view run_error_text(IoError number);

// Ends the run with IO-09: "<condition>: <file name>".
[[noreturn]] void report_file_condition(const SequentialFile& file, std::string_view condition);

}  // namespace recordio
