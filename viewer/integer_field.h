// Integers into and out of the text of dialog fields: written right-aligned in fixed fields as
// the layouts (Iw) and (nIw) do, read back as the first value of a free-format list.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace viewer {

// Fills `field` with the value right-aligned, or with asterisks when it does not fit.
void put_integer_field(std::int32_t value, std::span<char> field);

// The values one after the other, each in a field of `width` columns, with no separator.
std::string integer_fields(std::initializer_list<std::int32_t> values, int width);

// The field's text read as one free-format integer (leading blanks skipped, the first value
// taken, "r*v" giving v). A null, a slash, a blank field or a text that is no integer (a sign and
// digits within 32 bits) leaves `previous`, which is returned.
std::int32_t read_integer_field(std::string_view text, std::int32_t previous);

}  // namespace viewer
