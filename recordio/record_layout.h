// Record layouts in the notation the programs' menus show, "(I7,2F10.1,F10.3)": integer (Iw),
// fixed (Fw.d), exponent (Ew.d) and text (Aw) fields, skips (nX), quoted literals ('text'),
// slashes ending a line, and repeat counts in front of fields.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sequential_file.h"

namespace recordio {

// One value handed to write_layout or write_free_format.
struct FieldValue {
    enum class Kind : std::uint8_t { integer, single, real, text };
    FieldValue(std::int32_t v) : kind(Kind::integer), integer(v) {}
    FieldValue(float v) : kind(Kind::single), single(v) {}
    FieldValue(double v) : kind(Kind::real), real(v) {}
    FieldValue(std::string_view v) : kind(Kind::text), text(v) {}
    Kind kind;
    union {
        std::int32_t integer;
        float single;
        double real;
    };
    std::string_view text;
};

// One variable that read_layout or read_free_format stores into.
struct FieldVariable {
    using Kind = FieldValue::Kind;
    FieldVariable(std::int32_t& v) : kind(Kind::integer), target(&v), size(sizeof v) {}
    FieldVariable(float& v) : kind(Kind::single), target(&v), size(sizeof v) {}
    FieldVariable(double& v) : kind(Kind::real), target(&v), size(sizeof v) {}
    FieldVariable(std::span<char> text)
        : kind(Kind::text), target(text.data()), size(text.size()) {}
    Kind kind;
    void* target;
    std::size_t size;  // characters of a text, bytes of a number
};

// One item of a layout, repeated `repeat` times in a row.
struct LayoutItem {
    enum class Kind : std::uint8_t { integer, fixed, exponent, text, skip, literal, slash };
    Kind kind = Kind::slash;
    int repeat = 1;
    // Columns: w of a field (0 for a bare "A": as wide as its value), n of nX, a literal's length.
    int width = 0;
    int decimals = 0;            // d of Fw.d and Ew.d
    std::size_t literal_at = 0;  // where a literal's characters start in the layout's text

    bool is_field() const { return kind <= Kind::text; }
};

// A field of a layout at its place in the line: the layout's walk, unrolled once.
struct FieldPlace {
    LayoutItem item;  // the field, its repeat count 1 and its width set
    std::size_t column = 0;
};

// A parsed layout; constant data of the program that owns it, e.g.
//   static const recordio::RecordLayout point_layout("(I7,2F10.1,F10.3)");
// Blanks between items are ignored, the parentheses may be left out, and a slash needs no comma
// beside it.
class RecordLayout {
  public:
    // Parses the notation; a malformed notation is a fault of the program and throws
    // std::invalid_argument.
    explicit RecordLayout(std::string_view notation);

    std::span<const LayoutItem> items() const { return items_; }
    std::string_view literal(const LayoutItem& item) const {
        return std::string_view(literals_).substr(item.literal_at,
                                                  static_cast<std::size_t>(item.width));
    }
    // Fields with their repeat counts: how many values one walk takes.
    int field_count() const { return field_count_; }
    // Every field with its column, when they are fixed: a layout of one line (no slash) whose
    // fields all have a width (no bare "A"). Empty otherwise.
    std::span<const FieldPlace> field_places() const { return field_places_; }
    // Whether the fields, all placed, stand side by side from column 0 with no skip or literal
    // between them: then a line written holds the fields' columns alone.
    bool fields_only() const { return fields_only_; }

  private:
    void place_fields();

    std::vector<LayoutItem> items_;
    std::string literals_;
    int field_count_ = 0;
    std::vector<FieldPlace> field_places_;
    bool fields_only_ = false;
};

// Writes the values through the layout: one line per slash plus the closing line.
void write_layout(SequentialFile& destination, const RecordLayout& layout,
                  std::initializer_list<FieldValue> values = {});

// Reads one line (more for slashes) through the layout into the variables. With end_branch set,
// returns true when the input had ended before the read, leaving every variable unchanged;
// without it the end of input ends the run with IO-09.
bool read_layout(SequentialFile& source, const RecordLayout& layout,
                 std::initializer_list<FieldVariable> variables, bool end_branch = false);

// The same with values and variables gathered at run time.
void write_layout(SequentialFile& destination, const RecordLayout& layout,
                  std::span<const FieldValue> values);
bool read_layout(SequentialFile& source, const RecordLayout& layout,
                 std::span<const FieldVariable> variables, bool end_branch = false);

}  // namespace recordio
