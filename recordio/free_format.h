// List-directed ("Free format") reading and writing of numbers.
#pragma once

#include <initializer_list>
#include <span>

#include "record_layout.h"

namespace recordio {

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
