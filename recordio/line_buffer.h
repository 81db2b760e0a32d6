// The lines of a data file, taken from a read buffer by the rules every reader of a data file
// shares: a line ends at LF and a CR right before the LF is dropped (any other CR is data); a
// character 26 ends the data; a line longer than the record length keeps its first record-length
// characters and the rest is passed over. The buffer never reads by itself: when it needs more
// bytes it says so, and its owner reads them (read_more) and decides what a failure means, so
// that a console program can end its run and the viewer can show a message.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string_view>

namespace recordio {

// The character that ends the data wherever it stands (a DOS end-of-file mark).
inline constexpr char END_OF_DATA = 26;

enum class LineStep {
    line,  // a line was taken
    end,   // the data has ended: the end of the file, or a character 26
    more,  // the buffer needs more bytes of the file (read_more) before the next line is known
};

class LineBuffer {
  public:
    // Room for `capacity` bytes of the file (at least record_length + 2 are kept).
    LineBuffer(std::size_t record_length, std::size_t capacity);

    // Forgets what was read; the next byte read is the file's byte `at`.
    void restart(off_t at);

    // Where the next unread byte stands in the file, and where the bytes read so far end.
    off_t position() const { return offset_ + static_cast<off_t>(begin_); }
    off_t read_end() const { return offset_ + static_cast<off_t>(end_); }

    std::size_t record_length() const { return record_length_; }
    std::size_t capacity() const { return capacity_; }

    // The unread bytes as they stand in the buffer, and marking `n` of them read (for the
    // console, which takes its lines by rules of its own).
    std::string_view unread() const { return {data_.get() + begin_, end_ - begin_}; }
    void consume(std::size_t n) { begin_ += n; }
    bool at_end_of_file() const { return end_of_file_; }
    void take_as_end_of_file() { end_of_file_ = true; }
    bool data_ended() const { return data_ended_; }
    void end_data() { data_ended_ = true; }
    void reopen_data() { data_ended_ = false; }

  private:
    friend LineStep take_line(LineBuffer&, std::string_view&);
    friend int read_more(LineBuffer&, int fd);
    bool pass_rest_of_line();

    std::size_t record_length_;
    std::size_t capacity_;
    std::unique_ptr<char[]> data_;
    std::unique_ptr<char[]> kept_;  // the first record-length characters of an over-long line
    std::size_t begin_ = 0;         // first unread byte
    std::size_t end_ = 0;           // one past the last byte read
    off_t offset_ = 0;              // the file position of data_[0]
    bool end_of_file_ = false;
    bool data_ended_ = false;  // a character 26 was met
    bool passing_ = false;     // the kept part of an over-long line waits for the line's end
};

// Takes the next line; the view stays valid until the buffer is next changed.
LineStep take_line(LineBuffer& buffer, std::string_view& line);

// Reads more of the file from `fd` behind the unread bytes, which must leave room (as they do
// whenever take_line asks for more); reaching the end of the file counts as
// success. Returns 0, or the errno of a failed read (EINTR included: the owner decides whether to
// try again).
int read_more(LineBuffer& buffer, int fd);

}  // namespace recordio
