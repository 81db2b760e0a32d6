// Storing the text of a number into a variable, with the run errors of a failed conversion;
// shared by record layouts and free format.
#pragma once

#include <string_view>

#include "recordio/record_layout.h"

namespace recordio {

// Ends the run with the error and its standard message.
[[noreturn]] void fail_with(IoError number);

// An integer variable from an optional sign and digits (blanks skipped when asked).
// `wrong_kind` for any other variable, IO-07 for a malformed text, IO-37 out of range.
void store_integer(std::string_view text, bool skip_blanks, const FieldVariable& variable,
                   IoError wrong_kind);

// A single or double variable by the real-number reading rule. `wrong_kind` for any other
// variable, IO-07 for a malformed text, IO-38 when too large for the variable.
void store_real(std::string_view text, bool skip_blanks, int implied_decimals,
                const FieldVariable& variable, IoError wrong_kind);

}  // namespace recordio
