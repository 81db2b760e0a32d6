// List-directed ("Free format") reading and writing of numbers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "recordio/number_text.h"
#include "recordio/record_layout.h"
#include "recordio/run_error.h"

namespace recordio {

// Where a free-format read takes its lines from: one line at a time, without its line end; false
// at the end of the input.
class LineSource {
  public:
    virtual bool next_line(std::string_view& line) = 0;

  protected:
    ~LineSource() = default;
};

// How a value goes into an integer variable: the console programs take only an optional sign
// and digits; the viewer's plot records also take a real number, truncated toward zero.
enum class IntegerValues : std::uint8_t { whole_only, reals_truncated };

// One value's text into an integer by that rule: bad_character for a text that is no number of
// the rule's kind, out_of_range beyond 32 bits.
NumberStatus parse_integer_value(std::string_view text, IntegerValues integers,
                                 std::int32_t& value);

// What a read came to: every variable had its turn (or a slash ended the read), the input ended
// first, or a value could not be read (error: IO-07, IO-11, IO-37 or IO-38).
struct FreeRead {
    enum class Outcome : std::uint8_t { read, ended, failed };
    Outcome outcome = Outcome::read;
    IoError error = IoError::bad_character;
};

// The reading rules of read_free_format, with the end of the input and a failure reported to the
// caller rather than ending the run. Variables that received a value before the end or the
// failure keep it.
FreeRead read_free_values(LineSource& source, std::span<const FieldVariable> variables,
                          IntegerValues integers = IntegerValues::whole_only);

// Reads values separated by blanks, tabs, commas or line ends into the variables, starting on a
// new line; nulls, r*v, r* and a slash leave variables unchanged. With end_branch set, returns
// true when the input ended before every variable had its turn.
bool read_free_format(SequentialFile& source, std::initializer_list<FieldVariable> variables,
                      bool end_branch = false);

// Writes the values right-aligned in fields of 12 (integer), 16 (single) and 25 (double)
// columns on one line.
void write_free_format(SequentialFile& destination, std::initializer_list<FieldValue> values);

// The same with values and variables gathered at run time.
bool read_free_format(SequentialFile& source, std::span<const FieldVariable> variables,
                      bool end_branch = false);
void write_free_format(SequentialFile& destination, std::span<const FieldValue> values);

}  // namespace recordio
