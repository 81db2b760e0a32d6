// A file that the program saves: written under a temporary name beside its final name and
// renamed over it only when complete, so that an interrupted or failed save leaves the old file
// whole and no temporary file behind.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

class ReplacingFile {
  public:
    // Starts the temporary file in `name`'s folder. When it cannot be made, or `name` is no name
    // a file can take (a folder, too long, in a folder that does not exist), failure() says why.
    // While the file is open, SIGINT, SIGTERM and SIGHUP remove it before they end the program.
    explicit ReplacingFile(std::string name);
    // Removes the temporary file unless commit() has put it in place.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Adds the bytes at the file's end; false, keeping the first failure, when they cannot be.
    bool append(std::span<const std::uint8_t> bytes);
    // Writes the bytes at `offset` over what is there.
    bool write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes);

    // Makes the file durable and puts it in place of `name`; false (and nothing in place) if a
    // write failed before or this fails.
    bool commit();

    bool failed() const { return error_ != 0; }
    // The system's text for the first failure (strerror's), empty when there was none.
    std::string failure() const;
    const std::string& name() const { return name_; }

  private:
    void fail(int error);
    void discard();

    std::string name_;
    std::string temporary_name_;
    int fd_ = -1;
    int slot_ = -1;  // the temporary name's place among those a signal removes
    int error_ = 0;
    std::uint64_t end_ = 0;
};

}  // namespace platform
