#include "platform/replacing_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/code_page.h"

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

// "dir/" for "dir/name", empty for a name in the current folder.
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A folder as open() takes it.
std::string openable(const std::string& folder) {
    return folder.empty() ? std::string(".") : folder;
}

constexpr std::string_view TEMPORARY_PREFIX = ".saving-";
constexpr std::string_view TEMPORARY_SUFFIX = ".tmp";

// "<folder of name>/.saving-<process>-<n>.tmp": short, so that a name near the system's limit
// still has room for it, and in the same folder, so that the rename stays on one file system.
std::string temporary_name_for(const std::string& name) {
    static std::atomic<unsigned> counter{0};
    return folder_of(name) + std::string(TEMPORARY_PREFIX) + std::to_string(::getpid()) + "-" +
           std::to_string(counter++) + std::string(TEMPORARY_SUFFIX);
}

// A number as std::to_string writes it: digits only, no leading zero, within T's range.
template <typename T>
bool read_number(std::string_view digits, T& value) {
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return false;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size();
}

// The process in a name made by temporary_name_for(), exactly as it makes them; 0 for any
// other name.
pid_t saving_process(std::string_view name) {
    if (!name.starts_with(TEMPORARY_PREFIX) || !name.ends_with(TEMPORARY_SUFFIX)) return 0;
    name.remove_prefix(TEMPORARY_PREFIX.size());
    name.remove_suffix(TEMPORARY_SUFFIX.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos) return 0;
    pid_t process = 0;
    unsigned number = 0;
    if (!read_number(name.substr(0, dash), process) || process <= 0 ||
        !read_number(name.substr(dash + 1), number))
        return 0;
    return process;
}

// Removes a temporary file in the folder `folder_fd`, named for `process`, if it was left by a
// save that can never end: no process of that id runs, and no process holds the lock that a save
// keeps on its temporary file (a save on another machine or in another container, whose process
// id means nothing here, does). The lock is taken while the file is removed.
void remove_if_left(int folder_fd, const std::string& entry, pid_t process) {
    if (process == ::getpid() || ::kill(process, 0) == 0 || errno != ESRCH) return;
    struct stat status {};
    // A save's own file has one name; a second name (a hard link) makes it someone else's.
    if (::fstatat(folder_fd, entry.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode) || status.st_nlink != 1)
        return;
    // A file that cannot be opened to read is judged by its process alone.
    const int fd =
        ::openat(folder_fd, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return;
    }
    ::unlinkat(folder_fd, entry.c_str(), 0);
    if (fd >= 0) ::close(fd);
}

// Removes from `folder` the temporary files of saves ended by SIGKILL or a crash, which no
// handler could remove. A folder that cannot be read, or a file that cannot be removed, is left
// as it is: that is no failure of this save.
void remove_left_temporary_files(const std::string& folder) {
    DIR* dir = ::opendir(openable(folder).c_str());
    if (dir == nullptr) return;
    std::vector<std::pair<std::string, pid_t>> left;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t process = saving_process(entry->d_name);
        if (process > 0) left.emplace_back(entry->d_name, process);
    }
    for (const auto& [entry, process] : left) remove_if_left(::dirfd(dir), entry, process);
    ::closedir(dir);
}

constexpr int MAX_LINKS = 40;                 // as many as the system follows in one path
constexpr int MAX_TEMPORARY_ATTEMPTS = 1000;  // names already taken before a save gives up

struct FileToReplace {
    std::string path;
    bool exists = false;
    mode_t mode = 0;
    int error = 0;
};

// The file that a save to `name` replaces: `name` itself, or the file that its symbolic link
// leads to through any chain of links, a relative link read from its own folder. A link that
// leads to no file yet gives the name at the chain's end, which the save then creates, as
// opening the link to write would.
FileToReplace file_to_replace(const std::string& name) {
    FileToReplace file{name};
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(file.path.c_str(), &status) != 0) {
            // No such file is a new file; too long, a file where a folder should be, no access
            // to the folder ... are failures.
            if (errno != ENOENT) file.error = errno;
            return file;
        }
        if (!S_ISLNK(status.st_mode)) {
            file.exists = true;
            file.mode = status.st_mode;
            return file;
        }
        std::array<char, PATH_MAX> target{};
        const ssize_t length = ::readlink(file.path.c_str(), target.data(), target.size());
        if (length <= 0) {
            file.error = length < 0 ? errno : ENOENT;
            return file;
        }
        if (links == MAX_LINKS || static_cast<std::size_t>(length) == target.size()) {
            file.error = links == MAX_LINKS ? ELOOP : ENAMETOOLONG;
            return file;
        }
        const std::string leads_to(target.data(), static_cast<std::size_t>(length));
        file.path = leads_to.front() == '/' ? leads_to : folder_of(file.path) + leads_to;
    }
}

struct TemporaryFile {
    int fd = -1;
    std::string name;
    int error = 0;
};

// Creates a new temporary file for `target`, open to write. Only a name that holds nothing yet
// will do: whatever stands at one (a file or its hard link, a FIFO, a symbolic link, a folder),
// put there by chance or on purpose, belongs to someone else and is left as it is for the next
// number. After MAX_TEMPORARY_ATTEMPTS names in a row that are taken, the save gives up.
TemporaryFile make_temporary_file(const std::string& target) {
    for (int attempt = 0; attempt < MAX_TEMPORARY_ATTEMPTS; ++attempt) {
        std::string name = temporary_name_for(target);
        const int fd =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) return {fd, std::move(name), 0};
        if (errno != EEXIST) return {-1, {}, errno};
    }
    return {-1, {}, EEXIST};
}

// Makes the folder's entries durable, so that a renamed file keeps its new name after a crash;
// the system's error, or 0. A folder that this process cannot open to read (write and search
// rights only), or a file system that keeps no folders to flush (EINVAL), has nothing to do.
int flush_folder(const std::string& folder) {
    const int fd = ::open(openable(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error == EINVAL ? 0 : error;
}

}  // namespace

std::string not_regular_file_reason(mode_t mode) {
    const bool japanese = ansi_code_page() == CODE_PAGE_JAPANESE;
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return japanese ? "デバイスであり、通常のファイルではありません"
                        : "A device, not a regular file";
    }
    if (S_ISFIFO(mode)) {
        return japanese ? "FIFO であり、通常のファイルではありません"
                        : "A FIFO, not a regular file";
    }
    if (S_ISSOCK(mode)) {
        return japanese ? "ソケットであり、通常のファイルではありません"
                        : "A socket, not a regular file";
    }
    return japanese ? "通常のファイルではありません" : "Not a regular file";
}

ReplacingFile::ReplacingFile(std::string name) : name_(std::move(name)) {
    if (name_.empty()) {
        fail(ENOENT);
        return;
    }
    const FileToReplace old = file_to_replace(name_);
    if (old.error != 0) {
        fail(old.error);
        return;
    }
    if (old.exists && S_ISDIR(old.mode)) {
        fail(EISDIR);
        return;
    }
    // Renaming over a device, a FIFO or a socket would put a regular file in its place.
    if (old.exists && !S_ISREG(old.mode)) {
        refuse(not_regular_file_reason(old.mode));
        return;
    }
    target_ = old.path;
    remove_left_temporary_files(folder_of(target_));
    install_signal_handlers();
    const TemporaryFile made = make_temporary_file(target_);
    if (made.fd < 0) {
        fail(made.error);
        return;
    }
    fd_ = made.fd;
    temporary_name_ = made.name;
    // Armed only now that the name is the save's own: a signal before could otherwise remove
    // what stood at a name that was passed over. One that comes between the two leaves the file
    // to the next save, as SIGKILL would.
    slot_ = arm_slot(temporary_name_);
    // Held until the file is closed, so that a save elsewhere does not take it for one left by
    // an ended process. A file system without locks leaves that to the process id.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    // The new file keeps the old one's permissions.
    if (old.exists && ::fchmod(fd_, old.mode & 07777) != 0) {
        fail(errno);
        discard();
    }
}

ReplacingFile::~ReplacingFile() {
    discard();
}

void ReplacingFile::fail(int error) {
    refuse(std::strerror(error == 0 ? EIO : error));
}

void ReplacingFile::refuse(std::string reason) {
    if (failure_.empty()) failure_ = std::move(reason);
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
    if (!failed() && ::rename(temporary_name_.c_str(), target_.c_str()) != 0) fail(errno);
    if (failed()) {
        discard();
        return false;
    }
    disarm_slot(slot_);
    slot_ = -1;
    temporary_name_.clear();
    if (const int error = flush_folder(folder_of(target_)); error != 0) fail(error);
    return !failed();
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
