// The open plot metafile: a buffered, read-only text stream of lines that every pass (scan,
// display, export, printing) reads again from its start. Its lines are taken by the rules of every
// data file (recordio/line_buffer.h); a read error ends the lines and is kept for the caller.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "recordio/line_buffer.h"
#include "recordio/sequential_file.h"

namespace viewer {

class Metafile {
  public:
    // Longest line kept; the rest of a longer line is dropped.
    static constexpr std::size_t RECORD_LENGTH = recordio::DEFAULT_RECORD_LENGTH;

    Metafile();
    Metafile(const Metafile&) = delete;
    Metafile& operator=(const Metafile&) = delete;
    ~Metafile() { close(); }

    // Opens an existing regular file for reading; false when it cannot be opened or is no regular
    // file (a folder, a FIFO, a device). Never waits.
    bool open(const std::string& path);
    void close();
    bool is_open() const { return fd_ >= 0; }

    // Back to the first line.
    void rewind();

    // The next line without its line end (LF, or CR LF), cut to RECORD_LENGTH characters; false
    // at the end of the data (the end of the file, or a character 26) and after a read error. The
    // view stays valid until the next call.
    bool next_line(std::string_view& line);

    // The data ended because reading the file failed (an I/O error), not at its end.
    bool failed() const { return failed_; }

  private:
    int fd_ = -1;
    recordio::LineBuffer lines_;
    bool failed_ = false;
};

}  // namespace viewer
