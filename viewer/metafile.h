// The open plot metafile: a buffered, read-only text stream of lines that every pass (scan,
// display, export, printing) reads again from its start.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace viewer {

class Metafile {
  public:
    // Longest line kept; the rest of a longer line is dropped.
    static constexpr std::size_t RECORD_LENGTH = 1024;

    Metafile() = default;
    Metafile(const Metafile&) = delete;
    Metafile& operator=(const Metafile&) = delete;
    ~Metafile() { close(); }

    // Opens an existing regular file for reading; false when it cannot be opened or is no regular
    // file (a folder, a FIFO, a device). Never waits.
    bool open(const std::string& path);
    void close();
    bool is_open() const { return file_ != nullptr; }

    // Back to the first line.
    void rewind();

    // The next line without its line end (LF, or CR LF), cut to RECORD_LENGTH characters; false
    // at the end of the data (the end of the file, or a character 26). The view stays valid until
    // the next call.
    bool next_line(std::string_view& line);

    // The data ended because reading the file failed (a folder, an I/O error), not at its end.
    bool failed() const { return failed_; }

  private:
    bool refill();
    void skip_rest_of_line();

    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0;  // first unread byte in buffer_
    std::size_t end_ = 0;    // one past the last byte read into buffer_
    bool file_ended_ = false;
    bool failed_ = false;
    bool data_ended_ = false;  // a character 26 was met
    bool skipping_ = false;    // the last line was cut; its rest is still unread
    char long_line_[RECORD_LENGTH] = {};
};

}  // namespace viewer
