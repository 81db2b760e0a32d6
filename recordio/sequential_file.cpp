#include "recordio/sequential_file.h"

#include <fcntl.h>
#include <poll.h>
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

#include "recordio/console.h"
#include "recordio/end_run.h"
#include "recordio/line_buffer.h"
#include "recordio/run_error.h"
#include "recordio/run_process.h"

namespace recordio {

namespace {

constexpr std::size_t BUFFER_SIZE = 16384;

// What went wrong with a file: an errno value, or a disk that took fewer characters than given;
// or a write that an ending signal stopped (or, once one has come, a console that would wait),
// which is no failure of the file.
struct Condition {
    int error = 0;
    bool disk_full = false;
    bool interrupted = false;
    bool failed() const { return error != 0 || disk_full; }
    std::string_view text() const {
        return disk_full ? std::string_view("disk full") : std::string_view(std::strerror(error));
    }
};

enum class Role : std::uint8_t { file, console_input, console_output };

// How a write meets the ending signals.
enum class Waiting : std::uint8_t {
    whatever_comes,      // data files: written whole, however long the descriptor takes
    gives_way,           // the console during the run: stops when an ending signal arrives
    brief_after_signal,  // the console and standard error once the run has met its end: they
                         // wait as during the run until an ending signal comes, then take only
                         // what they take without waiting
};

}  // namespace

class SequentialFile {
  public:
    SequentialFile(Role role, int fd, std::string name, int record_length)
        : role(role),
          fd(fd),
          name(std::move(name)),
          record_length(record_length),
          lines(static_cast<std::size_t>(record_length), BUFFER_SIZE),
          out(role == Role::console_input ? nullptr : new char[BUFFER_SIZE]),
          scratch(new char[static_cast<std::size_t>(record_length)]) {}

    const Role role;
    const int fd;
    const std::string name;
    const int record_length;
    bool regular = false;     // only regular files are cut
    bool immediate = false;   // console output on a terminal: every line at once
    bool cut_pending = true;  // the next line written cuts the file behind itself
    bool cut_owed = false;    // that cut is done when the buffer is next emptied
    bool writing = false;     // the write buffer is in use, the read buffer empty
    bool failed = false;      // a write, cut or close failed, or the console was given up: never
                              // touched again
    bool closed = false;
    off_t fd_offset = 0;  // where the system's file position stands

    LineBuffer lines;  // what was read and not yet taken

    std::unique_ptr<char[]> out;
    std::size_t out_length = 0;

    std::unique_ptr<char[]> scratch;  // line_scratch

    std::size_t record() const { return static_cast<std::size_t>(record_length); }
};

namespace {

// Everything a run keeps until its end: the console and every opened file, so that a run error
// can flush and close them. Never destroyed: the closing runs from end_run, report_run_error or,
// when main simply returns, from an exit handler.
struct RunState {
    SequentialFile input{Role::console_input, STDIN_FILENO, "console", DEFAULT_RECORD_LENGTH};
    SequentialFile output{Role::console_output, STDOUT_FILENO, "console", DEFAULT_RECORD_LENGTH};
    std::vector<std::unique_ptr<SequentialFile>> files;
    bool closing = false;  // an error line or the closing is being written
    bool ended = false;    // the closing has begun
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

// Writes the bytes, counting in `written` those that reached the file. While the descriptor takes
// no more (a non-blocking one whose pipe is full) it waits until it does. A write that gives way
// to the ending signals neither starts nor goes on once one has arrived, also when it arrives
// while a blocking write waits (which then returns early); a brief one then goes on with what the
// descriptor takes without waiting, and stops where it would wait; a data file's write carries on.
Condition write_all(int fd, std::string_view bytes, Waiting waiting, std::size_t& written) {
    written = 0;
    const bool yields = waiting != Waiting::whatever_comes;
    const YieldingWrite watch(yields);
    while (written < bytes.size()) {
        const bool signalled = yields && pending_ending_signal() != 0;
        if (signalled && waiting == Waiting::gives_way) return {0, false, true};
        const char* const rest = bytes.data() + written;
        const std::size_t left = bytes.size() - written;
        const ssize_t n =
            signalled ? write_without_waiting(fd, rest, left) : ::write(fd, rest, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                if (signalled) return {0, false, true};  // it would wait: the rest is not taken
                if (yields) {
                    wait_for_descriptor(fd, POLLOUT);
                } else {
                    wait_for_descriptor_whatever_comes(fd, POLLOUT);
                }
                continue;
            }
            if (written > 0 && errno == ENOSPC) return {0, true};
            return {errno, false};
        }
        if (n == 0) return {0, true};
        written += static_cast<std::size_t>(n);
    }
    return {};
}

// Console writes give way to an ending signal: the run then acts on it where every file's lines
// are whole (end_if_signalled), and its closing writes the console's held-back output only as far
// as the console takes it without waiting. Data file writes never give way: a buffer that gave
// way in the middle of a line would leave its file ending inside that line.
Waiting waiting_of(const SequentialFile& file) {
    if (file.role == Role::file) return Waiting::whatever_comes;
    return run_state().closing ? Waiting::brief_after_signal : Waiting::gives_way;
}

// Empties the write buffer into the file, making first a cut that is owed: the file is cut where
// the buffer's lines begin, so that it never holds this run's lines followed by old content,
// whatever part of them the system takes (a file-size limit, a full disk) and wherever the
// process is killed. When the cut fails, the buffer is dropped unwritten: the file keeps its old
// content whole, and the cut's failure is the reason given. When an ending signal stops the write
// (the console's only), what was not written stays in the buffer.
Condition empty_buffer(SequentialFile& file) {
    if (file.failed) return {};
    if (file.cut_owed) {
        file.cut_owed = false;
        if (file.regular && ::ftruncate(file.fd, file.fd_offset) != 0) {
            file.out_length = 0;
            return {errno, false};
        }
    }
    std::size_t written = 0;
    const Condition c =
        write_all(file.fd, {file.out.get(), file.out_length}, waiting_of(file), written);
    file.fd_offset += static_cast<off_t>(written);
    file.out_length -= written;
    if (c.interrupted) {
        std::memmove(file.out.get(), file.out.get() + written, file.out_length);
        return c;
    }
    file.out_length = 0;
    return c;
}

void end_if_signalled();

void empty_or_fail(SequentialFile& file) {
    const Condition c = empty_buffer(file);
    if (c.interrupted) {
        end_if_signalled();
        file.failed = true;  // the console, with the run closing already: its output is given up
        return;
    }
    if (c.failed()) {
        file.failed = true;
        report_file_condition(file, c.text());
    }
}

void flush_console_output() {
    empty_or_fail(run_state().output);
}

bool close_everything();

// After a closing: an ending signal that arrived meanwhile (one that stopped a console write
// above all) ends the process by that signal.
void end_by_pending_signal() {
    if (const int signal = pending_ending_signal(); signal != 0) end_by_signal(signal);
}

// Acts on an ending signal that has arrived: every file flushed and closed as after a run error,
// then the process ends by that signal. Checked only where every file's buffered lines are whole:
// before a line that passes its buffer's end is appended, before a read refills a buffer, around
// console waits and wherever a console write gave way to the signal; so a record loop meets it
// within one buffer and costs no system call for it, and no file is left ending inside a line.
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
    if (!wait_for_descriptor(STDIN_FILENO, POLLIN)) end_if_signalled();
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
        const off_t at = file.lines.position();
        seek_or_fail(file, at);
        file.lines.restart(at);
        file.lines.reopen_data();
    }
    file.writing = true;
}

void start_reading(SequentialFile& file) {
    if (!file.writing) return;
    empty_or_fail(file);
    file.writing = false;
    file.lines.restart(file.fd_offset);
}

// Reads more into the file's buffer. Returns false on a read error (the error is in errno).
bool fill(SequentialFile& file) {
    for (;;) {
        const int error = read_more(file.lines, file.fd);
        if (error == EINTR) {
            end_if_signalled();
            continue;
        }
        file.fd_offset = file.lines.read_end();
        errno = error;
        return error == 0;
    }
}

bool read_file_line(SequentialFile& file, std::string_view& line) {
    for (;;) {
        switch (take_line(file.lines, line)) {
            case LineStep::line:
                return true;
            case LineStep::end:
                return false;
            case LineStep::more:
                break;
        }
        end_if_signalled();
        if (!fill(file)) report_file_condition(file, std::strerror(errno));
    }
}

bool read_console_line(SequentialFile& console, std::string_view& line) {
    flush_console_output();
    const std::size_t length = console.record();
    LineBuffer& lines = console.lines;
    for (;;) {
        if (lines.data_ended()) return false;
        const char* begin = lines.unread().data();
        const std::size_t unread = lines.unread().size();
        const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', unread));
        // A line longer than the whole buffer is taken in parts.
        if (lf != nullptr || lines.at_end_of_file() || unread == lines.capacity()) {
            const std::size_t part = lf != nullptr ? static_cast<std::size_t>(lf - begin) : unread;
            if (lf == nullptr && part == 0) return false;
            std::size_t n = part;
            if (lf != nullptr && n > 0 && begin[n - 1] == '\r') --n;
            if (std::memchr(begin, END_OF_DATA, n) != nullptr) {
                lines.end_data();
                return false;
            }
            if (n > length) {  // a typed line longer than the record: several lines
                line = {begin, length};
                lines.consume(length);
                return true;
            }
            line = {begin, n};
            lines.consume(lf != nullptr ? part + 1 : part);
            return true;
        }
        prepare_console_wait();
        if (fill(console)) continue;
        // A descriptor shared with another reader can lose its input between the wait and the
        // read: wait again. Any other failure is the console's, with the system's reason.
        if (errno == EAGAIN || errno == EWOULDBLOCK) continue;
        report_file_condition(console, std::strerror(errno));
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

// Console output once the run has met its end: the held-back lines, then `text`. Returns whether
// the console took all of it. A console that fails, or that would wait once an ending signal has
// come, is given up: what it did not take is dropped, and it is written no more.
bool console_takes(SequentialFile& console, std::string_view text) {
    if (console.failed) return false;
    Condition c = empty_buffer(console);
    if (!c.failed() && !c.interrupted) {
        std::size_t written = 0;
        c = write_all(console.fd, text, waiting_of(console), written);
    }
    if (!c.failed() && !c.interrupted) return true;
    console.out_length = 0;
    console.failed = true;
    return false;
}

// The error line goes to the console after its held-back lines, or to standard error where the
// console does not take it: every failure is told, also after an ending signal.
void write_error_line(std::string_view number_text, std::string_view message) {
    std::string error_line = "*ERR* ";
    error_line += number_text;
    error_line += ' ';
    error_line += message;
    error_line += "\r\n";
    if (console_takes(run_state().output, error_line)) return;
    std::size_t written = 0;
    write_all(STDERR_FILENO, error_line, Waiting::brief_after_signal, written);
}

std::string two_digit_number(IoError number) {
    const int n = std::clamp(static_cast<int>(number), 0, 99);
    std::string text = "IO-";
    text += static_cast<char>('0' + n / 10);
    text += static_cast<char>('0' + n % 10);
    return text;
}

// Flushes and closes every file, then the console; a file that fails there gets its error line
// once. The ending signals are held while the files are written, cut and closed, so that a second
// one cannot end the process in the middle of that (EndingSignalsHeld); the error lines follow,
// since a console write may wait for a reader and must give way to a signal, after which it takes
// only what the console takes at once. Returns false when any failed.
bool close_everything() {
    RunState& state = run_state();
    state.closing = true;
    state.ended = true;
    bool all_well = true;
    std::vector<std::string> failures;
    {
        const EndingSignalsHeld held;
        for (const auto& file : state.files) {
            if (file->closed) continue;
            Condition c = empty_buffer(*file);
            file->closed = true;
            if (::close(file->fd) != 0 && !c.failed()) c = {errno, false};
            if (c.failed() && !file->failed) {
                file->failed = true;
                failures.push_back(std::string(c.text()) + ": " + file->name);
            }
            all_well = all_well && !file->failed;
        }
    }
    for (const std::string& failure : failures) {
        write_error_line(two_digit_number(IoError::file_condition), failure);
    }
    bool console_well = true;
    if (const Condition c = empty_buffer(state.output); c.failed()) {
        state.output.failed = true;
        console_well = false;
        write_error_line(two_digit_number(IoError::file_condition),
                         std::string(c.text()) + ": " + state.output.name);
    } else if (c.interrupted) {
        state.output.failed = true;  // an ending signal, and a console that would wait: dropped
    }
    return all_well && console_well;
}

[[noreturn]] void finish(int status) {
    if (run_state().ended) std::_Exit(status);  // an error while closing: nothing more to do
    if (!close_everything()) status = 1;
    end_by_pending_signal();
    std::exit(status);
}

void close_at_exit() {
    if (run_state().ended) return;
    const bool all_well = close_everything();
    end_by_pending_signal();
    if (!all_well) std::_Exit(1);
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
    // A file whose kind is not known might be a regular file that is never cut: refused.
    if (fd >= 0 && ::fstat(fd, &facts) != 0) {
        open_error = errno;
        ::close(fd);
    }
    // A pipe can be neither rewound nor cut, and the run's own end open for writing would keep
    // its reading from ever meeting the end: refused like a file that cannot be opened.
    if (open_error == 0 && S_ISFIFO(facts.st_mode)) {
        ::close(fd);
        open_error = ESPIPE;
    }
    if (open_error != 0) {
        const SequentialFile failed(Role::file, -1, path, 1);
        report_file_condition(failed, std::strerror(open_error));
    }
    auto file = std::make_unique<SequentialFile>(Role::file, fd, path, record_length);
    file->regular = S_ISREG(facts.st_mode);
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
    file.lines.restart(0);
    file.lines.reopen_data();
    file.cut_pending = true;
}

void end_file(SequentialFile& file) {
    if (file.role != Role::file) bad_operation(file);
    start_reading(file);
    const off_t at = file.lines.position();
    if (file.regular && ::ftruncate(file.fd, at) != 0) {
        file.failed = true;
        report_file_condition(file, std::strerror(errno));
    }
    seek_or_fail(file, at);
    file.lines.restart(at);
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
    LineBuffer& lines = console.lines;
    if (lines.data_ended()) return;
    for (;;) {
        const std::string_view unread = lines.unread();
        if (const std::size_t lf = unread.find('\n'); lf != std::string_view::npos) {
            lines.consume(lf + 1);
            return;
        }
        lines.consume(unread.size());
        if (lines.at_end_of_file()) return;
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
    run_state().closing = true;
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
