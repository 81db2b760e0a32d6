#include "recordio/sequential_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "recordio/byte_words.h"
#include "recordio/console.h"
#include "recordio/end_run.h"
#include "recordio/run_error.h"
#include "recordio/run_process.h"

namespace recordio {

namespace {

constexpr std::size_t BUFFER_SIZE = 16384;
constexpr char END_OF_DATA = 26;

// What went wrong with a file: an errno value, or a disk that took fewer characters than given.
struct Condition {
    int error = 0;
    bool disk_full = false;
    bool failed() const { return error != 0 || disk_full; }
    std::string_view text() const {
        return disk_full ? std::string_view("disk full") : std::string_view(std::strerror(error));
    }
};

enum class Role : std::uint8_t { file, console_input, console_output };

}  // namespace

class SequentialFile {
  public:
    SequentialFile(Role role, int fd, std::string name, int record_length)
        : role(role),
          fd(fd),
          name(std::move(name)),
          record_length(record_length),
          in_capacity(std::max(BUFFER_SIZE, static_cast<std::size_t>(record_length) + 2)),
          in(role == Role::console_output ? nullptr : new char[in_capacity]),
          out(role == Role::console_input ? nullptr : new char[BUFFER_SIZE]),
          line(new char[static_cast<std::size_t>(record_length)]),
          scratch(new char[static_cast<std::size_t>(record_length)]) {}

    const Role role;
    const int fd;
    const std::string name;
    const int record_length;
    bool regular = false;     // only regular files are cut
    bool immediate = false;   // console output on a terminal: every line at once
    bool cut_pending = true;  // the next line written cuts the file behind itself
    bool cut_owed = false;    // that cut is done when the buffer is next emptied
    bool data_ended = false;  // character 26 was met
    bool writing = false;     // the write buffer is in use, the read buffer empty
    bool failed = false;      // a write, cut or close failed: never touched again
    bool closed = false;
    off_t fd_offset = 0;  // where the system's file position stands

    // Read buffer: bytes from file offset in_offset; unread ones from in_begin to in_end.
    const std::size_t in_capacity;
    std::unique_ptr<char[]> in;
    std::size_t in_begin = 0;
    std::size_t in_end = 0;
    off_t in_offset = 0;
    bool in_eof = false;

    std::unique_ptr<char[]> out;
    std::size_t out_length = 0;

    std::unique_ptr<char[]> line;     // the kept part of an over-long line
    std::unique_ptr<char[]> scratch;  // line_scratch

    std::size_t record() const { return static_cast<std::size_t>(record_length); }
    void drop_read_buffer(off_t at) {
        in_begin = in_end = 0;
        in_offset = at;
        in_eof = false;
    }
};

namespace {

// Everything a run keeps until its end: the console and every opened file, so that a run error
// can flush and close them. Never destroyed: the closing runs from end_run, report_run_error or,
// when main simply returns, from an exit handler.
struct RunState {
    SequentialFile input{Role::console_input, STDIN_FILENO, "console", DEFAULT_RECORD_LENGTH};
    SequentialFile output{Role::console_output, STDOUT_FILENO, "console", DEFAULT_RECORD_LENGTH};
    std::vector<std::unique_ptr<SequentialFile>> files;
    bool ended = false;
    RunErrorHandler error_handler = nullptr;
};

void close_at_exit();

RunState& run_state() {
    static RunState* state = [] {
        prepare_run_process();
        auto* created = new RunState;
        created->output.immediate = isatty(STDOUT_FILENO) == 1;
        std::atexit(close_at_exit);
        return created;
    }();
    return *state;
}

Condition write_all(int fd, const char* data, std::size_t size, off_t& offset) {
    bool took_part = false;
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (took_part && errno == ENOSPC) return {0, true};
            return {errno, false};
        }
        if (n == 0) return {0, true};
        took_part = true;
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return {};
}

// Empties the write buffer into the file and makes a cut that is owed.
Condition empty_buffer(SequentialFile& file) {
    if (file.failed) return {};
    const std::size_t length = file.out_length;
    file.out_length = 0;
    if (const Condition c = write_all(file.fd, file.out.get(), length, file.fd_offset);
        c.failed()) {
        return c;
    }
    if (file.cut_owed) {
        file.cut_owed = false;
        if (file.regular && ::ftruncate(file.fd, file.fd_offset) != 0) return {errno, false};
    }
    return {};
}

void empty_or_fail(SequentialFile& file) {
    if (const Condition c = empty_buffer(file); c.failed()) {
        file.failed = true;
        report_file_condition(file, c.text());
    }
}

void flush_console_output() {
    empty_or_fail(run_state().output);
}

bool close_everything();

// Acts on an ending signal that has arrived: every file flushed and closed as after a run error,
// then the process ends by that signal. Checked at every buffer exchange with a file and around
// console waits, so a record loop meets it within one buffer and costs no system call for it.
void end_if_signalled() {
    const int signal = pending_ending_signal();
    if (signal == 0 || run_state().ended) return;
    close_everything();
    end_by_signal(signal);
}

// Every file's buffered lines, with the cut they owe, reach the file: done before a pause and
// before the console may wait for the user, so the files hold at least what the console has
// reported while the user decides, or ends the program there.
void flush_files() {
    for (const auto& file : run_state().files) {
        if (!file->closed) empty_or_fail(*file);
    }
}

// Before a console read: when it would wait, the files are flushed first; then it waits for
// input or for an ending signal. Input already there costs one poll and no flush.
void prepare_console_wait() {
    if (console_input_ready()) return;
    flush_files();
    if (!wait_for_console_input()) end_if_signalled();
}

void seek_or_fail(SequentialFile& file, off_t at) {
    if (file.fd_offset == at) return;
    if (::lseek(file.fd, at, SEEK_SET) < 0) report_file_condition(file, std::strerror(errno));
    file.fd_offset = at;
}

// Files are read and written at one position: switching from reading to writing puts the
// system's position back to the first unread character, switching back empties the writes.
void start_writing(SequentialFile& file) {
    if (file.writing) return;
    if (file.role == Role::file) {
        const off_t at = file.in_offset + static_cast<off_t>(file.in_begin);
        seek_or_fail(file, at);
        file.drop_read_buffer(at);
        file.data_ended = false;
    }
    file.writing = true;
}

void start_reading(SequentialFile& file) {
    if (!file.writing) return;
    empty_or_fail(file);
    file.writing = false;
    file.drop_read_buffer(file.fd_offset);
}

// Moves the unread bytes to the front and reads more behind them. Returns false on a read error
// (the error is in errno).
bool fill(SequentialFile& file) {
    const std::size_t unread = file.in_end - file.in_begin;
    if (file.in_begin > 0) {
        std::memmove(file.in.get(), file.in.get() + file.in_begin, unread);
        file.in_offset += static_cast<off_t>(file.in_begin);
        file.in_begin = 0;
        file.in_end = unread;
    }
    for (;;) {
        const ssize_t n =
            ::read(file.fd, file.in.get() + file.in_end, file.in_capacity - file.in_end);
        if (n < 0 && errno == EINTR) {
            end_if_signalled();
            continue;
        }
        if (n < 0) return false;
        if (n == 0) file.in_eof = true;
        file.in_end += static_cast<std::size_t>(n);
        file.fd_offset += n;
        return true;
    }
}

void fill_file(SequentialFile& file) {
    end_if_signalled();
    if (!fill(file)) report_file_condition(file, std::strerror(errno));
}

// Passes over the rest of an over-long line, up to and including its LF.
void skip_rest_of_line(SequentialFile& file) {
    for (;;) {
        char* begin = file.in.get() + file.in_begin;
        const std::size_t unread = file.in_end - file.in_begin;
        const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', unread));
        const std::size_t part = lf != nullptr ? static_cast<std::size_t>(lf - begin) : unread;
        if (const auto* end = static_cast<const char*>(std::memchr(begin, END_OF_DATA, part))) {
            file.in_begin += static_cast<std::size_t>(end - begin);
            file.data_ended = true;
            return;
        }
        if (lf != nullptr) {
            file.in_begin += part + 1;
            return;
        }
        file.in_begin = file.in_end;
        if (file.in_eof) return;
        fill_file(file);
    }
}

// The first LF or character 26 among the n bytes, or nullptr: one pass over a line instead of a
// search for each, eight bytes at a time.
const char* find_line_mark(const char* begin, std::size_t n) {
    const auto marks_in = [&](std::size_t at) {
        const std::uint64_t word = load_word(begin + at);
        return bytes_equal(word, '\n') | bytes_equal(word, END_OF_DATA);
    };
    if (n < 8) {
        for (std::size_t i = 0; i < n; ++i) {
            if (begin[i] == '\n' || begin[i] == END_OF_DATA) return begin + i;
        }
        return nullptr;
    }
    for (std::size_t at = 0; at + 8 <= n; at += 8) {
        if (const std::uint64_t marks = marks_in(at)) return begin + at + first_flagged_byte(marks);
    }
    // The last eight bytes, overlapping bytes already found to hold no mark.
    if (const std::uint64_t marks = marks_in(n - 8))
        return begin + n - 8 + first_flagged_byte(marks);
    return nullptr;
}

bool read_file_line(SequentialFile& file, std::string_view& line) {
    const std::size_t length = file.record();
    for (;;) {
        if (file.data_ended) return false;
        char* begin = file.in.get() + file.in_begin;
        const std::size_t unread = file.in_end - file.in_begin;
        // The first length + 2 characters decide: a line end among them (a full record may be
        // followed by CR LF), or an over-long line, whose first `length` characters are kept
        // either way. A character 26 before the first LF ends the data.
        const std::size_t look = std::min(unread, length + 2);
        const char* const mark = find_line_mark(begin, look);
        if (mark != nullptr && *mark == END_OF_DATA) {
            const auto before = static_cast<std::size_t>(mark - begin);
            file.in_begin += before;
            file.data_ended = true;
            if (before == 0) return false;
            line = {begin, std::min(before, length)};
            return true;
        }
        if (mark != nullptr) {  // the LF
            const auto part = static_cast<std::size_t>(mark - begin);
            std::size_t n = part;
            if (n > 0 && begin[n - 1] == '\r') --n;
            line = {begin, std::min(n, length)};
            file.in_begin += part + 1;
            return true;
        }
        if (unread > length) {
            std::memcpy(file.line.get(), begin, length);
            file.in_begin += length;
            skip_rest_of_line(file);
            line = {file.line.get(), length};
            return true;
        }
        if (file.in_eof) {
            if (unread == 0) return false;
            line = {begin, unread};
            file.in_begin = file.in_end;
            return true;
        }
        fill_file(file);
    }
}

bool read_console_line(SequentialFile& console, std::string_view& line) {
    flush_console_output();
    const std::size_t length = console.record();
    for (;;) {
        if (console.data_ended) return false;
        char* begin = console.in.get() + console.in_begin;
        const std::size_t unread = console.in_end - console.in_begin;
        const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', unread));
        // A line longer than the whole buffer is taken in parts.
        if (lf != nullptr || console.in_eof || unread == console.in_capacity) {
            const std::size_t part = lf != nullptr ? static_cast<std::size_t>(lf - begin) : unread;
            if (lf == nullptr && part == 0) return false;
            std::size_t n = part;
            if (lf != nullptr && n > 0 && begin[n - 1] == '\r') --n;
            if (std::memchr(begin, END_OF_DATA, n) != nullptr) {
                console.data_ended = true;
                return false;
            }
            if (n > length) {  // a typed line longer than the record: several lines
                line = {begin, length};
                console.in_begin += length;
                return true;
            }
            line = {begin, n};
            console.in_begin += lf != nullptr ? part + 1 : part;
            return true;
        }
        prepare_console_wait();
        if (!fill(console)) console.in_eof = true;  // an unreadable console is its end
    }
}

void append(SequentialFile& file, std::string_view text) {
    while (!text.empty()) {
        if (file.out_length == BUFFER_SIZE) empty_or_fail(file);
        const std::size_t n = std::min(text.size(), BUFFER_SIZE - file.out_length);
        std::memcpy(file.out.get() + file.out_length, text.data(), n);
        file.out_length += n;
        text.remove_prefix(n);
    }
}

// The text and CR LF; in one step when the buffer has room for both.
void append_line(SequentialFile& file, std::string_view text) {
    if (text.size() + 2 > BUFFER_SIZE - file.out_length) {
        end_if_signalled();  // while the buffer holds whole lines only
        append(file, text);
        append(file, "\r\n");
        return;
    }
    char* const at = file.out.get() + file.out_length;
    std::memcpy(at, text.data(), text.size());
    at[text.size()] = '\r';
    at[text.size() + 1] = '\n';
    file.out_length += text.size() + 2;
}

[[noreturn]] void bad_operation(const SequentialFile& file) {
    report_file_condition(file, "bad operation");
}

void write_error_line(std::string_view number_text, std::string_view message) {
    std::string error_line = "*ERR* ";
    error_line += number_text;
    error_line += ' ';
    error_line += message;
    error_line += "\r\n";
    SequentialFile& console = run_state().output;
    if (!console.failed) {
        append(console, error_line);
        if (const Condition c = empty_buffer(console); !c.failed()) return;
        console.failed = true;
    }
    off_t ignored = 0;
    write_all(STDERR_FILENO, error_line.data(), error_line.size(), ignored);
}

std::string two_digit_number(IoError number) {
    const int n = std::clamp(static_cast<int>(number), 0, 99);
    std::string text = "IO-";
    text += static_cast<char>('0' + n / 10);
    text += static_cast<char>('0' + n % 10);
    return text;
}

// Flushes and closes every file, then the console; a file that fails there gets its error line
// once. Returns false when any failed.
bool close_everything() {
    RunState& state = run_state();
    state.ended = true;
    bool all_well = true;
    for (const auto& file : state.files) {
        if (file->closed) continue;
        Condition c = empty_buffer(*file);
        file->closed = true;
        if (::close(file->fd) != 0 && !c.failed()) c = {errno, false};
        if (c.failed() && !file->failed) {
            file->failed = true;
            write_error_line(two_digit_number(IoError::file_condition),
                             std::string(c.text()) + ": " + file->name);
        }
        all_well = all_well && !file->failed;
    }
    if (const Condition c = empty_buffer(state.output); c.failed()) {
        state.output.failed = true;
        write_error_line(two_digit_number(IoError::file_condition),
                         std::string(c.text()) + ": " + state.output.name);
    }
    return all_well && !state.output.failed;
}

[[noreturn]] void finish(int status) {
    if (run_state().ended) std::_Exit(status);  // an error while closing: nothing more to do
    if (!close_everything()) status = 1;
    std::exit(status);
}

void close_at_exit() {
    if (run_state().ended) return;
    if (!close_everything()) std::_Exit(1);
}

}  // namespace

SequentialFile& console_input() {
    return run_state().input;
}
SequentialFile& console_output() {
    return run_state().output;
}

SequentialFile& open_file(std::string_view name, int record_length) {
    if (record_length <= 0) throw std::invalid_argument("record length must be positive");
    const std::string path(name);
    // The run's state first: it makes sure no file is opened on a standard descriptor.
    RunState& state = run_state();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    int open_error = fd < 0 ? errno : 0;  // before anything else can change it
    struct stat facts {};
    const bool known = fd >= 0 && ::fstat(fd, &facts) == 0;
    // A pipe can be neither rewound nor cut, and the run's own end open for writing would keep
    // its reading from ever meeting the end: refused like a file that cannot be opened.
    if (known && S_ISFIFO(facts.st_mode)) {
        ::close(fd);
        open_error = ESPIPE;
    }
    if (open_error != 0) {
        const SequentialFile failed(Role::file, -1, path, 1);
        report_file_condition(failed, std::strerror(open_error));
    }
    auto file = std::make_unique<SequentialFile>(Role::file, fd, path, record_length);
    file->regular = known && S_ISREG(facts.st_mode);
    state.files.push_back(std::move(file));
    return *state.files.back();
}

bool read_line(SequentialFile& file, std::string_view& line) {
    switch (file.role) {
        case Role::console_input:
            return read_console_line(file, line);
        case Role::console_output:
            bad_operation(file);
        case Role::file:
            break;
    }
    start_reading(file);
    return read_file_line(file, line);
}

void write_line(SequentialFile& file, std::string_view text) {
    if (file.role == Role::console_input) bad_operation(file);
    if (file.failed) return;
    start_writing(file);
    if (file.cut_pending) {
        file.cut_pending = false;
        file.cut_owed = true;
    }
    append_line(file, text);
    if (file.immediate) empty_or_fail(file);
}

void rewind(SequentialFile& file) {
    if (file.role != Role::file) bad_operation(file);
    start_reading(file);
    seek_or_fail(file, 0);
    file.drop_read_buffer(0);
    file.cut_pending = true;
    file.data_ended = false;
}

void end_file(SequentialFile& file) {
    if (file.role != Role::file) bad_operation(file);
    start_reading(file);
    const off_t at = file.in_offset + static_cast<off_t>(file.in_begin);
    if (file.regular && ::ftruncate(file.fd, at) != 0) {
        file.failed = true;
        report_file_condition(file, std::strerror(errno));
    }
    seek_or_fail(file, at);
    file.drop_read_buffer(at);
    file.cut_pending = false;
}

int record_length(const SequentialFile& file) {
    return file.record_length;
}

std::string_view file_name(const SequentialFile& file) {
    return file.name;
}

std::span<char> line_scratch(SequentialFile& file) {
    return {file.scratch.get(), file.record()};
}

void pause_prompt(std::string_view text) {
    RunState& state = run_state();
    flush_files();
    flush_console_output();
    append(state.output, text);
    flush_console_output();
    SequentialFile& console = state.input;
    if (console.data_ended) return;
    for (;;) {
        char* begin = console.in.get() + console.in_begin;
        const std::size_t unread = console.in_end - console.in_begin;
        if (const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', unread))) {
            console.in_begin += static_cast<std::size_t>(lf - begin) + 1;
            return;
        }
        console.in_begin = console.in_end;
        if (console.in_eof) return;
        prepare_console_wait();
        if (!fill(console)) return;
    }
}

std::string_view run_error_text(IoError number) {
    switch (number) {
        case IoError::bad_character:
            return "invalid character in a number";
        case IoError::file_condition:
            return "end of file";
        case IoError::wrong_field_kind:
            return "field kind does not match its value";
        case IoError::wrong_value_kind:
            return "value of the wrong kind for a number";
        case IoError::record_too_long:
            return "line longer than the record length";
        case IoError::integer_overflow:
            return "integer out of range";
        case IoError::real_overflow:
            return "real number out of range";
    }
    return "run error";
}

void set_run_error_handler(RunErrorHandler handler) {
    run_state().error_handler = handler;
}

void report_run_error(IoError number, std::string_view message) {
    if (run_state().ended) std::_Exit(1);
    if (const RunErrorHandler handler = run_state().error_handler) handler(number, message);
    // The pending console lines go first; if they cannot, the error line goes to standard error.
    SequentialFile& console = run_state().output;
    if (empty_buffer(console).failed()) console.failed = true;
    write_error_line(two_digit_number(number), message);
    finish(1);
}

void report_file_condition(const SequentialFile& file, std::string_view condition) {
    std::string message(condition);
    message += ": ";
    message += file.name;
    report_run_error(IoError::file_condition, message);
}

void end_run() {
    finish(0);
}

}  // namespace recordio
