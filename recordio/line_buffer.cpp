#include "recordio/line_buffer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace recordio {

namespace {

// The first LF or character 26 among the n bytes, or nullptr: the LF first, then a character 26
// before it; the C library's searches take many bytes a step.
const char* find_line_mark(const char* begin, std::size_t n) {
    const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', n));
    const std::size_t part = lf != nullptr ? static_cast<std::size_t>(lf - begin) : n;
    const auto* end = static_cast<const char*>(std::memchr(begin, END_OF_DATA, part));
    return end != nullptr ? end : lf;
}

}  // namespace

LineBuffer::LineBuffer(std::size_t record_length, std::size_t capacity)
    : record_length_(record_length),
      capacity_(std::max(capacity, record_length + 2)),
      data_(new char[capacity_]),
      kept_(new char[record_length]) {}

void LineBuffer::restart(off_t at) {
    begin_ = end_ = 0;
    offset_ = at;
    end_of_file_ = false;
    passing_ = false;
}

// Passes over the rest of an over-long line, up to and including its LF; false when the buffer
// ran out first. A character 26 on the way ends the data there.
bool LineBuffer::pass_rest_of_line() {
    const char* begin = data_.get() + begin_;
    const std::size_t unread = end_ - begin_;
    const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', unread));
    const std::size_t part = lf != nullptr ? static_cast<std::size_t>(lf - begin) : unread;
    if (const auto* end = static_cast<const char*>(std::memchr(begin, END_OF_DATA, part))) {
        begin_ += static_cast<std::size_t>(end - begin);
        data_ended_ = true;
        return true;
    }
    if (lf != nullptr) {
        begin_ += part + 1;
        return true;
    }
    begin_ = end_;
    return end_of_file_;
}

LineStep take_line(LineBuffer& buffer, std::string_view& line) {
    const std::size_t length = buffer.record_length_;
    if (buffer.passing_) {
        if (!buffer.pass_rest_of_line()) return LineStep::more;
        buffer.passing_ = false;
        line = {buffer.kept_.get(), length};
        return LineStep::line;
    }
    if (buffer.data_ended_) return LineStep::end;
    char* begin = buffer.data_.get() + buffer.begin_;
    const std::size_t unread = buffer.end_ - buffer.begin_;
    // The first length + 2 characters decide: a line end among them (a full record may be
    // followed by CR LF), or an over-long line, whose first `length` characters are kept either
    // way. A character 26 before the first LF ends the data.
    const char* const mark = find_line_mark(begin, std::min(unread, length + 2));
    if (mark != nullptr && *mark == END_OF_DATA) {
        const auto before = static_cast<std::size_t>(mark - begin);
        buffer.begin_ += before;
        buffer.data_ended_ = true;
        if (before == 0) return LineStep::end;
        line = {begin, std::min(before, length)};
        return LineStep::line;
    }
    if (mark != nullptr) {  // the LF
        const auto part = static_cast<std::size_t>(mark - begin);
        std::size_t n = part;
        if (n > 0 && begin[n - 1] == '\r') --n;
        line = {begin, std::min(n, length)};
        buffer.begin_ += part + 1;
        return LineStep::line;
    }
    if (unread > length) {
        std::memcpy(buffer.kept_.get(), begin, length);
        buffer.begin_ += length;
        buffer.passing_ = true;
        return take_line(buffer, line);
    }
    if (buffer.end_of_file_) {
        if (unread == 0) return LineStep::end;
        line = {begin, unread};
        buffer.begin_ = buffer.end_;
        return LineStep::line;
    }
    return LineStep::more;
}

int read_more(LineBuffer& buffer, int fd) {
    const std::size_t unread = buffer.end_ - buffer.begin_;
    if (buffer.begin_ > 0) {
        std::memmove(buffer.data_.get(), buffer.data_.get() + buffer.begin_, unread);
        buffer.offset_ += static_cast<off_t>(buffer.begin_);
        buffer.begin_ = 0;
        buffer.end_ = unread;
    }
    const ssize_t n = ::read(fd, buffer.data_.get() + buffer.end_, buffer.capacity_ - buffer.end_);
    if (n < 0) return errno;
    if (n == 0) buffer.end_of_file_ = true;
    buffer.end_ += static_cast<std::size_t>(n);
    return 0;
}

}  // namespace recordio
