/*
 * Wraps a read-only descriptor and a line buffer. open closes any earlier file and then rewinds,
 * rewind seeks back to the start and resets the buffer, and next_line hands out buffered lines,
 * reading more from the descriptor whenever the buffer asks for it.
 */
#include "viewer/metafile.h"

#include <unistd.h>

#include <cerrno>

#include "viewer/regular_file.h"

namespace viewer {

namespace {
// Large reads: a scan pass over a big plot is bound by how fast its lines come in.
constexpr std::size_t BUFFER_SIZE = std::size_t{1} << 16;
}  // namespace

Metafile::Metafile() : lines_(RECORD_LENGTH, BUFFER_SIZE) {}

bool Metafile::open(const std::string& path) {
    close();
    fd_ = open_regular_file(path);
    if (fd_ < 0) return false;
    rewind();
    return true;
}

void Metafile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    lines_.restart(0);
}

void Metafile::rewind() {
    if (fd_ < 0) return;
    // A successful seek also clears an earlier read error, so each pass starts afresh.
    failed_ = ::lseek(fd_, 0, SEEK_SET) != 0;
    lines_.restart(0);
    lines_.reopen_data();
}

bool Metafile::next_line(std::string_view& line) {
    if (fd_ < 0 || failed_) return false;
    for (;;) {
        switch (recordio::take_line(lines_, line)) {
            case recordio::LineStep::line:
                return true;
            case recordio::LineStep::end:
                return false;
            case recordio::LineStep::more:
                break;
        }
        int error = 0;
        // A read interrupted by a signal is retried; any other error ends the lines until the next
        // rewind.
        do error = recordio::read_more(lines_, fd_);
        while (error == EINTR);
        if (error != 0) {
            failed_ = true;
            return false;
        }
    }
}

}  // namespace viewer
