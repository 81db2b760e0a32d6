/*
 * Ends the run with an IO error and its standard text, giving IO-07 to a malformed number.
 */
#include "recordio/field_store.h"

#include "recordio/run_error.h"

namespace recordio {

void fail_with(IoError number) {
    report_run_error(number, run_error_text(number));
}

void fail_with_status(NumberStatus status, IoError range_error) {
    fail_with(status == NumberStatus::bad_character ? IoError::bad_character : range_error);
}

}  // namespace recordio
