/*
 * Parses a record layout notation into items and literal characters, then writes values into and
 * reads variables from the fixed-column lines of a SequentialFile. NotationParser fills a
 * RecordLayout's items; place_fields then gives each field a start column when the layout is one
 * line of fixed widths. Writing either puts each value straight into its columns or walks the
 * items with a LineComposer that blanks gaps and ends lines at slashes. Reading likewise uses the
 * fixed places or walks the items across lines. Number fields follow the number text rules, and
 * text fields copy raw bytes, padded or cut to the field.
 */
#include "recordio/record_layout.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "recordio/field_store.h"
#include "recordio/number_text.h"
#include "recordio/run_error.h"

namespace recordio {

namespace {

// Bounds that keep every column count far inside the integer range.
constexpr int MAX_COUNT = 100000;

// Reads the notation left to right with the single cursor at_ into text_; any error throws
// invalid_argument quoting the whole notation.
class NotationParser {
  public:
    explicit NotationParser(std::string_view text) : text_(text) {}

    // Commas separate items, and a slash is both an item and a separator, so "I3/I4" and "I3,/,I4"
    // give the same items. A leading comma or two commas in a row fail as an empty item. Example
    // "(I3,2X)": the parenthesis is taken, I3 is pushed, the comma clears need_separator, 2X is
    // pushed, and ')' ends the loop.
    void parse(std::vector<LayoutItem>& items, std::string& literals) {
        skip_blanks();
        // The parentheses are optional; without them the loop runs to the end of the text.
        const bool parenthesised = peek() == '(';
        if (parenthesised) ++at_;
        bool need_separator = false;
        bool after_slash = false;  // a comma may stand on either side of a slash
        for (;;) {
            skip_blanks();
            if (at_end() || (parenthesised && peek() == ')')) break;
            const char c = peek();
            if (c == '/') {
                ++at_;
                items.push_back(LayoutItem{LayoutItem::Kind::slash});
                need_separator = false;
                after_slash = true;
                continue;
            }
            if (c == ',') {
                if (!need_separator && !after_slash) fail("empty item");
                ++at_;
                need_separator = after_slash = false;
                continue;
            }
            if (need_separator) fail("comma expected");
            items.push_back(c == '\'' ? parse_literal(literals) : parse_counted_item());
            need_separator = true;
            after_slash = false;
        }
        // Inside parentheses, reaching the end without ')' is an error; after the ')' only blanks
        // may follow.
        if (parenthesised) {
            if (at_end()) fail("closing parenthesis missing");
            ++at_;
            skip_blanks();
        }
        if (!at_end()) fail("text after the layout");
    }

  private:
    [[noreturn]] void fail(const char* what) const {
        throw std::invalid_argument("record layout \"" + std::string(text_) + "\": " + what);
    }
    bool at_end() const { return at_ >= text_.size(); }
    char peek() const { return at_end() ? '\0' : text_[at_]; }
    void skip_blanks() {
        while (!at_end() && text_[at_] == ' ') ++at_;
    }
    bool digit() const { return peek() >= '0' && peek() <= '9'; }

    // Fails as soon as the value passes MAX_COUNT, so a long run of digits never overflows int.
    int number() {
        if (!digit()) fail("number expected");
        int value = 0;
        while (digit()) {
            value = value * 10 + (text_[at_++] - '0');
            if (value > MAX_COUNT) fail("number too large");
        }
        return value;
    }

    // The literal's characters are appended to the shared `literals` string, and the item records
    // where they start and, as its width, how many there are. Example: 'it''s' stores it's, with
    // width 4.
    LayoutItem parse_literal(std::string& literals) {
        LayoutItem item{LayoutItem::Kind::literal};
        item.literal_at = literals.size();
        ++at_;
        for (;;) {
            if (at_end()) fail("literal not closed");
            const char c = text_[at_++];
            if (c == '\'') {
                if (peek() != '\'') break;
                ++at_;  // an apostrophe written twice stands for one
            }
            literals += c;
        }
        item.width = static_cast<int>(literals.size() - item.literal_at);
        return item;
    }

    // The optional leading count is the number of columns for X and a repeat count, which must not
    // be 0, for the other letters. Example: 3F8.2 gives a fixed item of width 8 with 2 decimals,
    // repeated 3 times.
    LayoutItem parse_counted_item() {
        LayoutItem item;
        const bool counted = digit();
        const int count = counted ? number() : 1;
        // At the end of the text peek gives '\0', which falls to the default case and fails as an
        // unknown item.
        const char letter = peek();
        ++at_;
        switch (letter) {
            case 'X':
                if (!counted) fail("X needs a column count");
                item.kind = LayoutItem::Kind::skip;
                item.width = count;
                return item;
            case 'I':
                item.kind = LayoutItem::Kind::integer;
                item.width = number();
                break;
            case 'F':
            case 'E':
                item.kind = letter == 'F' ? LayoutItem::Kind::fixed : LayoutItem::Kind::exponent;
                item.width = number();
                if (peek() != '.') fail("decimals expected");
                ++at_;
                item.decimals = number();
                if (item.decimals > MAX_DECIMALS) fail("too many decimals");
                break;
            case 'A':
                item.kind = LayoutItem::Kind::text;
                // A bare A keeps width 0, which later stands for the length of the value or
                // variable.
                item.width = digit() ? number() : 0;
                break;
            default:
                fail("unknown item");
        }
        // Only a text item may have width 0, in its bare A form.
        if (item.kind != LayoutItem::Kind::text && item.width == 0) fail("field width 0");
        if (count == 0) fail("repeat count 0");
        item.repeat = count;
        return item;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// The bytes of a value or variable that a text field shows.
std::string_view value_chars(const FieldValue& value) {
    // A text value gives its characters; a number gives the bytes of its stored object in the
    // machine's byte order, so an A field shows those raw bytes.
    switch (value.kind) {
        case FieldValue::Kind::text:
            return value.text;
        case FieldValue::Kind::integer:
            return {reinterpret_cast<const char*>(&value.integer), sizeof value.integer};
        case FieldValue::Kind::single:
            return {reinterpret_cast<const char*>(&value.single), sizeof value.single};
        case FieldValue::Kind::real:
            return {reinterpret_cast<const char*>(&value.real), sizeof value.real};
    }
    return {};
}

bool is_real(FieldValue::Kind kind) {
    return kind == FieldValue::Kind::single || kind == FieldValue::Kind::real;
}

double real_value(const FieldValue& value) {
    return value.kind == FieldValue::Kind::single ? static_cast<double>(value.single) : value.real;
}

void write_field(const LayoutItem& item, const FieldValue& value, std::span<char> field) {
    switch (item.kind) {
        case LayoutItem::Kind::integer: {
            if (value.kind != FieldValue::Kind::integer) fail_with(IoError::wrong_field_kind);
            place_integer(value.integer, field);
            return;
        }
        case LayoutItem::Kind::fixed:
            if (!is_real(value.kind)) fail_with(IoError::wrong_field_kind);
            place_fixed(real_value(value), item.decimals, field);
            return;
        case LayoutItem::Kind::exponent:
            if (!is_real(value.kind)) fail_with(IoError::wrong_field_kind);
            // For E the item's decimals are passed to exponent_text as its count of significant
            // digits.
            place_in_field(exponent_text(real_value(value), item.decimals), field);
            return;
        // A value wider than the field keeps its first characters, and a narrower one is
        // right-aligned behind blanks. Example: A5 with "ab" gives "   ab", and A2 with "abcd"
        // gives "ab".
        case LayoutItem::Kind::text: {
            const std::string_view chars = value_chars(value);
            if (field.size() > chars.size()) {
                const std::size_t lead = field.size() - chars.size();
                std::fill_n(field.begin(), lead, ' ');
                std::copy(chars.begin(), chars.end(), field.begin() + static_cast<long>(lead));
            } else {
                std::copy_n(chars.begin(), field.size(), field.begin());
            }
            return;
        }
        // Skips, literals and slashes carry no value, so nothing is written for them.
        default:
            return;
    }
}

// One line being composed: columns before `filled` hold their characters or blanks.
class LineComposer {
  public:
    // Composes in the span from line_scratch of the destination, whose size bounds every line.
    explicit LineComposer(SequentialFile& destination)
        : destination_(destination), line_(line_scratch(destination)) {}

    // The w columns behind the current column, blank up to them; IO-27 past the record length.
    std::span<char> take(std::size_t width) {
        if (column_ + width > line_.size()) fail_with(IoError::record_too_long);
        // Columns passed over by skip are blanked only when a later field is taken behind them.
        // Example: 2X then I3 blanks columns 0-1 and hands out columns 2-4.
        if (filled_ < column_) std::fill(line_.begin() + filled_, line_.begin() + column_, ' ');
        std::span<char> field = line_.subspan(column_, width);
        column_ += width;
        filled_ = std::max(filled_, column_);
        furthest_ = std::max(furthest_, column_);
        return field;
    }
    void skip(std::size_t columns) { column_ += columns; }
    // The line written ends at the last column taken, so a trailing skip adds no blanks; the
    // composer then starts again at column 0.
    void end_line() {
        write_line(destination_, std::string_view(line_.data(), furthest_));
        column_ = filled_ = furthest_ = 0;
    }

  private:
    SequentialFile& destination_;
    std::span<char> line_;
    std::size_t column_ = 0;
    std::size_t filled_ = 0;
    std::size_t furthest_ = 0;
};

// Characters a value shows in a bare "A" field.
std::size_t own_length(const FieldValue& value) {
    return value_chars(value).size();
}

// Bytes a variable holds as characters: its text, or the bytes of a number.
std::size_t own_length(const FieldVariable& variable) {
    return variable.size;
}

// A field's columns: its width, or for a bare "A" the length of its value or variable, taken only
// then.
template <typename Held>
std::size_t field_width(const LayoutItem& item, const Held& held) {
    // Example: a bare A with an integer value takes sizeof of that integer in columns.
    return item.width == 0 ? own_length(held) : static_cast<std::size_t>(item.width);
}

// The field's columns of the line; columns past the line's end are blanks.
std::string_view field_text(std::string_view line, std::size_t column, std::size_t width) {
    // When the line ends inside the field the view is shorter, and it is empty when the field
    // starts past the line's end; the readers treat the missing columns as blanks.
    if (column >= line.size()) return {};
    return {line.data() + column, std::min(width, line.size() - column)};
}

// n characters to a place apart from them: the short runs of text fields in two overlapping
// word-sized moves rather than a call.
void copy_chars(char* to, const char* from, std::size_t n) {
    // Example n = 10: bytes 0-7 and 2-9 are moved, with the overlap written twice with the same
    // bytes. This needs `to` and `from` to be apart, as stated above.
    if (n >= 8 && n <= 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n < 4) {
        for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    } else {
        std::memcpy(to, from, n);
    }
}

// The variable always receives exactly its own size in characters: the rightmost ones of a wider
// field, or all of a narrower field followed by blanks. Example: field "hello" into 3 bytes gives
// "llo", and field "ab" into 4 bytes gives "ab  ".
void store_text(std::string_view text, std::size_t width, const FieldVariable& variable) {
    char* target = static_cast<char*>(variable.target);
    const std::size_t length = own_length(variable);
    // The text is as long as the width only when the line covers the whole field; otherwise the
    // slower path below pads the missing columns with blanks.
    if (text.size() == width) {  // the whole field lies within the line
        if (width >= length) {
            copy_chars(target, text.data() + (width - length), length);
        } else {
            copy_chars(target, text.data(), width);
            std::memset(target + width, ' ', length - width);
        }
        return;
    }
    // The field padded with blanks to `width` characters.
    const auto field_char = [&](std::size_t i) { return i < text.size() ? text[i] : ' '; };
    if (width >= length) {
        for (std::size_t i = 0; i < length; ++i) target[i] = field_char(width - length + i);
    } else {
        for (std::size_t i = 0; i < length; ++i) target[i] = i < width ? field_char(i) : ' ';
    }
}

// Numbers are read with blanks skipped, and F and E both use the real rule with the item's
// decimals implied when no point is written.
void read_field(const LayoutItem& item, std::string_view text, std::size_t width,
                const FieldVariable& variable) {
    switch (item.kind) {
        case LayoutItem::Kind::integer:
            store_integer(text, true, variable, IoError::wrong_field_kind);
            return;
        case LayoutItem::Kind::fixed:
        case LayoutItem::Kind::exponent:
            store_real(text, true, item.decimals, variable, IoError::wrong_field_kind);
            return;
        case LayoutItem::Kind::text:
            store_text(text, width, variable);
            return;
        default:
            return;
    }
}

// The fields of a one-line layout from their places in the line.
void read_placed_fields(std::string_view line, std::size_t record,
                        std::span<const FieldPlace> places,
                        std::span<const FieldVariable> variables) {
    // Fields beyond the number of variables, and variables beyond the number of fields, are left
    // alone.
    const std::size_t count = std::min(places.size(), variables.size());
    if (count == 0) return;
    // Places grow from left to right: when the last field read fits the record length, all do.
    const FieldPlace& last = places[count - 1];
    // One comparison usually stands in for a check per field; only when it fails does the loop
    // look for the first field past the record length.
    const bool all_fit = last.column + static_cast<std::size_t>(last.item.width) <= record;
    for (std::size_t i = 0; i < count; ++i) {
        const FieldPlace& place = places[i];
        const auto width = static_cast<std::size_t>(place.item.width);
        if (!all_fit && place.column + width > record) fail_with(IoError::record_too_long);
        read_field(place.item, field_text(line, place.column, width), width, variables[i]);
    }
}

}  // namespace

// Parses the notation, counts the fields with their repeats, then computes the fixed places used
// by the quick paths.
RecordLayout::RecordLayout(std::string_view notation) {
    NotationParser(notation).parse(items_, literals_);
    for (const LayoutItem& item : items_) {
        if (item.is_field()) field_count_ += item.repeat;
    }
    place_fields();
}

// A field gets a start column only when the layout is one line of fixed widths. A slash, or a bare
// A whose width depends on the value, clears all places and turns the quick paths off. Skips and
// literals still advance the column, and fields_only_ stays true only when every item is a field.
// Example: "I3,2X,F6.2" places I3 at column 0 and F6.2 at column 5.
void RecordLayout::place_fields() {
    std::size_t column = 0;
    fields_only_ = true;
    for (const LayoutItem& item : items_) {
        if (!item.is_field()) fields_only_ = false;
        if (item.kind == LayoutItem::Kind::slash || (item.is_field() && item.width == 0)) {
            field_places_.clear();
            fields_only_ = false;
            return;
        }
        for (int r = 0; r < item.repeat; ++r) {
            if (item.is_field()) {
                // Each repetition gets its own place with repeat 1, so places and values pair one
                // to one.
                LayoutItem field = item;
                field.repeat = 1;
                field_places_.push_back({field, column});
            }
            column += static_cast<std::size_t>(item.width);
        }
    }
}

void write_layout(SequentialFile& destination, const RecordLayout& layout,
                  std::initializer_list<FieldValue> values) {
    write_layout(destination, layout, std::span<const FieldValue>(values.begin(), values.size()));
}

bool read_layout(SequentialFile& source, const RecordLayout& layout,
                 std::initializer_list<FieldVariable> variables, bool end_branch) {
    return read_layout(source, layout,
                       std::span<const FieldVariable>(variables.begin(), variables.size()),
                       end_branch);
}

namespace {

// A layout of placed fields alone: each value straight into its columns, without the walk over
// the items. False, with nothing written, when the fields given do not fit the record length;
// the walk then reports that at the first field past it.
bool write_fields_only(SequentialFile& destination, const RecordLayout& layout,
                       std::span<const FieldValue> values) {
    const std::span<const FieldPlace> places = layout.field_places();
    const std::size_t count = std::min(places.size(), values.size());
    const std::span<char> line = line_scratch(destination);
    // end is the column after the last field that gets a value; extra values are ignored, and
    // missing ones make the line shorter.
    const std::size_t end = count == 0 ? 0
                                       : places[count - 1].column +
                                             static_cast<std::size_t>(places[count - 1].item.width);
    if (end > line.size()) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const FieldPlace& place = places[i];
        write_field(place.item, values[i],
                    line.subspan(place.column, static_cast<std::size_t>(place.item.width)));
    }
    // All items are fields of nonzero width placed one after another from column 0, so the line up
    // to end holds no unwritten gap.
    write_line(destination, std::string_view(line.data(), end));
    return true;
}

}  // namespace

void write_layout(SequentialFile& destination, const RecordLayout& layout,
                  std::span<const FieldValue> values) {
    // When the quick path refuses, the walk starts over from the first item and raises
    // record_too_long at the field where it happens.
    if (layout.fields_only() && write_fields_only(destination, layout, values)) return;
    LineComposer line(destination);
    auto next = values.begin();
    for (const LayoutItem& item : layout.items()) {
        for (int r = 0; r < item.repeat; ++r) {
            switch (item.kind) {
                case LayoutItem::Kind::skip:
                    line.skip(static_cast<std::size_t>(item.width));
                    break;
                case LayoutItem::Kind::literal: {
                    const std::string_view text = layout.literal(item);
                    std::span<char> place = line.take(text.size());
                    std::copy(text.begin(), text.end(), place.begin());
                    break;
                }
                case LayoutItem::Kind::slash:
                    line.end_line();
                    break;
                default: {
                    // Running out of values ends the output: the current line is written, and
                    // every later item, literals included, is left out.
                    if (next == values.end()) {
                        line.end_line();
                        return;
                    }
                    const FieldValue& value = *next++;
                    write_field(item, value, line.take(field_width(item, value)));
                }
            }
        }
    }
    line.end_line();
}

bool read_layout(SequentialFile& source, const RecordLayout& layout,
                 std::span<const FieldVariable> variables, bool end_branch) {
    std::string_view line;
    const auto next_line = [&] {
        // Returns true when the end of the file is met, before the first line or at a slash, and
        // false once the layout is done. With end_branch false the end is also passed to
        // report_file_condition.
        if (read_line(source, line)) return true;
        if (!end_branch) report_file_condition(source, "end of file");
        return false;
    };
    if (!next_line()) return true;
    const auto record = static_cast<std::size_t>(record_length(source));
    // A layout with fixed places is one line, so all its fields are read from this line alone.
    if (const auto places = layout.field_places(); !places.empty()) {
        read_placed_fields(line, record, places, variables);
        return false;
    }
    std::size_t column = 0;
    auto next = variables.begin();
    for (const LayoutItem& item : layout.items()) {
        for (int r = 0; r < item.repeat; ++r) {
            switch (item.kind) {
                case LayoutItem::Kind::skip:
                case LayoutItem::Kind::literal:
                    // On input a literal's columns are passed over, not compared.
                    column += static_cast<std::size_t>(item.width);
                    break;
                case LayoutItem::Kind::slash:
                    if (!next_line()) return true;
                    column = 0;
                    break;
                default: {
                    if (next == variables.end()) return false;
                    const FieldVariable& variable = *next++;
                    const std::size_t width = field_width(item, variable);
                    // The check is against the record length rather than the line, so a field past
                    // the line's end but within the record reads as blanks.
                    if (column + width > record) fail_with(IoError::record_too_long);
                    read_field(item, field_text(line, column, width), width, variable);
                    column += width;
                }
            }
        }
    }
    return false;
}

}  // namespace recordio
