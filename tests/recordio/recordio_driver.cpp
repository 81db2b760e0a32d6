// Test driver: runs the record I/O operations that a script file "script" in the working
// directory names, one per line, arguments separated by "|":
//   open|name[|record length]      the files are then known as 0, 1, ...; "con" is the console
//   write|f|text                   read|f      rewind|f      endfile|f      echo|text
//   wlayout|f|notation|values...   rlayout|f|notation|variables...[|end]
//   wfree|f|values...              rfree|f|variables...[|end]
//   pause|text                     error|number|message      end (end_run; without it main returns)
// Values: i:123, s:12.5 (single), d:1.5 (double), d:-nan, t:text. Variables: i:7, s:0, d:0 with
// their starting values, or aN (a text of N characters, starting as "?"s). After a read the
// console gets "= " and the variables, or "= ended". In texts "\r", "\t" and "\z" (character 26)
// stand for those characters.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <deque>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "recordio/console.h"
#include "recordio/end_run.h"
#include "recordio/free_format.h"
#include "recordio/record_layout.h"
#include "recordio/run_error.h"
#include "recordio/sequential_file.h"

namespace {

using namespace recordio;

// Turns the escapes \r, \t and \z into CR, tab and character 26. A backslash before any other
// character gives that character, so "\\" gives one backslash, and a backslash at the very end is
// kept as it is.
std::string unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char c = text[++i];
            out += c == 'r' ? '\r' : c == 't' ? '\t' : c == 'z' ? '\x1a' : c;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits at every bar, and no bar can be escaped, so a text can never hold "|". The result always
// has at least one part: an empty line gives one empty part, and "a||b" gives an empty middle
// part. When find returns npos, substr takes the rest of the line.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t bar = line.find('|', from);
        parts.push_back(line.substr(from, bar - from));
        if (bar == std::string::npos) return parts;
        from = bar + 1;
    }
}

double parse_double(const std::string& text) {
    // NaN is built with copysign so that "-nan" carries its sign bit.
    if (text == "nan" || text == "-nan") {
        return std::copysign(std::numeric_limits<double>::quiet_NaN(), text[0] == '-' ? -1 : 1);
    }
    double value = 0;
    // from_chars leaves value untouched when it cannot parse the text or the result is out of
    // range, so such text gives 0. It stops at the first character it cannot use, so "1.5x" gives
    // 1.5.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Values and variables live in deques so that references to them stay valid.
struct Slot {
    // kind picks the one member in use: integer for 'i', single for 's', real for 'd', and text
    // for 't' and 'a'.
    char kind = 'i';
    std::int32_t integer = 0;
    float single = 0;
    double real = 0;
    std::string text;
};

// Builds one slot per part from index `from` on, skipping every "end" part wherever it stands;
// "i:7", for example, gives kind 'i' holding 7.
std::deque<Slot> make_slots(const std::vector<std::string>& parts, std::size_t from) {
    std::deque<Slot> slots;
    for (std::size_t i = from; i < parts.size(); ++i) {
        if (parts[i] == "end") continue;
        Slot slot;
        slot.kind = parts[i][0];
        // The value follows the two characters "k:", so a part of two or fewer characters gives an
        // empty value.
        const std::string rest = parts[i].size() > 2 ? parts[i].substr(2) : "";
        switch (slot.kind) {
            case 'i':
                slot.integer = static_cast<std::int32_t>(std::stol(rest));
                break;
            case 's':
                slot.single = static_cast<float>(parse_double(rest));
                break;
            case 'd':
                slot.real = parse_double(rest);
                break;
            case 't':
                slot.text = unescape(rest);
                break;
            case 'a':
                slot.text.assign(std::stoul(parts[i].substr(1)), '?');
                break;
        }
        slots.push_back(slot);
    }
    return slots;
}

// Any kind other than 'i', 's' and 'd' falls to the text case, so 't', 'a' and an unknown letter
// all pass the slot's text.
FieldValue as_value(Slot& slot) {
    switch (slot.kind) {
        case 'i':
            return FieldValue(slot.integer);
        case 's':
            return FieldValue(slot.single);
        case 'd':
            return FieldValue(slot.real);
        default:
            return FieldValue(std::string_view(slot.text));
    }
}

// Variables are built over the slot's own members, so a read stores into the slot that report then
// shows. An 'a' slot's span keeps the fixed length N given in the script.
FieldVariable as_variable(Slot& slot) {
    switch (slot.kind) {
        case 'i':
            return FieldVariable(slot.integer);
        case 's':
            return FieldVariable(slot.single);
        case 'd':
            return FieldVariable(slot.real);
        default:
            return FieldVariable(std::span<char>(slot.text));
    }
}

std::vector<FieldValue> values(std::deque<Slot>& slots) {
    std::vector<FieldValue> list;
    for (Slot& slot : slots) list.push_back(as_value(slot));
    return list;
}

std::vector<FieldVariable> variables(std::deque<Slot>& slots) {
    std::vector<FieldVariable> list;
    for (Slot& slot : slots) list.push_back(as_variable(slot));
    return list;
}

// to_chars with no format gives the shortest text that reads back to the same value, e.g. 12.5f as
// "12.5". 64 bytes hold any int32, float or double.
template <typename T>
std::string shortest(T value) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

// Example: ended with slots i:1 and i:6 gives "= ended 1 6". A 't' slot adds only its separating
// space.
void report(bool ended, const std::deque<Slot>& slots) {
    std::string line = "=";
    if (ended) line += " ended";
    for (const Slot& slot : slots) {
        line += ' ';
        if (slot.kind == 'i') line += shortest(slot.integer);
        if (slot.kind == 's') line += shortest(slot.single);
        if (slot.kind == 'd') line += shortest(slot.real);
        if (slot.kind == 'a') line += "[" + slot.text + "]";
    }
    write_line(console_output(), line);
}

}  // namespace

int main() {
    std::ifstream script("script", std::ios::binary);
    std::vector<SequentialFile*> files;
    // On "con", writes go to console output and reads (source below) come from console input. Any
    // other name is an index into files in opening order, and at() throws on an index not yet
    // opened.
    const auto file = [&](const std::string& name) -> SequentialFile& {
        if (name == "con") return console_output();
        return *files.at(std::stoul(name));
    };
    const auto source = [&](const std::string& name) -> SequentialFile& {
        if (name == "con") return console_input();
        return *files.at(std::stoul(name));
    };
    std::string command_line;
    while (std::getline(script, command_line)) {
        const std::vector<std::string> p = split(command_line);
        const std::string& command = p[0];
        // Set only when the last part is "end" and follows at least one argument, so the end
        // command itself (one part) never sets it. The readers receive it, and their result, shown
        // as "= ended", tells whether the input ran out.
        const bool end_branch = p.back() == "end" && p.size() > 2;
        if (command == "open") {
            files.push_back(p.size() > 2 ? &open_file(p[1], std::stoi(p[2])) : &open_file(p[1]));
        } else if (command == "write") {
            write_line(file(p[1]), unescape(p[2]));
        } else if (command == "echo") {
            write_line(console_output(), unescape(p[1]));
        } else if (command == "read") {
            std::string_view line;
            const bool got = read_line(source(p[1]), line);
            write_line(console_output(), got ? "[" + std::string(line) + "]" : "= ended");
        } else if (command == "rewind") {
            rewind(file(p[1]));
        } else if (command == "endfile") {
            end_file(file(p[1]));
        } else if (command == "wlayout") {
            const RecordLayout layout(p[2]);
            auto slots = make_slots(p, 3);
            write_layout(file(p[1]), layout, values(slots));
        } else if (command == "rlayout") {
            const RecordLayout layout(p[2]);
            auto slots = make_slots(p, 3);
            report(read_layout(source(p[1]), layout, variables(slots), end_branch), slots);
        } else if (command == "wfree") {
            auto slots = make_slots(p, 2);
            write_free_format(file(p[1]), values(slots));
        } else if (command == "rfree") {
            auto slots = make_slots(p, 2);
            report(read_free_format(source(p[1]), variables(slots), end_branch), slots);
        } else if (command == "pause") {
            pause_prompt(unescape(p[1]));
        } else if (command == "error") {
            report_run_error(static_cast<IoError>(std::stoi(p[1])), p[2]);
        } else if (command == "end") {
            // Without an end line the loop stops at the script's end and main returns 0.
            end_run();
        }
    }
    return 0;
}
