// Storing the text of a number into a variable, with the run errors of a failed conversion;
// shared by record layouts and free format.
#pragma once

#include <string_view>

#include "recordio/number_text.h"
#include "recordio/record_layout.h"
#include "recordio/run_error.h"

namespace recordio {

// Ends the run with the error and its standard message.
[[noreturn]] void fail_with(IoError number);

// Ends the run for a status other than ok: IO-07 for a malformed text, `range_error` otherwise.
[[noreturn]] void fail_with_status(NumberStatus status, IoError range_error);

// Inline, as the two below: they sit in the innermost loop of reading records, where a call
// around each field costs as much as reading it.
inline void check_number(NumberStatus status, IoError range_error) {
    if (status != NumberStatus::ok) fail_with_status(status, range_error);
}

// An integer variable from an optional sign and digits (blanks skipped when asked).
// `wrong_kind` for any other variable, IO-07 for a malformed text, IO-37 out of range.
inline void store_integer(std::string_view text, bool skip_blanks, const FieldVariable& variable,
                          IoError wrong_kind) {
    if (variable.kind != FieldVariable::Kind::integer) fail_with(wrong_kind);
    std::int32_t value = 0;
    check_number(parse_integer(text, skip_blanks, value), IoError::integer_overflow);
    *static_cast<std::int32_t*>(variable.target) = value;
}

// A single or double variable by the real-number reading rule. `wrong_kind` for any other
// variable, IO-07 for a malformed text, IO-38 when too large for the variable.
inline void store_real(std::string_view text, bool skip_blanks, int implied_decimals,
                       const FieldVariable& variable, IoError wrong_kind) {
    using Kind = FieldVariable::Kind;
    if (variable.kind != Kind::single && variable.kind != Kind::real) fail_with(wrong_kind);
    double value = 0.0;
    check_number(parse_real(text, skip_blanks, implied_decimals, value), IoError::real_overflow);
    if (variable.kind == Kind::real) {
        *static_cast<double*>(variable.target) = value;
        return;
    }
    float single = 0.0f;
    check_number(narrow_to_single(value, single), IoError::real_overflow);
    *static_cast<float*>(variable.target) = single;
}

}  // namespace recordio
