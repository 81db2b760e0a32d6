// A file that the program saves: written under a temporary name beside its final name and
// renamed over it only when complete, so that an interrupted or failed save leaves the old file
// whole and no temporary file behind. A name that is a symbolic link keeps its link: the file it
// leads to is the one replaced.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// Why a save does not write over a file of this type, which is not a regular file (nor a folder:
// a device, a FIFO or a socket), in the language of the menus: "A FIFO, not a regular file".
std::string not_regular_file_reason(mode_t mode);

class ReplacingFile {
  public:
    // Starts the temporary file in the folder of the file to replace: `name`, or the file that
    // `name` leads to through symbolic links (a link that leads nowhere yet: the file it names,
    // which the save creates). First removes the temporary files that saves of processes no
    // longer running left in that folder. The temporary file is always a new one: a name at
    // which anything stands already is passed over for the next. When the file cannot be made,
    // or `name` is no name a file can take (a folder, too long, in a folder that does not exist,
    // a loop of links), or leads to a file that is not a regular file (a device, a FIFO, a
    // socket), which is left as it is, or the new file cannot take the old file's permissions,
    // failure() says why. While the file is open, SIGINT, SIGTERM and SIGHUP remove it before
    // they end the program.
    explicit ReplacingFile(std::string name);
    // Removes the temporary file unless commit() has put it in place.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Adds the bytes at the file's end; false, keeping the first failure, when they cannot be.
    bool append(std::span<const std::uint8_t> bytes);
    // Writes the bytes at `offset` over what is there.
    bool write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes);

    // Makes the file durable, puts it in place of the file to replace and makes the folder's
    // new entry durable too. False, with the old file whole, if a write failed before or the
    // file cannot be flushed or renamed; false too, with the new file in place but perhaps not
    // yet on the disk, if the folder cannot be flushed (a file system that keeps no folders to
    // flush, or a folder this process cannot read, is no failure).
    bool commit();

    bool failed() const { return !failure_.empty(); }
    // Why the save failed, first failure only: the system's text (strerror's), or why a file that
    // is not a regular file is not replaced; empty when there was no failure.
    const std::string& failure() const { return failure_; }
    const std::string& name() const { return name_; }
    // The name the new content is written under until commit() puts it in place; empty when
    // there is no such file (before it is made, after it is put in place or removed).
    const std::string& temporary_name() const { return temporary_name_; }

  private:
    void fail(int error);
    void refuse(std::string reason);
    void discard();

    std::string name_;
    std::string target_;  // the file replaced: `name_`, or where its symbolic links lead
    std::string temporary_name_;
    int fd_ = -1;
    int slot_ = -1;  // the temporary name's place among those a signal removes
    std::string failure_;
    std::uint64_t end_ = 0;
};

}  // namespace platform
