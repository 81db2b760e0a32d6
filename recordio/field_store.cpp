#include "recordio/field_store.h"

#include "recordio/number_text.h"

namespace recordio {

namespace {

void check_number(NumberStatus status, IoError range_error) {
    if (status == NumberStatus::bad_character) fail_with(IoError::bad_character);
    if (status == NumberStatus::out_of_range) fail_with(range_error);
}

}  // namespace

void fail_with(IoError number) {
    report_run_error(number, run_error_text(number));
}

void store_integer(std::string_view text, bool skip_blanks, const FieldVariable& variable,
                   IoError wrong_kind) {
    if (variable.kind != FieldVariable::Kind::integer) fail_with(wrong_kind);
    std::int32_t value = 0;
    check_number(parse_integer(text, skip_blanks, value), IoError::integer_overflow);
    *static_cast<std::int32_t*>(variable.target) = value;
}

void store_real(std::string_view text, bool skip_blanks, int implied_decimals,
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
