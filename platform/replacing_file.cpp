#include "platform/replacing_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

// The temporary names that an ending signal removes. A name is written into its slot before the
// file is made and the slot is armed; the handler reads only armed slots, so it needs nothing
// but unlink, which is async-signal-safe.
struct Slot {
    std::atomic<bool> taken{false};
    std::atomic<bool> armed{false};
    std::array<char, PATH_MAX> name{};
};
constexpr int SLOT_COUNT = 4;
std::array<Slot, SLOT_COUNT> slots;

constexpr std::array<int, 3> ENDING_SIGNALS = {SIGINT, SIGTERM, SIGHUP};
std::array<struct sigaction, ENDING_SIGNALS.size()> actions_before{};

std::size_t signal_index(int signal) {
    for (std::size_t i = 0; i < ENDING_SIGNALS.size(); ++i) {
        if (ENDING_SIGNALS[i] == signal) return i;
    }
    return 0;
}

extern "C" void remove_temporary_files(int signal) {
    const int saved_errno = errno;
    for (Slot& slot : slots) {
        if (slot.armed.load(std::memory_order_acquire)) ::unlink(slot.name.data());
    }
    // Then the signal does what it did before: normally it ends the program, once this handler
    // returns and the signal is unblocked.
    ::sigaction(signal, &actions_before[signal_index(signal)], nullptr);
    ::raise(signal);
    errno = saved_errno;
}

// Before each file: the ending signals that the program neither ignores nor has already handed
// to this handler remove the temporary files first, then act as they did before.
void install_signal_handlers() {
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    for (std::size_t i = 0; i < ENDING_SIGNALS.size(); ++i) {
        struct sigaction now {};
        if (::sigaction(ENDING_SIGNALS[i], nullptr, &now) != 0) continue;
        if (now.sa_handler == SIG_IGN || now.sa_handler == remove_temporary_files) continue;
        actions_before[i] = now;
        struct sigaction action {};
        action.sa_handler = remove_temporary_files;
        action.sa_flags = SA_RESTART;  // a handler before it that returns sees no EINTR either
        sigemptyset(&action.sa_mask);
        for (const int signal : ENDING_SIGNALS) sigaddset(&action.sa_mask, signal);
        ::sigaction(ENDING_SIGNALS[i], &action, nullptr);
    }
}

// Claims a free slot and arms it with `name`; -1 when none is free or the name does not fit.
int arm_slot(const std::string& name) {
    if (name.size() >= PATH_MAX) return -1;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        Slot& slot = slots[static_cast<std::size_t>(i)];
        if (slot.taken.exchange(true)) continue;
        std::memcpy(slot.name.data(), name.c_str(), name.size() + 1);
        slot.armed.store(true, std::memory_order_release);
        return i;
    }
    return -1;
}

void disarm_slot(int index) {
    if (index < 0) return;
    Slot& slot = slots[static_cast<std::size_t>(index)];
    slot.armed.store(false, std::memory_order_release);
    slot.taken.store(false);
}

// "<folder of name>/.saving-<process>-<n>.tmp": short, so that a name near the system's limit
// still has room for it, and in the same folder, so that the rename stays on one file system.
std::string temporary_name_for(const std::string& name) {
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = name.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    return folder + ".saving-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
           ".tmp";
}

}  // namespace

ReplacingFile::ReplacingFile(std::string name) : name_(std::move(name)) {
    struct stat old {};
    const bool exists = ::stat(name_.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        fail(errno);  // too long, a file where a folder should be, no access to the folder ...
        return;
    }
    if (exists && S_ISDIR(old.st_mode)) {
        fail(EISDIR);
        return;
    }
    if (name_.empty()) {
        fail(ENOENT);
        return;
    }
    install_signal_handlers();
    temporary_name_ = temporary_name_for(name_);
    slot_ = arm_slot(temporary_name_);
    fd_ = ::open(temporary_name_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                 0666);
    if (fd_ < 0) {
        const int error = errno;
        disarm_slot(slot_);
        slot_ = -1;
        fail(error);
        return;
    }
    // The new file keeps the old one's permissions.
    if (exists && S_ISREG(old.st_mode)) ::fchmod(fd_, old.st_mode & 07777);
}

ReplacingFile::~ReplacingFile() {
    discard();
}

void ReplacingFile::fail(int error) {
    if (error_ == 0) error_ = error == 0 ? EIO : error;
}

std::string ReplacingFile::failure() const {
    return error_ == 0 ? std::string() : std::string(std::strerror(error_));
}

bool ReplacingFile::write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    if (failed() || fd_ < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                         static_cast<off_t>(offset + done));
        if (written < 0) {
            if (errno == EINTR) continue;
            fail(errno);
            return false;
        }
        if (written == 0) {
            fail(ENOSPC);
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    end_ = std::max(end_, offset + bytes.size());
    return true;
}

bool ReplacingFile::append(std::span<const std::uint8_t> bytes) {
    return write_at(end_, bytes);
}

bool ReplacingFile::commit() {
    if (fd_ < 0) return false;
    if (!failed() && ::fsync(fd_) != 0) fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && !failed()) fail(errno);
    if (!failed() && ::rename(temporary_name_.c_str(), name_.c_str()) != 0) fail(errno);
    if (failed()) {
        discard();
        return false;
    }
    disarm_slot(slot_);
    slot_ = -1;
    temporary_name_.clear();
    return true;
}

void ReplacingFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_name_.empty()) {
        ::unlink(temporary_name_.c_str());
        temporary_name_.clear();
    }
    disarm_slot(slot_);
    slot_ = -1;
}

}  // namespace platform
