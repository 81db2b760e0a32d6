#include "viewer/metafile.h"

#include <cstring>

#include "viewer/regular_file.h"

namespace viewer {

namespace {
constexpr std::size_t BUFFER_SIZE = std::size_t{1} << 16;
constexpr char END_OF_DATA_CHAR = 26;
}  // namespace

bool Metafile::open(const std::string& path) {
    close();
    file_ = open_regular_file(path);
    if (file_ == nullptr) return false;
    if (!buffer_) buffer_ = std::make_unique<char[]>(BUFFER_SIZE);
    rewind();
    return true;
}

void Metafile::close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    begin_ = end_ = 0;
}

void Metafile::rewind() {
    if (file_ == nullptr) return;
    std::clearerr(file_);
    std::fseek(file_, 0, SEEK_SET);
    begin_ = end_ = 0;
    file_ended_ = false;
    failed_ = false;
    data_ended_ = false;
    skipping_ = false;
}

// Moves the unread bytes to the front and reads more behind them; false when nothing was added.
bool Metafile::refill() {
    if (file_ended_) return false;
    const std::size_t kept = end_ - begin_;
    if (begin_ > 0 && kept > 0) std::memmove(buffer_.get(), buffer_.get() + begin_, kept);
    begin_ = 0;
    end_ = kept;
    const std::size_t got = std::fread(buffer_.get() + end_, 1, BUFFER_SIZE - end_, file_);
    end_ += got;
    if (got == 0) {
        file_ended_ = true;
        failed_ = std::ferror(file_) != 0;
    }
    return got > 0;
}

// Drops bytes up to and including the next LF; a character 26 on the way ends the data.
void Metafile::skip_rest_of_line() {
    for (;;) {
        const char* start = buffer_.get() + begin_;
        const std::size_t available = end_ - begin_;
        const void* lf = std::memchr(start, '\n', available);
        const std::size_t length =
            lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - start)
                          : available;
        if (std::memchr(start, END_OF_DATA_CHAR, length) != nullptr) data_ended_ = true;
        if (lf != nullptr) {
            begin_ += length + 1;
            return;
        }
        begin_ = end_;
        if (data_ended_ || !refill()) return;
    }
}

bool Metafile::next_line(std::string_view& line) {
    if (file_ == nullptr) return false;
    if (skipping_) {
        skipping_ = false;
        skip_rest_of_line();
    }
    if (data_ended_) return false;
    const void* lf = nullptr;
    for (;;) {
        lf = std::memchr(buffer_.get() + begin_, '\n', end_ - begin_);
        if (lf != nullptr || end_ - begin_ == BUFFER_SIZE || !refill()) break;
    }
    const char* start = buffer_.get() + begin_;
    const std::size_t available = end_ - begin_;
    if (lf == nullptr && available == 0) return false;
    std::size_t length =
        lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : available;
    if (lf == nullptr && available == BUFFER_SIZE) {
        // A line longer than the buffer: keep its start, skip the rest at the next call.
        std::memcpy(long_line_, start, RECORD_LENGTH);
        begin_ = end_;
        skipping_ = true;
        start = long_line_;
        length = RECORD_LENGTH;
    } else {
        begin_ += lf != nullptr ? length + 1 : length;
        if (lf != nullptr && length > 0 && start[length - 1] == '\r') --length;
    }
    if (const void* eod = std::memchr(start, END_OF_DATA_CHAR, length)) {
        length = static_cast<std::size_t>(static_cast<const char*>(eod) - start);
        data_ended_ = true;
        if (length == 0) return false;
    }
    line = std::string_view(start, length < RECORD_LENGTH ? length : RECORD_LENGTH);
    return true;
}

}  // namespace viewer
